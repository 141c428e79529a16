#pragma once
// Runs the real tarquell binary with its own temporary home folder.
#include "platform/registry_hive.h"

#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class ProgramProcess {
public:
    // platform: "offscreen" for headless runs, "xcb" under Xvfb; empty: the program
    // chooses.
    explicit ProgramProcess(const QString& platform = QStringLiteral("offscreen"));
    // A second run for the same user: same home folder, platform and environment.
    explicit ProgramProcess(const ProgramProcess& sameUser);
    ~ProgramProcess();
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    QString Home() const { return home_->path(); }
    QString HivePath() const;
    // Where a later start knocks on this program's environment.
    QString HandOverPath() const;

    // Another build of the program (an installed one, say).
    void UseProgram(const QString& path) { program_ = path; }
    // Sets a variable of the program's environment for Start; an empty value unsets it.
    void SetEnvironment(const QString& name, const QString& value) { extraEnv_.append({name, value}); }
    // Starts the program with this limit of open descriptors, soft and hard (as prlimit).
    void LimitDescriptors(int limit) { descriptorLimit_ = limit; }
    // Starts the program in a mount namespace of its own whose root is read-only, so that
    // whatever it tries to make there fails instead of appearing (needs root; see
    // ReadOnlyRootPossible).
    void UnderReadOnlyRoot() { readOnlyRoot_ = true; }
    static bool ReadOnlyRootPossible();

    void Start();
    // Waits until the program has created its settings store and its windows: its
    // message loop answers a later start's knock (the main loop's, or a box's that the
    // start-up raised).
    bool WaitUntilRunning(int timeoutMs = 20000);
    // Sends SIGTERM and waits for the end; returns the exit code (-1 on a crash or hang).
    int Terminate(int timeoutMs = 20000);

    QProcess& process() { return process_; }
    // Keeps the program's standard error for Errors() instead of passing it through.
    void CaptureErrors() { captureErrors_ = true; }
    QByteArray Errors() { return process_.readAllStandardError(); }

private:
    std::shared_ptr<QTemporaryDir> home_;
    QString platform_;
    // TARQUELL_PROGRAM runs the tests against another build of the program.
    QString program_ = qEnvironmentVariableIsEmpty("TARQUELL_PROGRAM") ? QStringLiteral(TARQUELL_BINARY)
                                                                       : qEnvironmentVariable("TARQUELL_PROGRAM");
    int descriptorLimit_ = 0;
    bool readOnlyRoot_ = false;
    QList<QPair<QString, QString>> extraEnv_;
    bool captureErrors_ = false;
    QProcess process_;
};

// Points this process's store at the program's file while it lives.
class ProgramStore {
public:
    explicit ProgramStore(const ProgramProcess& program) { RegistryHive::Instance().UseFile(program.HivePath()); }
    ~ProgramStore() { RegistryHive::Instance().UseFile(QString()); }
    ProgramStore(const ProgramStore&) = delete;
    ProgramStore& operator=(const ProgramStore&) = delete;
};
