#include "platform/termination_signals.h"

#include <sys/socket.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>

namespace {
int g_signalPipe[2] = {-1, -1};
volatile sig_atomic_t g_signalled = 0;

// Runs in signal context: only async-signal-safe calls.
void OnSignal(int)
{
    const int savedErrno = errno;
    if (!g_signalled) {
        g_signalled = 1;
        // A store that hangs (a lock held elsewhere, a stalled disk) must not hold up the
        // session's end; SIGALRM ends the process if the orderly end has not by then.
        ::alarm(kEndGraceSeconds);
    }
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &byte, 1);
    errno = savedErrno;
}

void OnEndOverdue(int)
{
    static const char message[] =
        "tarquell: the end did not finish in time after the termination signal; "
        "settings not written by now are lost\n";
    [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, message, sizeof message - 1);
    ::_exit(kEndOverdueExitCode);
}

void Install(int signal, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
}
}  // namespace

void OnTerminationSignal(std::function<void()> handler)
{
    if (g_signalPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [handler = std::move(handler)] {
        char byte;
        [[maybe_unused]] const ssize_t n = ::read(g_signalPipe[0], &byte, 1);
        handler();
    });
    Install(SIGALRM, OnEndOverdue);
    Install(SIGTERM, OnSignal);
    Install(SIGINT, OnSignal);
}

bool TerminationSignalled() { return g_signalled != 0; }
