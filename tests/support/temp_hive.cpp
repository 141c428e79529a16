/*
 * Points the store's single instance at the temporary file for the object's lifetime and logs each
 * write through an observer; the destructor undoes both. The Put helpers write through an ordinary
 * Registry, so they take the program's own path to the store.
 */
#include "support/temp_hive.h"

TempHive::TempHive()
{
    RegistryHive::Instance().UseFile(Path());
    RegistryHive::Instance().SetWriteObserver(
        [this](const QString& key, const QString& name) { writes << key + QLatin1Char('|') + name; });
}

TempHive::~TempHive()
{
    // The observer captures this, so it is removed before the object goes away.
    RegistryHive::Instance().SetWriteObserver({});
    RegistryHive::Instance().UseFile(QString());
}

void TempHive::PutString(const QString& key, const QString& name, const QString& value)
{
    Registry reg;
    reg.OpenKey(key, true);
    reg.WriteString(name, value);
}

void TempHive::PutInteger(const QString& key, const QString& name, qint32 value)
{
    Registry reg;
    reg.OpenKey(key, true);
    reg.WriteInteger(name, value);
}

void TempHive::PutBinary(const QString& key, const QString& name, const QByteArray& value)
{
    Registry reg;
    reg.OpenKey(key, true);
    reg.WriteBinaryData(name, value.constData(), int(value.size()));
}

std::optional<RegValue> TempHive::Get(const QString& key, const QString& name)
{
    return RegistryHive::Instance().Get(key, name);
}
