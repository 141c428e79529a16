#pragma once
// Opening the settings file with SQLite, telling a damaged file from one that merely
// cannot be written or opened just now (read-only, full disk, no permission).
#include <QDeadlineTimer>
#include <QString>

struct sqlite3;

struct StoreFile {
    // Busy: another program holds the file's lock; db, when open, reads it as it stands.
    enum class State { Writable, ReadOnly, Damaged, Unavailable, Busy };
    State state = State::Unavailable;
    sqlite3* db = nullptr;  // open when Writable or ReadOnly, and when Busy if it could be read
    QString reason;         // in words, when not Writable
};

// Opens path for reading and writing; where it cannot be written, for reading alone.
// Damaged means the file opened and failed the integrity check or the schema probe.
// Another program's lock is waited for up to lockWaitMs.
StoreFile OpenStoreFile(const QString& path, int lockWaitMs);

// The system's reason why path cannot be changed, in words.
QString WhyNotWritable(const QString& path, sqlite3* db, int code);

// Waits for another program's lock on db until deadline and no longer (SQLite's own wait
// overshoots on a loaded machine): for the end's saves, which have a time limit.
void WaitForLockUntil(sqlite3* db, QDeadlineTimer deadline);

// Another program holds the file's lock.
bool IsLockedByOther(int code);

// A failure of the store as a whole (as against one value that could not be stored).
bool IsStoreFailure(int code);

// Empty when SQLite can open a file of this name; else why not, in words.
QString PathTooLong(const QString& path);
