#include "platform/registry_hive.h"

#include "platform/error_box.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS registry_keys(path TEXT PRIMARY KEY COLLATE NOCASE);"
    "CREATE TABLE IF NOT EXISTS registry_values("
    " key TEXT COLLATE NOCASE, name TEXT COLLATE NOCASE, type INTEGER, data BLOB,"
    " PRIMARY KEY(key, name));";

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

bool Exec(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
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
        return int(bytes.size());
    }
    return 0;
}

RegistryHive& RegistryHive::Instance()
{
    static RegistryHive hive;
    return hive;
}

RegistryHive::~RegistryHive() { Close(); }

QString RegistryHive::DefaultPath()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/tarquell/registry.sqlite3");
}

void RegistryHive::UseFile(const QString& path)
{
    Close();
    path_ = path;
}

void RegistryHive::Close()
{
    if (db_)
        sqlite3_close_v2(db_);
    db_ = nullptr;
    triedOpen_ = false;
}

bool RegistryHive::Usable()
{
    if (!triedOpen_) {
        triedOpen_ = true;
        Open();
    }
    return db_ != nullptr;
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

bool RegistryHive::Open()
{
    const QString path = path_.isEmpty() ? DefaultPath() : path_;
    const QFileInfo info(path);
    QDir().mkpath(info.absolutePath());
    ::chmod(QFile::encodeName(info.absolutePath()).constData(), S_IRWXU);

    if (!info.exists()) {
        // Create the file ourselves so that it is owner-only from its first byte.
        const int fd = ::open(QFile::encodeName(path).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC,
                              S_IRUSR | S_IWUSR);
        if (fd >= 0)
            ::close(fd);
    }
    if (OpenFile(path))
        return true;
    if (!QFileInfo::exists(path))
        return false;

    // A file that is not a usable store is never overwritten: keep it for the user.
    MoveAside(path);
    const int fd = ::open(QFile::encodeName(path).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC,
                          S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;
    ::close(fd);
    return OpenFile(path);
}

bool RegistryHive::OpenFile(const QString& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return false;
    }
    sqlite3_busy_timeout(db, 2000);
    // Every write is its own transaction; WAL with full sync makes each one durable
    // and leaves either the old or the new value after a crash.
    bool ok = Exec(db, "PRAGMA journal_mode=WAL") && Exec(db, "PRAGMA synchronous=FULL");
    if (ok) {
        Statement check(db, "PRAGMA quick_check");
        ok = check.Ok() && sqlite3_step(check.get()) == SQLITE_ROW &&
             QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0))) == "ok";
    }
    ok = ok && Exec(db, kSchema);
    if (ok) {
        Statement probe(db, "SELECT key, name, type, data FROM registry_values LIMIT 0");
        Statement probeKeys(db, "SELECT path FROM registry_keys LIMIT 0");
        ok = probe.Ok() && probeKeys.Ok();
    }
    if (!ok) {
        sqlite3_close_v2(db);
        return false;
    }
    db_ = db;
    return true;
}

void RegistryHive::MoveAside(const QString& path)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString target = path + QStringLiteral(".damaged-") + stamp;
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = path + QStringLiteral(".damaged-") + stamp + QLatin1Char('-') + QString::number(n);
    const bool moved = QFile::rename(path, target);
    if (moved) {
        QFile::rename(path + QStringLiteral("-wal"), target + QStringLiteral("-wal"));
        QFile::remove(path + QStringLiteral("-shm"));
        ShowErrorBox(QStringLiteral("The settings file %1 could not be read. It was kept as %2, "
                                    "and the program starts with default settings.")
                         .arg(path, target));
    } else {
        ShowErrorBox(QStringLiteral("The settings file %1 could not be read, and it could not be moved "
                                    "aside. Settings will not be saved in this run.")
                         .arg(path));
    }
}

bool RegistryHive::KeyExists(const QString& key)
{
    if (!Usable())
        return false;
    const QString path = NormalizeKey(key);
    if (path.isEmpty())
        return true;
    Statement stmt(db_, "SELECT 1 FROM registry_keys WHERE path = ?1");
    if (!stmt.Ok())
        return false;
    stmt.BindText(1, path);
    return sqlite3_step(stmt.get()) == SQLITE_ROW;
}

bool RegistryHive::CreateKey(const QString& key)
{
    if (!Usable())
        return false;
    const QString path = NormalizeKey(key);
    if (path.isEmpty())
        return true;
    // Like the system registry, creating a key creates the keys above it.
    if (!Exec(db_, "BEGIN IMMEDIATE"))
        return false;
    bool ok = true;
    qsizetype from = 0;
    while (ok) {
        const qsizetype cut = path.indexOf(QLatin1Char('\\'), from);
        const QString prefix = cut < 0 ? path : path.left(cut);
        Statement stmt(db_, "INSERT OR IGNORE INTO registry_keys(path) VALUES(?1)");
        ok = stmt.Ok();
        if (ok) {
            stmt.BindText(1, prefix);
            ok = sqlite3_step(stmt.get()) == SQLITE_DONE;
        }
        if (cut < 0)
            break;
        from = cut + 1;
    }
    if (!ok || !Exec(db_, "COMMIT")) {
        Exec(db_, "ROLLBACK");
        return false;
    }
    return true;
}

std::optional<RegValue> RegistryHive::Get(const QString& key, const QString& name)
{
    if (!Usable())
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
    case RegDataType::Integer:
        value.number = qint32(sqlite3_column_int64(stmt.get(), 1));
        break;
    case RegDataType::Binary:
        value.bytes = data;
        break;
    default:
        // A type this program never writes: treat it as raw bytes.
        value.type = RegDataType::Binary;
        value.bytes = data;
        break;
    }
    return value;
}

bool RegistryHive::Put(const QString& key, const QString& name, const RegValue& value)
{
    if (!Usable())
        return false;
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
        sqlite3_bind_blob(stmt.get(), 4, value.bytes.constData(), int(value.bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    if (sqlite3_step(stmt.get()) != SQLITE_DONE)
        return false;
    if (observer_)
        observer_(NormalizeKey(key), name);
    return true;
}
