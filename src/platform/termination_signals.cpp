#include "platform/termination_signals.h"

#include <semaphore.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <thread>

namespace {
int g_signalPipe[2] = {-1, -1};
volatile sig_atomic_t g_signalled = 0;
sem_t g_endStarted;
// When the end began, in monotonic milliseconds; -1 before.
std::atomic<long long> g_endStartMs{-1};
static_assert(std::atomic<long long>::is_always_lock_free);

long long MonotonicMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

// Async-signal-safe: starts the clock of the end once.
void StartEndClock()
{
    if (!g_signalled) {
        g_signalled = 1;
        g_endStartMs = MonotonicMs();
        ::sem_post(&g_endStarted);
    }
}

// Runs in signal context: only async-signal-safe calls.
void OnSignal(int)
{
    const int savedErrno = errno;
    StartEndClock();
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &byte, 1);
    errno = savedErrno;
}

// A store that hangs (a lock held elsewhere, a stalled disk) must not hold up the
// session's end: once it has begun, the process ends when the time is up, wherever the
// other threads are.
void WatchTheEnd()
{
    while (::sem_wait(&g_endStarted) != 0) {
    }
    const long long endMs = g_endStartMs + kEndGraceSeconds * 1000LL;
    timespec deadline{};
    deadline.tv_sec = endMs / 1000;
    deadline.tv_nsec = (endMs % 1000) * 1000000;
    while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
    static const char message[] =
        "tarquell: the end did not finish in time after the termination signal; "
        "settings not written by now are lost\n";
    [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, message, sizeof message - 1);
    ::_exit(kEndOverdueExitCode);
}

void Install(int signal)
{
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
}
}  // namespace

void OnTerminationSignal(std::function<void()> handler)
{
    if (g_signalPipe[0] < 0) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_signalPipe) != 0)
            return;
        ::sem_init(&g_endStarted, 0, 0);
        std::thread(WatchTheEnd).detach();
    }
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [handler = std::move(handler)] {
        char byte;
        [[maybe_unused]] const ssize_t n = ::read(g_signalPipe[0], &byte, 1);
        handler();
    });
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        Install(signal);
}

void StartSessionEnd()
{
    if (g_signalPipe[0] >= 0)
        StartEndClock();
    else
        g_signalled = 1;
}

bool TerminationSignalled() { return g_signalled != 0; }

std::optional<int> EndTimeLeftMs()
{
    const long long start = g_endStartMs;
    if (start < 0 || g_signalPipe[0] < 0)
        return std::nullopt;
    return int(std::max(0LL, start + kEndGraceSeconds * 1000LL - MonotonicMs()));
}
