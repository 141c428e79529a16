// Any contents of the settings store, then the start-up load of every window's
// settings, in the windows' order and each guarded as their create handlers are.
// Nothing the store holds may crash the load, and none may make it hang: the CI run
// bounds every input with -timeout (see fuzz_settings_store.options). (The windows
// themselves take seconds each to build under the sanitizers, so their reads are
// called here without them.)
//
// Input: one stored value per line, "key|name|type|data". The key is a path or one of
// ~Program ~Ghosts ~Web ~Net ~Server; the type is the number stored in the value's type
// column; the data is stored as an integer when it reads as one, as bytes when it is
// 0x followed by hex digits, else as text. Lines of another shape are skipped.
#include "attraction/attraction_settings.h"
#include "attraction/ghost_roster.h"
#include "attraction/sound_settings.h"
#include "netserver/server_settings.h"
#include "netserver/user_register.h"
#include "no_sound.h"
#include "platform/error_box.h"
#include "platform/guard.h"
#include "platform/registry.h"
#include "platform/registry_hive.h"
#include "platform/registry_keys.h"
#include "web/web_settings.h"
#include "windows/splash/preferences.h"

#include <sqlite3.h>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {
QTemporaryDir* folder = nullptr;

QString KeyPath(const QByteArray& key)
{
    static const QList<std::pair<QByteArray, QString>> kAliases = {
        {"~Program", ProgramKey}, {"~Ghosts", GhostsKey}, {"~Web", WebKey}, {"~Net", NetKey}, {"~Server", ServerKey}};
    for (const auto& [alias, path] : kAliases)
        if (key == alias)
            return path;
    return QString::fromUtf8(key);
}

void Require(bool ok, sqlite3* db)
{
    if (!ok) {
        std::fprintf(stderr, "cannot build the store: %s\n", sqlite3_errmsg(db));
        __builtin_trap();
    }
}

// Writes one line's value straight into the store's tables, whatever its type and data.
void StoreLine(sqlite3* db, const QByteArray& line)
{
    const QList<QByteArray> fields = line.split('|');
    if (fields.size() != 4)
        return;
    bool typeOk = false;
    const int type = fields[2].toInt(&typeOk);
    if (!typeOk)
        return;
    const QByteArray keyUtf8 = RegistryHive::NormalizeKey(KeyPath(fields[0])).toUtf8();
    if (keyUtf8.isEmpty())
        return;
    // The key and every key above it, as the store keeps them.
    sqlite3_stmt* stmt = nullptr;
    Require(
        sqlite3_prepare_v2(db, "INSERT OR IGNORE INTO registry_keys(path) VALUES(?1)", -1, &stmt, nullptr) == SQLITE_OK,
        db);
    for (qsizetype cut = 0; cut >= 0;) {
        cut = keyUtf8.indexOf('\\', cut + 1);
        const QByteArray prefix = cut < 0 ? keyUtf8 : keyUtf8.left(cut);
        sqlite3_bind_text(stmt, 1, prefix.constData(), int(prefix.size()), SQLITE_TRANSIENT);
        Require(sqlite3_step(stmt) == SQLITE_DONE, db);
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);

    Require(
        sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO registry_values(key, name, type, data) VALUES(?1, ?2, ?3, ?4)",
                           -1, &stmt, nullptr) == SQLITE_OK,
        db);
    sqlite3_bind_text(stmt, 1, keyUtf8.constData(), int(keyUtf8.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 2, fields[1].constData(), int(fields[1].size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(stmt, 3, type);
    const QByteArray& data = fields[3];
    bool isNumber = false;
    const qint64 number = data.toLongLong(&isNumber);
    if (isNumber) {
        sqlite3_bind_int64(stmt, 4, number);
    } else if (data.startsWith("0x")) {
        const QByteArray bytes = QByteArray::fromHex(data.mid(2));
        sqlite3_bind_blob(stmt, 4, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    } else {
        sqlite3_bind_text(stmt, 4, data.constData(), int(data.size()), SQLITE_TRANSIENT);
    }
    Require(sqlite3_step(stmt) == SQLITE_DONE, db);
    sqlite3_finalize(stmt);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    InstallNoSound();
    SetErrorBoxSink([](const QString&) {});
    // A memory-backed folder: the store syncs every write.
    folder = QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                 ? new QTemporaryDir(QStringLiteral("/dev/shm/tarquell-fuzz-XXXXXX"))
                 : new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = folder->filePath(QStringLiteral("registry.sqlite3"));
    RegistryHive& hive = RegistryHive::Instance();
    hive.Close();
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
    hive.UseFile(path);
    if (!hive.Usable())  // lays out the empty store
        __builtin_trap();
    hive.Close();

    // The whole input in one transaction, so that the time bound is the load's.
    sqlite3* db = nullptr;
    Require(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK, db);
    Require(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK, db);
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QByteArray& line : input.split('\n'))
        StoreLine(db, line);
    Require(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK, db);
    sqlite3_close_v2(db);
    hive.UseFile(path);

    Guarded([] {
        Registry reg;
        reg.OpenKey(ProgramKey, true);
    });
    Preferences prefs;
    ReadPreferences(prefs);
    GhostRoster roster;
    Guarded([&] { roster.LoadRoster(); });
    (void)LoadWebSettings();
    UserRegister users;
    Guarded([&] { users.LoadUsers(); });
    ServerSettings server;
    Guarded([&] { server.LoadSettings(); });
    SoundSettings sound;
    Guarded([&] { sound.LoadValueMax(); });
    AttractionSettings attraction;
    Guarded([&] { attraction.LoadSettings(); });
    return 0;
}
