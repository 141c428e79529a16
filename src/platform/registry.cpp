/*
 * Typed reads and writes of values under one open key, passed on to the RegistryHive singleton.
 * OpenKey must succeed first: until then Get finds nothing, and a Put either returns quietly or
 * throws. Each failure is thrown as an ERegistryException whose message holds the value's name.
 */
#include "platform/registry.h"

#include "platform/app_error.h"

#include <cstring>

namespace {
[[noreturn]] void Fail(const char* format, const QString& name)
{
    throw ERegistryException(QString::fromLatin1(format).arg(name));
}
constexpr const char* kInvalidType = "Invalid data type for '%1'";
constexpr const char* kGetFailed = "Failed to get data for '%1'";
constexpr const char* kSetFailed = "Failed to set data for '%1'";
}  // namespace

bool Registry::OpenKey(const QString& key, bool canCreate)
{
    RegistryHive& hive = RegistryHive::Instance();
    // A key that exists opens without a write; a missing one is made only when canCreate allows
    // it.
    const bool ok = hive.KeyExists(key) || (canCreate && hive.CreateKey(key));
    if (ok) {
        // On failure the key open before stays open, since current_ and open_ are left as they
        // were.
        current_ = RegistryHive::NormalizeKey(key);
        open_ = true;
    }
    return ok;
}

void Registry::CloseKey()
{
    current_.clear();
    open_ = false;
}

bool Registry::KeyExists(const QString& key) const { return RegistryHive::Instance().KeyExists(key); }

std::optional<RegValue> Registry::Get(const QString& name) const
{
    if (!open_)
        return std::nullopt;
    return RegistryHive::Instance().Get(current_, name);
}

void Registry::Put(const QString& name, const RegValue& value)
{
    RegistryHive& hive = RegistryHive::Instance();
    if (!open_) {
        // A store that cannot be written has told the user once already; a save while
        // the program runs leaves a key it cannot make now to the next save.
        if (hive.RecordingUnchanged() || !hive.Writable() || hive.SavingWhileRunning())
            return;
        Fail(kSetFailed, name);
    }
    // Only Failed throws. NotSaved and Kept return quietly, because the hive has already told the
    // user or there was nothing to store.
    if (hive.Put(current_, name, value) == WriteOutcome::Failed)
        Fail(kSetFailed, name);
}

bool Registry::ValueExists(const QString& name) const { return Get(name).has_value(); }

QString Registry::ReadString(const QString& name) const
{
    const auto value = Get(name);
    // A String always has a DataSize of at least 1 (its length plus one), so a size of 0 means an
    // empty binary value; it reads as an empty string instead of a type error.
    if (!value || value->DataSize() == 0)
        return QString();
    if (value->type != RegDataType::String)
        Fail(kInvalidType, name);
    return value->text;
}

qint32 Registry::ReadInteger(const QString& name) const
{
    const auto value = Get(name);
    // This check comes before the size check, so a malformed integer row is reported as the wrong
    // type even when it is longer than four bytes.
    if (value && value->type == RegDataType::Malformed)
        Fail(kInvalidType, name);
    // The data is fetched into four bytes first: a missing or longer value fails there.
    if (!value || value->DataSize() > 4)
        Fail(kGetFailed, name);
    if (value->type != RegDataType::Integer)
        Fail(kInvalidType, name);
    return value->number;
}

bool Registry::ReadBool(const QString& name) const { return ReadInteger(name) != 0; }

int Registry::ReadBinaryData(const QString& name, void* buffer, int bufferSize) const
{
    const auto value = Get(name);
    if (!value)
        return 0;
    // A binary value larger than the buffer is never cut short; it is reported as the wrong type.
    if (value->type != RegDataType::Binary || value->bytes.size() > bufferSize)
        Fail(kInvalidType, name);
    // An empty value copies nothing, so the buffer is not touched.
    if (!value->bytes.isEmpty())
        std::memcpy(buffer, value->bytes.constData(), size_t(value->bytes.size()));
    return int(value->bytes.size());
}

void Registry::WriteString(const QString& name, const QString& value)
{
    RegValue v;
    v.type = RegDataType::String;
    v.text = value;
    Put(name, v);
}

void Registry::WriteInteger(const QString& name, qint32 value)
{
    RegValue v;
    v.type = RegDataType::Integer;
    v.number = value;
    Put(name, v);
}

// A bool is stored as the integer 1 or 0, and ReadBool takes any nonzero integer as true.
void Registry::WriteBool(const QString& name, bool value) { WriteInteger(name, value ? 1 : 0); }

void Registry::WriteBinaryData(const QString& name, const void* buffer, int size)
{
    RegValue v;
    v.type = RegDataType::Binary;
    v.bytes = QByteArray(static_cast<const char*>(buffer), size);
    Put(name, v);
}
