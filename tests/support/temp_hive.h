#pragma once
// Points the settings store at a fresh file in a temporary folder for one test, and
// gives the test direct access to write values of any type.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "platform/registry.h"

class TempHive {
public:
    TempHive();
    ~TempHive();
    TempHive(const TempHive&) = delete;
    TempHive& operator=(const TempHive&) = delete;

    QString Path() const { return dir_.filePath(QStringLiteral("registry.sqlite3")); }
    QString Folder() const { return dir_.path(); }

    // Every write to the store while this lives, as "key|name", in order.
    QStringList writes;

    // These work on whatever file the store points at.
    static void PutString(const QString& key, const QString& name, const QString& value);
    static void PutInteger(const QString& key, const QString& name, qint32 value);
    static void PutBinary(const QString& key, const QString& name, const QByteArray& value);
    static std::optional<RegValue> Get(const QString& key, const QString& name);

private:
    QTemporaryDir dir_;
};
