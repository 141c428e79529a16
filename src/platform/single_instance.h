#pragma once
// One run per user: the first start holds a lock beside the settings store (or, where
// that folder allows none, in the user's private folder), so that two runs never drive
// the same boards and ports nor write over each other's settings. A second start finds
// the lock, asks the running program to come forward through a socket in the private
// folder, and ends. A lock left by a run that crashed does not count.
#include <QLockFile>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QLocalServer;

class SingleInstance {
public:
    // folder: the settings store's folder, made owner-only when missing.
    explicit SingleInstance(const QString& folder);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    enum class Start {
        First,   // this run holds the lock
        Second,  // another run of this user holds it
        NoLock,  // no lock can be made anywhere: why() says why
    };
    Start Acquire();
    QString why() const { return why_; }

    // For a second start: asks the running program to bring its window forward; false
    // (and why() says why) when it could not be reached or did not answer.
    bool AskRunningToComeForward();
    // For the first: run when a later start asks. A socket that cannot be made is
    // reported on standard error.
    void OnAnotherStart(std::function<void()> handler);
    // Where a later start knocks for a store in storeFolder, given the private folder
    // the program finds; the running program answers from its message loop.
    static QString HandOverPath(const QString& privateFolder, const QString& storeFolder);

private:
    bool TryLock(const QString& path, bool& held);

    QString folder_;
    std::optional<QString> private_;
    std::unique_ptr<QLockFile> lock_;
    QString socketPath_;
    QString why_;
    std::unique_ptr<QLocalServer> server_;
};
