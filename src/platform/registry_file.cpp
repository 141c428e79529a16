#include "platform/registry_file.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>

namespace {

const char* const kSchema =
    "CREATE TABLE registry_keys(path TEXT PRIMARY KEY COLLATE NOCASE);"
    "CREATE TABLE registry_values("
    " key TEXT COLLATE NOCASE, name TEXT COLLATE NOCASE, type INTEGER, data BLOB,"
    " PRIMARY KEY(key, name));";

bool IsDamage(int code)
{
    code &= 0xff;
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

// Later uses of an open file wait this long for another program's lock.
constexpr int kLaterLockWaitMs = 2000;

// SQLite's busy handler; the deadline comes as its argument.
int WaitUntilDeadline(void* deadlineMs, int)
{
    const qint64 left = qint64(reinterpret_cast<std::intptr_t>(deadlineMs)) - QDeadlineTimer::current().deadline();
    if (left <= 0)
        return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min<qint64>(left, 10)));
    return 1;
}

int Run(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// SQLITE_OK with intact false when the check ran and found damage.
int QuickCheck(sqlite3* db, bool& intact)
{
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        intact = rc == SQLITE_ROW && QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) == "ok";
        if (rc == SQLITE_ROW)
            rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc;
}

// SQLITE_ERROR when the tables are not the ones this program keeps.
int ProbeSchema(sqlite3* db)
{
    for (const char* sql :
         {"SELECT key, name, type, data FROM registry_values LIMIT 0", "SELECT path FROM registry_keys LIMIT 0"}) {
        sqlite3_stmt* stmt = nullptr;
        const int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        sqlite3_finalize(stmt);
        if (rc != SQLITE_OK)
            return rc;
    }
    return SQLITE_OK;
}

bool HasContent(const QString& path) { return QFileInfo(path).size() > 0; }

// A journal or log beside the file holds part of its content (a save cut short): only
// SQLite's own recovery may read the file then.
bool HasPendingJournal(const QString& path)
{
    return HasContent(path + QStringLiteral("-journal")) || HasContent(path + QStringLiteral("-wal"));
}

QByteArray ImmutableUri(const QString& path) { return QUrl::fromLocalFile(path).toEncoded() + "?immutable=1"; }

// What the file holds, looked at without changing it or creating anything beside it
// (a write-ahead log still to be applied is not seen: see OpenForWriting).
enum class Tables { Ours, None, Others };
int LookAtTables(const QString& path, Tables& tables)
{
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(ImmutableUri(path).constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    sqlite3_stmt* stmt = nullptr;
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            rc = SQLITE_OK;
            tables = sqlite3_column_int(stmt, 0) == 0 ? Tables::None
                     : ProbeSchema(db) == SQLITE_OK   ? Tables::Ours
                                                      : Tables::Others;
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close_v2(db);
    return rc;
}

StoreFile Failure(const QString& path, sqlite3* db, int code, bool damaged)
{
    StoreFile file;
    file.state = damaged || IsDamage(code) ? StoreFile::State::Damaged
                 : IsLockedByOther(code)   ? StoreFile::State::Busy
                                           : StoreFile::State::Unavailable;
    file.reason =
        damaged && code == SQLITE_OK ? QStringLiteral("the integrity check failed") : WhyNotWritable(path, db, code);
    sqlite3_close_v2(db);
    return file;
}

StoreFile OpenForWriting(const QString& path, int lockWaitMs)
{
    // Another program's database is never opened for writing: only an empty file gets
    // the tables.
    Tables tables = Tables::None;
    int rc = HasPendingJournal(path) ? SQLITE_OK : LookAtTables(path, tables);
    if (rc != SQLITE_OK && IsDamage(rc))
        return Failure(path, nullptr, rc, true);
    if (rc == SQLITE_OK && tables == Tables::Others) {
        StoreFile file;
        file.state = StoreFile::State::Damaged;
        file.reason = QStringLiteral("it holds the tables of another program");
        return file;
    }
    sqlite3* db = nullptr;
    rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK)
        return Failure(path, db, rc, false);
    // SQLite falls back to reading alone when the file cannot be opened for writing.
    if (sqlite3_db_readonly(db, "main") == 1)
        return Failure(path, db, SQLITE_READONLY, false);
    WaitForLockUntil(db, QDeadlineTimer(lockWaitMs));
    bool intact = false;
    if ((rc = QuickCheck(db, intact)) != SQLITE_OK || !intact)
        return Failure(path, db, rc, rc == SQLITE_OK);
    // The look above does not see a log still to be applied, which a store left by a
    // crash can hold: the tables are made only where this connection sees none either.
    if (const int probe = ProbeSchema(db); probe != SQLITE_OK) {
        // Another program that took the lock since the check: not a sign of damage.
        if (IsLockedByOther(probe))
            return Failure(path, db, probe, false);
        Tables seen = Tables::Others;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_int(stmt, 0) == 0)
            seen = Tables::None;
        sqlite3_finalize(stmt);
        if (seen != Tables::None)
            return Failure(path, db, SQLITE_ERROR, true);
        if ((rc = Run(db, kSchema)) != SQLITE_OK)
            return Failure(path, db, rc, false);
    }
    // A rollback journal with full sync: each transaction is durable, and one cut short at
    // any point (a crash, a stalled disk) leaves the file as it was before. A file kept in
    // write-ahead mode by another connection stays so; that is safe as well.
    Run(db, "PRAGMA journal_mode=DELETE");
    if ((rc = Run(db, "PRAGMA synchronous=FULL")) != SQLITE_OK)
        return Failure(path, db, rc, false);
    sqlite3_busy_timeout(db, kLaterLockWaitMs);
    StoreFile file;
    file.state = StoreFile::State::Writable;
    file.db = db;
    return file;
}

// Reading alone. Nothing is created beside the file: it is read as immutable, unless a
// journal or a log beside it still holds part of its content; then SQLite reads it with
// them.
StoreFile OpenForReading(const QString& path, const QString& whyNotWritable, int lockWaitMs)
{
    const QByteArray uri = QUrl::fromLocalFile(path).toEncoded();
    QList<QByteArray> names{uri};
    if (!HasPendingJournal(path))
        names = {ImmutableUri(path)};
    int rc = SQLITE_OK;
    for (const QByteArray& name : names) {
        sqlite3* db = nullptr;
        rc = sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        bool intact = false;
        if (rc == SQLITE_OK) {
            WaitForLockUntil(db, QDeadlineTimer(lockWaitMs));
            rc = QuickCheck(db, intact);
        }
        if (rc == SQLITE_OK && intact) {
            sqlite3_busy_timeout(db, kLaterLockWaitMs);
            StoreFile file;
            file.state = StoreFile::State::ReadOnly;
            file.db = db;
            file.reason = whyNotWritable;
            return file;
        }
        sqlite3_close_v2(db);
        if (rc == SQLITE_OK || IsDamage(rc))
            break;
    }
    StoreFile file;
    file.reason = whyNotWritable;
    return file;
}

}  // namespace

void WaitForLockUntil(sqlite3* db, QDeadlineTimer deadline)
{
    sqlite3_busy_handler(db, WaitUntilDeadline, reinterpret_cast<void*>(std::intptr_t(deadline.deadline())));
}

bool IsLockedByOther(int code) { return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED; }

bool IsStoreFailure(int code)
{
    switch (code & 0xff) {
    case SQLITE_READONLY:
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_PROTOCOL:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return true;
    default:
        return false;
    }
}

QString WhyNotWritable(const QString& path, sqlite3* db, int code)
{
    // What the system says about the file and its folder is the most precise reason.
    int error = 0;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        error = errno;
    else
        ::close(fd);
    if (error == 0 && ::access(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), W_OK) != 0)
        error = errno;
    // SQLite keeps no errno for a full disk; it is always this one.
    if (error == 0 && (code & 0xff) == SQLITE_FULL)
        error = ENOSPC;
    if (error == 0 && db && !IsDamage(code))
        error = sqlite3_system_errno(db);
    if (error != 0)
        return QString::fromLocal8Bit(std::strerror(error));
    return QString::fromUtf8(sqlite3_errstr(code));
}

StoreFile OpenStoreFile(const QString& path, int lockWaitMs)
{
    StoreFile file = OpenForWriting(path, lockWaitMs);
    if (file.state == StoreFile::State::Busy) {
        // What the file holds is read as it stands, where the other program lets it be.
        file = OpenForReading(path, file.reason, 0);
        file.state = StoreFile::State::Busy;
    } else if (file.state == StoreFile::State::Unavailable) {
        file = OpenForReading(path, file.reason, lockWaitMs);
    }
    return file;
}

QString PathTooLong(const QString& path)
{
    // SQLite turns down a longer name with a misleading reason, and only after the file
    // has been created.
    const sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    const qsizetype bytes = QFile::encodeName(QFileInfo(path).absoluteFilePath()).size();
    if (!vfs || bytes < vfs->mxPathname)
        return {};
    return QStringLiteral("its path is %1 bytes long; SQLite opens no file whose path is %2 bytes or longer")
        .arg(bytes)
        .arg(vfs->mxPathname);
}
