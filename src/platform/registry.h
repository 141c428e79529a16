#pragma once
// Access to the settings store with the operations and errors the windows rely on:
// open a key (optionally creating it), test keys and values, typed reads and writes.
//
// Errors (ERegistryException), with the value name in place of %s:
//   "Invalid data type for '%s'"  - the value holds another type than the one read, or an
//                                   integer row that is not a 32-bit integer
//   "Failed to get data for '%s'" - a number is read from a missing value or from one
//                                   longer than four bytes
//   "Failed to set data for '%s'" - a write could not be stored
//
// Writes to a store that cannot be written in this run raise nothing: the store has
// told the user once. Only values this run changed are written; see RegistryHive.
#include "platform/registry_hive.h"

#include <QString>

class Registry {
public:
    Registry() = default;
    ~Registry() = default;
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    bool OpenKey(const QString& key, bool canCreate);
    void CloseKey();
    bool KeyExists(const QString& key) const;
    bool ValueExists(const QString& name) const;

    QString ReadString(const QString& name) const;
    qint32 ReadInteger(const QString& name) const;
    bool ReadBool(const QString& name) const;
    // Copies a binary value into buffer; returns its size (0 when missing).
    int ReadBinaryData(const QString& name, void* buffer, int bufferSize) const;

    void WriteString(const QString& name, const QString& value);
    void WriteInteger(const QString& name, qint32 value);
    void WriteBool(const QString& name, bool value);
    void WriteBinaryData(const QString& name, const void* buffer, int size);

private:
    std::optional<RegValue> Get(const QString& name) const;
    void Put(const QString& name, const RegValue& value);

    QString current_;
    bool open_ = false;
};
