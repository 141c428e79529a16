#include "support/program_process.h"

#include "platform/private_folder.h"
#include "platform/single_instance.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>
#include <csignal>

ProgramProcess::ProgramProcess(const QString& platform) : home_(std::make_shared<QTemporaryDir>()), platform_(platform)
{
}

ProgramProcess::ProgramProcess(const ProgramProcess& sameUser)
    : home_(sameUser.home_), platform_(sameUser.platform_), program_(sameUser.program_), extraEnv_(sameUser.extraEnv_)
{
}

bool ProgramProcess::ReadOnlyRootPossible()
{
    return QProcess::execute(QStringLiteral("unshare"),
                             {QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private"),
                              QStringLiteral("mount"), QStringLiteral("-o"), QStringLiteral("bind,remount,ro"),
                              QStringLiteral("/")}) == 0;
}

ProgramProcess::~ProgramProcess()
{
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

QString ProgramProcess::HivePath() const
{
    return home_->path() + QStringLiteral("/.config/tarquell/registry.sqlite3");
}

void ProgramProcess::Start()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home_->path());
    env.remove(QStringLiteral("XDG_CONFIG_HOME"));
    QList<QPair<QString, QString>> settings{{QStringLiteral("QT_QPA_PLATFORM"), platform_}};
    // A sanitizer build's program knows the system libraries' own leaks (D-Bus under X).
    if (!env.contains(QStringLiteral("LSAN_OPTIONS")))
        settings.append({QStringLiteral("LSAN_OPTIONS"),
                         QStringLiteral("suppressions=" TARQUELL_SOURCE_DIR "/tests/lsan.supp:print_suppressions=0")});
    settings += extraEnv_;
    for (const auto& [name, value] : settings) {
        if (value.isEmpty())
            env.remove(name);
        else
            env.insert(name, value);
    }
    process_.setProcessEnvironment(env);
    process_.setProcessChannelMode(captureErrors_ ? QProcess::SeparateChannels : QProcess::ForwardedErrorChannel);
    process_.setWorkingDirectory(home_->path());
    // In the child between fork and exec: system calls only.
    process_.setChildProcessModifier([limit = descriptorLimit_, readOnlyRoot = readOnlyRoot_] {
        if (limit > 0) {
            const rlimit descriptors{rlim_t(limit), rlim_t(limit)};
            ::setrlimit(RLIMIT_NOFILE, &descriptors);
        }
        if (readOnlyRoot &&
            (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
             ::mount("/", "/", nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0))
            ::_exit(126);
    });
    process_.start(program_, {});
    process_.waitForStarted(10000);
}

// The hand-over socket of the program's environment; none when that environment gives
// it no private folder.
QString ProgramProcess::HandOverPath() const
{
    const std::optional<QString> folder = PrivateFolder(process_.processEnvironment());
    return folder ? SingleInstance::HandOverPath(*folder, QFileInfo(HivePath()).path()) : QString();
}

namespace {
// Whether the process has its own SIGTERM handler yet: before that, a SIGTERM would kill
// it instead of ending it the way its close button does.
bool CatchesSigterm(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1;
    return false;
}

// Knocks as a later start does; the program closes the connection from its message
// loop, which runs once the windows are created (or a box of the start-up is up). The
// program listens before it handles signals, so once it does, a refusal means it has no
// socket at all (a folder where it could not make its lock): then its signal handler is
// all there is to wait for.
bool LoopAnswers(const QString& serverName, QDeadlineTimer deadline)
{
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return socket.error() == QLocalSocket::ServerNotFoundError ||
               socket.error() == QLocalSocket::ConnectionRefusedError;
    return socket.state() == QLocalSocket::UnconnectedState ||
           socket.waitForDisconnected(int(deadline.remainingTime()));
}
}  // namespace

bool ProgramProcess::WaitUntilRunning(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    const QString serverName = HandOverPath();
    while (!deadline.hasExpired()) {
        if (process_.state() != QProcess::Running)
            return false;
        if (QFileInfo::exists(HivePath()) && CatchesSigterm(process_.processId()) && LoopAnswers(serverName, deadline))
            return process_.state() == QProcess::Running;
        QThread::msleep(20);
    }
    return false;
}

int ProgramProcess::Terminate(int timeoutMs)
{
    if (process_.state() != QProcess::Running)
        return -1;
    ::kill(pid_t(process_.processId()), SIGTERM);
    if (!process_.waitForFinished(timeoutMs))
        return -1;
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}
