#include "platform/registry_hive.h"

#include "platform/error_box.h"
#include "platform/registry_file.h"
#include "platform/store_notice.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

namespace {

// A prepared statement that finalizes itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
            stmt_ = nullptr;
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return stmt_ != nullptr; }
    sqlite3_stmt* get() const { return stmt_; }
    void BindText(int index, const QString& text)
    {
        const QByteArray utf8 = text.toUtf8();
        sqlite3_bind_text(stmt_, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

constexpr int kBusyTimeoutMs = 2000;
// Another program's lock at start is waited for this long; a longer one is waited out
// in the background.
constexpr int kOpenLockWaitMs = 500;
// While another program holds the store, the run looks this often whether it has let go.
constexpr int kTakeOverEveryMs = 500;

bool IsBusy(int code) { return IsLockedByOther(code); }

QString SystemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// A symlinked store (a dotfiles repository, say) is used where it points.
QString FollowLinks(const QString& path)
{
    const QFileInfo info(path);
    const QString target = info.canonicalFilePath();  // empty while the file is missing
    if (!target.isEmpty())
        return target;
    return info.isSymLink() ? info.symLinkTarget() : path;
}

// A missing folder is made owner-only; an existing one keeps the mode its owner gave it.
void EnsureFolder(const QString& folder)
{
    if (QFileInfo(folder).isDir())
        return;
    QDir().mkpath(QFileInfo(folder).absolutePath());
    ::mkdir(QFile::encodeName(folder).constData(), S_IRWXU);
}

// Creates the file ourselves so that it is owner-only from its first byte; 0 or errno.
int CreateOwnerOnly(const QString& path)
{
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return errno;
    ::close(fd);
    return 0;
}

// A save of the end waits for another program's lock until the end's deadline, and no
// longer; other uses up to waitMs for each lock.
void SetLockWait(sqlite3* db, int waitMs, bool endSave, const std::optional<QDeadlineTimer>& endWait)
{
    if (!db)
        return;
    if (endSave && endWait)
        WaitForLockUntil(db, *endWait);
    else
        sqlite3_busy_timeout(db, waitMs);
}

}  // namespace

int RegValue::DataSize() const
{
    switch (type) {
    case RegDataType::String:
        return int(text.size()) + 1;
    case RegDataType::Integer:
        return 4;
    case RegDataType::Binary:
    case RegDataType::Malformed:
        return int(bytes.size());
    }
    return 0;
}

bool RegValue::operator==(const RegValue& other) const
{
    if (type != other.type)
        return false;
    switch (type) {
    case RegDataType::String:
        return text == other.text;
    case RegDataType::Integer:
        return number == other.number;
    case RegDataType::Binary:
    case RegDataType::Malformed:
        return bytes == other.bytes;
    }
    return false;
}

RegistryHive& RegistryHive::Instance()
{
    static RegistryHive hive;
    return hive;
}

RegistryHive::~RegistryHive() { Close(); }

QString RegistryHive::DefaultPath()
{
    // A relative XDG_CONFIG_HOME is ignored, as the XDG rules say; so is a HOME that names
    // no folder (QDir::homePath would make it the root).
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!QDir::isAbsolutePath(base)) {
        const QString home = qEnvironmentVariable("HOME");
        if (!QDir::isAbsolutePath(home) || !QFileInfo(home).isDir())
            return QString();
        base = home + QStringLiteral("/.config");
    }
    return QDir::cleanPath(base) + QStringLiteral("/tarquell/registry.sqlite3");
}

QString RegistryHive::NoSettingsFolderReason()
{
    return QStringLiteral("XDG_CONFIG_HOME=\"%1\", HOME=\"%2\"")
        .arg(qEnvironmentVariable("XDG_CONFIG_HOME"), qEnvironmentVariable("HOME"));
}

QString RegistryHive::FilePath() const { return path_.isEmpty() ? DefaultPath() : path_; }

void RegistryHive::UseFile(const QString& path)
{
    Close();
    path_ = path;
}

void RegistryHive::Close()
{
    FinishCommit();
    if (db_)
        sqlite3_close_v2(db_);
    db_ = nullptr;
    triedOpen_ = false;
    writable_ = false;
    waitingForLock_ = false;
    lastTakeOver_.invalidate();
    endWait_.reset();
    endSaveFailed_ = false;
    told_ = false;
    runningSaveFailed_ = false;
    inTransaction_ = false;
    running_ = false;
    saveDepth_ = 0;
    keys_.clear();
    known_.clear();
    written_.clear();
    unchanged_.clear();
    pending_.clear();
    deferred_.clear();
}

bool RegistryHive::Usable()
{
    FinishCommit();
    if (!triedOpen_) {
        triedOpen_ = true;
        Open();
    }
    return db_ != nullptr || waitingForLock_;
}

bool RegistryHive::Writable()
{
    return Usable() && (writable_ || (waitingForLock_ && !recording_ && TakeOverFreedStore()));
}

QString RegistryHive::NormalizeKey(const QString& key)
{
    QString path = key;
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    while (path.startsWith(QLatin1Char('\\')))
        path.remove(0, 1);
    while (path.endsWith(QLatin1Char('\\')))
        path.chop(1);
    return path;
}

QString RegistryHive::ValueId(const QString& key, const QString& name)
{
    return NormalizeKey(key).toLower() + QLatin1Char('|') + name.toLower();
}

bool RegistryHive::Open()
{
    if (FilePath().isEmpty()) {
        TellNotSaved(StoreNoticeText(StoreNotice::NoSettingsFolder, NoSettingsFolderReason()));
        return false;
    }
    QString path = FollowLinks(FilePath());
    if (const QString tooLong = PathTooLong(path); !tooLong.isEmpty()) {
        TellCannotOpen(path, tooLong);
        return false;
    }
    EnsureFolder(QFileInfo(path).absolutePath());
    if (!QFileInfo::exists(path)) {
        if (!CreateOwnerOnlyOrTell(path, QStringLiteral("The program starts with default settings, and changes "
                                                        "will not be saved in this run.")))
            return false;
    }
    path = FollowLinks(path);
    StoreFile file = OpenStoreFile(path, kOpenLockWaitMs);
    if (file.state == StoreFile::State::Damaged) {
        // A file that is not a usable store is never changed: keep it for the user. Where
        // the store is a symlink, the link is put aside and what it points at stays as it is.
        const QString name = QFileInfo(FilePath()).isSymLink() ? FilePath() : path;
        MoveAside(name);
        if (told_)
            return false;
        if (!CreateOwnerOnlyOrTell(name, QStringLiteral("Changes will not be saved in this run.")))
            return false;
        path = name;
        file = OpenStoreFile(path, kOpenLockWaitMs);
    }
    switch (file.state) {
    case StoreFile::State::Writable:
        db_ = file.db;
        writable_ = true;
        return true;
    case StoreFile::State::ReadOnly:
        db_ = file.db;
        TellNotSaved(QStringLiteral("Your settings in %1 are used as they are, but they cannot be changed (%2). "
                                    "Changes made in this run will not be saved.")
                         .arg(path, file.reason));
        return true;
    case StoreFile::State::Busy:
        db_ = file.db;
        waitingForLock_ = true;
        return true;
    case StoreFile::State::Damaged:
    case StoreFile::State::Unavailable:
        break;
    }
    TellCannotOpen(path, file.reason);
    return false;
}

void RegistryHive::TellCannotOpen(const QString& path, const QString& reason)
{
    TellNotSaved(QStringLiteral("The settings file %1 could not be opened (%2). The program starts with default "
                                "settings, and changes will not be saved in this run.")
                     .arg(path, reason));
}

// The file is made owner-only; when that fails the user is told, with what it means
// for this run.
bool RegistryHive::CreateOwnerOnlyOrTell(const QString& path, const QString& consequence)
{
    const int error = CreateOwnerOnly(path);
    if (error)
        TellNotSaved(QStringLiteral("The settings file %1 could not be created (%2). ").arg(path, SystemError(error)) +
                     consequence);
    return error == 0;
}

void RegistryHive::MoveAside(const QString& path)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString target = path + QStringLiteral(".damaged-") + stamp;
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = path + QStringLiteral(".damaged-") + stamp + QLatin1Char('-') + QString::number(n);
    if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(target).constData()) != 0) {
        TellNotSaved(QStringLiteral("The settings file %1 could not be read, and it could not be moved aside (%2). "
                                    "The program starts with default settings, and changes will not be saved "
                                    "in this run.")
                         .arg(path, SystemError(errno)));
        return;
    }
    QFile::rename(path + QStringLiteral("-wal"), target + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    ShowErrorBox(QStringLiteral("The settings file %1 could not be read. It was kept as %2, "
                                "and the program starts with default settings.")
                     .arg(path, target));
}

void RegistryHive::TellNotSaved(const QString& message)
{
    writable_ = false;
    if (told_)
        return;
    told_ = true;
    // At the end of the run the message loop is over: only a box that waits is seen.
    if (saveDepth_ > 0 && !running_)
        ShowErrorBox(message);
    else
        ShowNotice(message);
}

void RegistryHive::StoreFailed(int code)
{
    if (saveDepth_ > 0 && !running_)
        endSaveFailed_ = true;
    const QString path = FollowLinks(FilePath());
    const QString reason = WhyNotWritable(path, db_, code);
    Rollback();
    TellNotSaved(QStringLiteral("The settings could not be saved to %1 (%2). Changes made in this run will not "
                                "be saved.")
                     .arg(path, reason));
}

// A save while the program runs that the store turned down (a full disk, no descriptor
// left): the user is told the first time, in the program's language, and later saves try
// again quietly.
void RegistryHive::RunningSaveFailed(int code)
{
    const QString path = FollowLinks(FilePath());
    const QString reason = WhyNotWritable(path, db_, code);
    Rollback();
    if (runningSaveFailed_)
        return;
    runningSaveFailed_ = true;
    ShowNotice(StoreNoticeText(StoreNotice::SaveFailed, path, reason));
}

void RegistryHive::RunningSaveStored()
{
    if (!runningSaveFailed_)
        return;
    runningSaveFailed_ = false;
    ShowNotice(StoreNoticeText(StoreNotice::SavedAgain, FollowLinks(FilePath())));
}

void RegistryHive::Rollback()
{
    if (inTransaction_ && !sqlite3_get_autocommit(db_))
        Exec(db_, "ROLLBACK");
    inTransaction_ = false;
    pending_.clear();
}

bool RegistryHive::KeyExists(const QString& key)
{
    if (!Usable() || !db_)
        return false;
    const QString path = NormalizeKey(key);
    if (path.isEmpty())
        return true;
    // Keys are never removed: one seen once needs no look at the file again (which
    // another program's lock could hold up).
    if (keys_.count(path.toLower()))
        return true;
    Statement stmt(db_, "SELECT 1 FROM registry_keys WHERE path = ?1");
    if (!stmt.Ok())
        return false;
    stmt.BindText(1, path);
    if (sqlite3_step(stmt.get()) != SQLITE_ROW)
        return false;
    if (!inTransaction_)  // a key made in an open transaction may still be rolled back
        keys_.insert(path.toLower());
    return true;
}

bool RegistryHive::CreateKey(const QString& key)
{
    if (recording_)
        return true;
    if (!Writable())
        return false;
    const QString path = NormalizeKey(key);
    if (path.isEmpty())
        return true;
    if (!InTransactionForWrite())
        return false;
    // Like the system registry, creating a key creates the keys above it. A savepoint
    // nests inside the end-of-run transaction.
    int rc = Exec(db_, "SAVEPOINT create_key");
    qsizetype from = 0;
    while (rc == SQLITE_OK) {
        const qsizetype cut = path.indexOf(QLatin1Char('\\'), from);
        const QString prefix = cut < 0 ? path : path.left(cut);
        Statement stmt(db_, "INSERT OR IGNORE INTO registry_keys(path) VALUES(?1)");
        if (!stmt.Ok()) {
            rc = sqlite3_errcode(db_);
            break;
        }
        stmt.BindText(1, prefix);
        rc = sqlite3_step(stmt.get());
        if (rc == SQLITE_DONE)
            rc = SQLITE_OK;
        if (cut < 0)
            break;
        from = cut + 1;
    }
    if (rc == SQLITE_OK)
        rc = Exec(db_, "RELEASE create_key");
    if (rc == SQLITE_OK)
        return true;
    if (!sqlite3_get_autocommit(db_))
        Exec(db_, "ROLLBACK TO create_key; RELEASE create_key");
    if (running_ && IsBusy(rc))
        Rollback();  // another program holds the store: the next save tries again
    else if (running_ && IsStoreFailure(rc))
        RunningSaveFailed(rc);
    else if (IsStoreFailure(rc))
        StoreFailed(rc);
    return false;
}

std::optional<RegValue> RegistryHive::Get(const QString& key, const QString& name)
{
    if (!Usable() || !db_)
        return std::nullopt;
    Statement stmt(db_, "SELECT type, data FROM registry_values WHERE key = ?1 AND name = ?2");
    if (!stmt.Ok())
        return std::nullopt;
    stmt.BindText(1, NormalizeKey(key));
    stmt.BindText(2, name);
    if (sqlite3_step(stmt.get()) != SQLITE_ROW)
        return std::nullopt;
    RegValue value;
    value.type = RegDataType(sqlite3_column_int(stmt.get(), 0));
    const auto* blob = static_cast<const char*>(sqlite3_column_blob(stmt.get(), 1));
    const QByteArray data(blob ? blob : "", sqlite3_column_bytes(stmt.get(), 1));
    switch (value.type) {
    case RegDataType::String:
        value.text = QString::fromUtf8(data);
        break;
    case RegDataType::Integer: {
        const qint64 number = sqlite3_column_int64(stmt.get(), 1);
        const bool fits = sqlite3_column_type(stmt.get(), 1) == SQLITE_INTEGER &&
                          number >= std::numeric_limits<qint32>::min() && number <= std::numeric_limits<qint32>::max();
        if (fits) {
            value.number = qint32(number);
        } else {
            value.type = RegDataType::Malformed;
            value.bytes = data;
        }
        break;
    }
    case RegDataType::Binary:
        value.bytes = data;
        break;
    default:
        // A type this program never writes: treat it as raw bytes.
        value.type = RegDataType::Binary;
        value.bytes = data;
        break;
    }
    if (!pending_.count(ValueId(key, name)))
        known_[ValueId(key, name)] = value;
    return value;
}

void RegistryHive::RecordUnchanged(const std::function<void()>& save)
{
    recording_ = true;
    try {
        save();
    } catch (...) {
    }
    recording_ = false;
}

RegistryLoad::~RegistryLoad() { RegistryHive::Instance().RecordUnchanged(save_); }

bool RegistryHive::StoredNow(const QString& key, const QString& name, const RegValue& value)
{
    Statement stmt(db_, "INSERT OR REPLACE INTO registry_values(key, name, type, data) VALUES(?1, ?2, ?3, ?4)");
    if (!stmt.Ok())
        return false;
    stmt.BindText(1, NormalizeKey(key));
    stmt.BindText(2, name);
    sqlite3_bind_int(stmt.get(), 3, int(value.type));
    switch (value.type) {
    case RegDataType::String:
        stmt.BindText(4, value.text);
        break;
    case RegDataType::Integer:
        sqlite3_bind_int64(stmt.get(), 4, value.number);
        break;
    case RegDataType::Binary:
    case RegDataType::Malformed:
        sqlite3_bind_blob(stmt.get(), 4, value.bytes.constData(), int(value.bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    return sqlite3_step(stmt.get()) == SQLITE_DONE;
}

const RegValue* RegistryHive::Known(const QString& id) const
{
    const auto pending = pending_.find(id);
    if (pending != pending_.end())
        return &pending->second;
    const auto known = known_.find(id);
    return known != known_.end() ? &known->second : nullptr;
}

WriteOutcome RegistryHive::Put(const QString& key, const QString& name, const RegValue& value)
{
    const QString id = ValueId(key, name);
    if (recording_) {
        unchanged_[id] = value;
        written_.erase(id);  // from here on, only what differs from this is a change
        return WriteOutcome::Stored;
    }
    if (!Writable())
        return WriteOutcome::NotSaved;
    const RegValue* known = Known(id);
    if (known && *known == value)
        return WriteOutcome::Kept;
    // Back to what the program held after loading is a change only once this run has
    // stored something else there.
    const auto unchanged = unchanged_.find(id);
    if (unchanged != unchanged_.end() && unchanged->second == value && !written_.count(id) && (known || Get(key, name)))
        return WriteOutcome::Kept;
    if (running_) {
        const auto deferred = deferred_.find(id);
        if (deferred != deferred_.end() && deferred->second == value)
            return WriteOutcome::NotSaved;
    }
    if (!InTransactionForWrite())
        return WriteOutcome::NotSaved;
    if (!StoredNow(key, name, value)) {
        const int rc = sqlite3_errcode(db_);
        const bool transactionEnded = inTransaction_ && sqlite3_get_autocommit(db_);
        if (running_ && IsBusy(rc)) {
            Rollback();
            return WriteOutcome::NotSaved;
        }
        if (running_ && (IsStoreFailure(rc) || transactionEnded)) {
            RunningSaveFailed(rc);
            return WriteOutcome::NotSaved;
        }
        // A failure that ended the transaction would leave the rest of the save on its own.
        if (IsStoreFailure(rc) || transactionEnded) {
            StoreFailed(rc);
            return WriteOutcome::NotSaved;
        }
        if (running_) {
            deferred_[id] = value;  // the end tries it again and reports it
            return WriteOutcome::NotSaved;
        }
        return WriteOutcome::Failed;
    }
    deferred_.erase(id);
    written_.insert(id);
    if (inTransaction_)
        pending_[id] = value;
    else
        known_[id] = value;
    if (observer_)
        observer_(NormalizeKey(key), name);
    return WriteOutcome::Stored;
}

// Nothing is begun before the first value that changed: a save of an unchanged run
// neither waits for the store's lock nor touches the disk.
bool RegistryHive::InTransactionForWrite()
{
    if (saveDepth_ == 0 || inTransaction_)
        return true;
    const int rc = Exec(db_, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) {
        inTransaction_ = true;
        return true;
    }
    if (running_ && !IsBusy(rc))
        RunningSaveFailed(rc);
    else if (!running_)
        StoreFailed(rc);
    return false;
}

void RegistryHive::BeginSave()
{
    FinishCommit();
    if (saveDepth_++ > 0)
        return;
    running_ = false;
    if (writable_)
        SetLockWait(db_, LockWaitMs(), saveDepth_ > 0 && !running_, endWait_);
}

void RegistryHive::BeginRunningSave()
{
    FinishCommit();
    if (saveDepth_++ > 0)
        return;
    running_ = true;
    // A running save does not wait for another program's lock: it tries again later.
    if (Usable())
        SetLockWait(db_, LockWaitMs(), saveDepth_ > 0 && !running_, endWait_);
}

void RegistryHive::EndSave()
{
    if (saveDepth_ == 0)
        return;
    if (saveDepth_ == 1 && running_ && db_)
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    if (saveDepth_ == 1 && inTransaction_) {
        if (running_) {
            // The disk's work is done on a worker thread; every other use of the store
            // waits for it first (FinishCommit).
            commitDone_ = false;
            commitThread_ = std::thread([this] {
                commitResult_ = Exec(db_, "COMMIT");
                commitDone_ = true;
            });
        } else {
            commitResult_ = Exec(db_, "COMMIT");
            EndOutermostSave();
        }
    }
    if (--saveDepth_ == 0 && !commitThread_.joinable())
        running_ = false;
}

void RegistryHive::EndRunningSave() { EndSave(); }

void RegistryHive::FinishCommit()
{
    if (!commitThread_.joinable())
        return;
    commitThread_.join();
    EndOutermostSave();
    running_ = false;
}

void RegistryHive::EndOutermostSave()
{
    const int rc = commitResult_;
    if (rc == SQLITE_OK) {
        inTransaction_ = false;
        for (auto& [id, value] : pending_)
            known_[id] = value;
        pending_.clear();
        if (running_)
            RunningSaveStored();
    } else if (running_ && IsBusy(rc)) {
        Rollback();
    } else if (running_) {
        RunningSaveFailed(rc);
    } else {
        StoreFailed(rc);
    }
}

// Another program's lock (a sqlite3 shell, a backup or sync tool) held the store when it
// was opened. A save while the program runs looks, now and then, whether it has let go;
// a save of the end waits for it as long as the end may take.
int RegistryHive::LockWaitMs() const
{
    if (saveDepth_ == 0)
        return kBusyTimeoutMs;
    if (running_)
        return 0;
    return endWait_ ? int(std::max<qint64>(0, endWait_->remainingTime())) : kBusyTimeoutMs;
}

bool RegistryHive::TakeOverFreedStore()
{
    const bool end = saveDepth_ > 0 && !running_;
    if (!end && lastTakeOver_.isValid() && lastTakeOver_.elapsed() < kTakeOverEveryMs)
        return false;
    lastTakeOver_.start();
    const QString path = FollowLinks(FilePath());
    StoreFile file = OpenStoreFile(path, end ? LockWaitMs() : 0);
    if (file.state == StoreFile::State::Writable) {
        sqlite3_close_v2(db_);
        db_ = file.db;
        SetLockWait(db_, LockWaitMs(), saveDepth_ > 0 && !running_, endWait_);
        writable_ = true;
        waitingForLock_ = false;
        return true;
    }
    sqlite3_close_v2(file.db);
    if (file.state == StoreFile::State::Busy && !end)
        return false;
    waitingForLock_ = false;
    if (file.state == StoreFile::State::Busy)
        StoreFailed(SQLITE_BUSY);
    else
        TellNotSaved(QStringLiteral("Your settings in %1 are used as they are, but they cannot be changed (%2). "
                                    "Changes made in this run will not be saved.")
                         .arg(path, file.reason));
    return false;
}
