/*
 * Keeps the registered clients in memory and under NetKey as a count and one 522-byte record per
 * client. Loading rebuilds the list from the store, each entry pairing its record with the name
 * read from it. Adding a client and applying properties rewrite the whole list at once, while
 * removing leaves the save to the caller. A login lookup compares exactly; the duplicate check on
 * adding ignores Latin and Cyrillic letter case.
 */
#include "netserver/user_register.h"

#include "netserver/cp1251.h"
#include "platform/app_error.h"
#include "platform/registry.h"
#include "platform/registry_keys.h"

#include <algorithm>

namespace {
const QString kUserCount = QStringLiteral("UserCount");

QString UserDataName(int index) { return QStringLiteral("UserData") + QString::number(index); }

void WriteRecord(Registry& reg, int index, const TNetUser& user)
{
    reg.WriteBinaryData(UserDataName(index), user.bytes.data(), TNetUser::kSize);
}

void WriteDefaults()
{
    Registry reg;
    reg.OpenKey(NetKey, true);
    // Three default clients numbered 1 to 3, each with no command permitted.
    reg.WriteInteger(kUserCount, 3);
    for (int i = 0; i < 3; ++i) {
        TNetUser user;
        user.SetName("Client_" + QByteArray::number(i + 1));
        user.SetPassword("Zt_" + QByteArray::number(i + 1));
        user.SetNumber(std::uint16_t(i + 1));
        WriteRecord(reg, i, user);
    }
    reg.CloseKey();
}
}  // namespace

void UserRegister::LoadUsers()
{
    // Cleared first so a reload never appends to the old list; a load that throws keeps what it
    // read.
    entries_.clear();
    Registry reg;
    if (!reg.KeyExists(NetKey))
        WriteDefaults();
    reg.OpenKey(NetKey, true);
    // A missing count reads as 0, and so does nothing; a negative count also loads nothing.
    const qint32 count = reg.ValueExists(kUserCount) ? reg.ReadInteger(kUserCount) : 0;
    // The count alone could make the start loop for ever: what is stored bounds it.
    for (int i = 0; i < std::min(count, kMaxUsers) && reg.ValueExists(UserDataName(i)); ++i) {
        auto user = std::make_unique<TNetUser>();
        reg.ReadBinaryData(UserDataName(i), user->bytes.data(), TNetUser::kSize);
        QByteArray text = user->Name();
        entries_.push_back(Entry{std::move(text), std::move(user)});
    }
    reg.CloseKey();
    // Thrown only after the key is closed, with the records already read kept.
    if (count > kMaxUsers)
        throw AppError(QStringLiteral("The stored number of clients 'UserCount' is %1, more than %2: "
                                      "only the clients stored are read")
                           .arg(count)
                           .arg(kMaxUsers));
}

void UserRegister::SaveUsers() const
{
    Registry reg;
    reg.OpenKey(NetKey, true);
    // Records stored past the new count are left in the store but are never loaded, since the
    // count bounds the load.
    reg.WriteInteger(kUserCount, Count());
    for (int i = 0; i < Count(); ++i)
        WriteRecord(reg, i, *entries_[size_t(i)].record);
    reg.CloseKey();
}

TNetUser* UserRegister::Find(const QByteArray& name, const QByteArray& password) const
{
    for (const Entry& entry : entries_)
        if (entry.record->Name() == name && entry.record->Password() == password)
            return entry.record.get();
    return nullptr;
}

bool UserRegister::AddUser(const QByteArray& name)
{
    if (name.isEmpty())
        return false;
    for (const Entry& entry : entries_)
        if (SameTextCp1251(entry.text, name))
            return false;
    auto user = std::make_unique<TNetUser>();
    user->SetName(name);
    user->SetNumber(1);
    // The entry keeps the whole name even where the record holds only its first 255 bytes.
    entries_.push_back(Entry{name, std::move(user)});
    SaveUsers();
    return true;
}

void UserRegister::RemoveAt(int index)
{
    if (index >= 0 && index < Count())
        entries_.erase(entries_.begin() + index);
}

void UserRegister::ApplyProps(int index, const QByteArray& password, const std::array<bool, 4>& commands)
{
    if (index >= 0 && index < Count()) {
        TNetUser& user = *entries_[size_t(index)].record;
        user.SetPassword(password);
        for (int n = 1; n <= 4; ++n)
            user.SetCommand(n, commands[size_t(n - 1)]);
    }
    // Saved even when the index was out of range and nothing changed.
    SaveUsers();
}
