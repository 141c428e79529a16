/*
 * Opens the settings file with SQLite for each call, runs one statement and closes it again.
 * Whether a row list is passed decides the mode: with one the file opens read-only and every
 * result row comes back joined with '|', without one it opens read-write and only success is
 * reported. The dump and the raw insert are fixed statements built on that, and FileBytes reads
 * the file whole without SQLite.
 */
#include "support/store_sql.h"

#include "platform/registry_hive.h"

#include <sqlite3.h>
#include <QFile>

namespace {
// sqlite3_exec calls this once per result row; a NULL column is shown as "<null>", and returning 0
// lets the query go on to the next row.
int AddRow(void* rows, int columns, char** values, char**)
{
    QStringList row;
    for (int i = 0; i < columns; ++i)
        row << QString::fromUtf8(values[i] ? values[i] : "<null>");
    static_cast<QStringList*>(rows)->append(row.join(QLatin1Char('|')));
    return 0;
}

// A null rows pointer means a write: the file opens read-write and no callback is given, so result
// rows are dropped.
bool Run(const QString& path, const QString& sql, QStringList* rows)
{
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                              rows ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    // The && skips the statement when the open failed, and the handle is closed either way, since
    // the open can leave one even on failure.
    ok = ok && sqlite3_exec(db, sql.toUtf8().constData(), rows ? AddRow : nullptr, rows, nullptr) == SQLITE_OK;
    sqlite3_close_v2(db);
    return ok;
}
}  // namespace

bool RunStoreSql(const QString& path, const QString& sql) { return Run(path, sql, nullptr); }

QStringList DumpStore(const QString& path)
{
    QStringList rows;
    // Failure is not reported: a missing file or table gives an empty list, and quote() turns
    // blobs into x'...' literals so binary data stays one text line.
    Run(path, QStringLiteral("SELECT key, name, type, quote(data) FROM registry_values ORDER BY key, name"), &rows);
    return rows;
}

bool PutRawValue(const QString& path, const QString& key, const QString& name, int type, const QString& literal)
{
    // The key is normalized and then filled in together with the name in one arg call, so a
    // %-sequence in the key is not expanded again by the later arg calls.
    return RunStoreSql(path, QStringLiteral("INSERT OR REPLACE INTO registry_values(key, name, type, data) "
                                            "VALUES('%1', '%2', %3, %4)")
                                 .arg(RegistryHive::NormalizeKey(key), name)
                                 .arg(type)
                                 .arg(literal));
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened and an empty file both give an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
