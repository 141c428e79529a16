#pragma once
// One run per user: the first start holds a lock beside the settings store, so that two
// runs never drive the same boards and ports nor write over each other's settings. A
// second start finds the lock, asks the running program to come forward, and ends. A lock
// left by a run that crashed does not count.
#include <QLockFile>
#include <QString>
#include <functional>
#include <memory>

class QLocalServer;

class SingleInstance {
public:
    // folder: the settings store's folder, made owner-only when missing.
    explicit SingleInstance(const QString& folder);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // False when another run of this user holds the lock. A folder where no lock can be
    // made at all (read-only) does not stop the start: such a run cannot write anyway.
    bool Acquire();
    // For a second start: asks the running program to bring its window forward; false
    // when it could not be reached.
    bool AskRunningToComeForward();
    // For the first: run when a later start asks.
    void OnAnotherStart(std::function<void()> handler);
    // Where a later start knocks; the running program answers from its message loop.
    QString HandOverName() const { return serverName_; }

private:
    QString folder_;
    QLockFile lock_;
    QString serverName_;
    std::unique_ptr<QLocalServer> server_;
};
