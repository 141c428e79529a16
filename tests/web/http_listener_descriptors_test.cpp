// The listener when the process has no descriptor left for a new connection.
#include "platform/http_listener.h"
#include "support/raw_http.h"
#include "web/web_access_rule.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

namespace {
const std::string kGood = "GET /manage HTTP/1.1\r\nAuthorization: Basic dXNlcjox\r\n\r\n";  // user:1

int OpenDescriptors()
{
    int count = 0;
    if (DIR* folder = ::opendir("/proc/self/fd")) {
        while (::readdir(folder))
            ++count;
        ::closedir(folder);
    }
    return count - 3;  // ".", ".." and the folder's own
}

double ProcessorSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// In a process of its own, whose descriptors are not the ones that run out: idle
// connections, more than the listener can accept, then a good request. Exits 0 when
// that is answered within two seconds.
[[noreturn]] void Clients(int port, int go)
{
    char byte = 0;
    if (::read(go, &byte, 1) != 1)
        ::_exit(2);
    for (int i = 0; i < 60; ++i)
        if (ConnectIdle(port) < 0)
            ::_exit(3);
    ::usleep(200 * 1000);
    const auto start = std::chrono::steady_clock::now();
    const int status = StatusOf(RawExchange(port, kGood));
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    ::_exit(status == 200 && millis < 2000 ? 0 : 1);
}
}  // namespace

TEST(HttpListenerDescriptors, WithNoDescriptorLeftTheOldestUnfinishedGoesAndAGoodRequestGetsIn)
{
    const int port = FreePort();
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    // The clients' process is made before the listener's threads exist.
    const pid_t clients = ::fork();
    ASSERT_GE(clients, 0);
    if (clients == 0)
        Clients(port, go[0]);
    ::close(go[0]);

    WebAccessRule rule{{"user", "1"}, {"admin", "2"}};
    HttpListener listener;
    listener.SetMaxConnections(HttpListener::kMaxConnections);
    ASSERT_TRUE(listener.Start(port, [&rule](const HttpRequest& r) { return rule.Answer(r); }));
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
    rlimit lowered = before;
    lowered.rlim_cur = rlim_t(OpenDescriptors() + 20);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);

    const double processorBefore = ProcessorSeconds();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(::write(go[1], "g", 1), 1);
    int status = -1;
    while (::waitpid(clients, &status, WNOHANG) == 0 &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
        ::poll(nullptr, 0, 50);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cores = (ProcessorSeconds() - processorBefore) / seconds;
    ::setrlimit(RLIMIT_NOFILE, &before);
    ::close(go[1]);
    if (status == -1) {
        ::kill(clients, SIGKILL);
        ::waitpid(clients, &status, 0);
    }
    listener.Stop();

    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "clients' status " << status;
    EXPECT_LE(cores, 0.5);  // a pause between tries, no spin
}
