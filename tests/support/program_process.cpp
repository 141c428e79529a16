#include "support/program_process.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <csignal>

ProgramProcess::ProgramProcess(const QString& platform) : platform_(platform) {}

ProgramProcess::~ProgramProcess()
{
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

QString ProgramProcess::HivePath() const { return home_.path() + QStringLiteral("/.config/tarquell/registry.sqlite3"); }

void ProgramProcess::Start()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home_.path());
    env.remove(QStringLiteral("XDG_CONFIG_HOME"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform_);
    process_.setProcessEnvironment(env);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.setWorkingDirectory(home_.path());
    process_.start(QStringLiteral(TARQUELL_BINARY), {});
    process_.waitForStarted(10000);
}

bool ProgramProcess::WaitUntilRunning(int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        if (process_.state() != QProcess::Running)
            return false;
        if (QFileInfo::exists(HivePath())) {
            // Give the remaining windows their moment to be created and the loop to start.
            QThread::msleep(1000);
            return process_.state() == QProcess::Running;
        }
        QThread::msleep(50);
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
