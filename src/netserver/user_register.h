#pragma once
// The registered clients: one entry per client in store order, each entry's text the
// name it was given and its record owned by the entry. Kept under NetKey as "UserCount"
// and "UserData0".."UserData<n-1>"; written after every change, never at the end.
#include "netserver/net_user.h"

#include <QByteArray>
#include <array>
#include <memory>
#include <vector>

class UserRegister {
public:
    // More clients than this are never read, whatever the stored count says.
    static constexpr qint32 kMaxUsers = 10000;

    int Count() const { return int(entries_.size()); }
    const QByteArray& Text(int index) const { return entries_.at(size_t(index)).text; }
    TNetUser* Record(int index) const { return entries_.at(size_t(index)).record.get(); }

    // Fills the register from the store, writing the three default clients first when
    // the key does not exist. The load stops at the first missing record and after
    // kMaxUsers records; a count above that is reported once the records are read.
    // A value that cannot be read ends the load with the store's error; the entries
    // read before it stay.
    void LoadUsers();
    void SaveUsers() const;

    // The first record with exactly this name and password (byte for byte), or null.
    TNetUser* Find(const QByteArray& name, const QByteArray& password) const;

    // Appends a client with an empty password and no permissions and saves. Refused
    // (false, nothing saved) for an empty name or one already registered in any case.
    bool AddUser(const QByteArray& name);
    // Removes the entry and releases its record; no save.
    void RemoveAt(int index);
    // Writes the properties panel into the record at index (none when out of range),
    // then saves in any case.
    void ApplyProps(int index, const QByteArray& password, const std::array<bool, 4>& commands);

private:
    struct Entry {
        QByteArray text;
        std::unique_ptr<TNetUser> record;
    };
    std::vector<Entry> entries_;
};
