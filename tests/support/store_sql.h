#pragma once
// Direct SQL on a settings file, so that a test can set up stored forms the program
// never writes and compare the whole store before and after a run.
#include <QByteArray>
#include <QString>
#include <QStringList>

// Runs sql on the file; false on any error.
bool RunStoreSql(const QString& path, const QString& sql);
// Every value as "key|name|type|data", sorted.
QStringList DumpStore(const QString& path);
// Sets one value from an SQL literal ('text', 123, x'00ff') with the given type code.
bool PutRawValue(const QString& path, const QString& key, const QString& name, int type, const QString& literal);
// The file's bytes, to show that a run left it untouched.
QByteArray FileBytes(const QString& path);
