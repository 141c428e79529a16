#pragma once
// The settings store of the current user: one SQLite file holding keys and typed
// values, the way the program's settings were kept in the system registry.
//
// Schema (see the README): registry_keys(path) and registry_values(key, name, type, data).
// Key paths are stored with backslashes and without a leading or trailing one; keys and
// value names compare without regard to (ASCII) letter case.
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

struct sqlite3;

enum class RegDataType : int { String = 1, Binary = 3, Integer = 4 };

struct RegValue {
    RegDataType type = RegDataType::Binary;
    QString text;      // String
    qint32 number = 0; // Integer
    QByteArray bytes;  // Binary

    // The size the value has in the store's terms: a string counts its single-byte
    // characters and a terminator, an integer four bytes.
    int DataSize() const;
};

class RegistryHive {
public:
    static RegistryHive& Instance();

    // The default file: $XDG_CONFIG_HOME/tarquell/registry.sqlite3 (~/.config when unset).
    static QString DefaultPath();

    // Points the store at another file, closing the current one. An empty path goes
    // back to the default. The file is opened at its first use.
    void UseFile(const QString& path);
    void Close();

    // False when the file can neither be opened nor created: every key is then missing
    // and every write fails.
    bool Usable();

    bool KeyExists(const QString& key);
    bool CreateKey(const QString& key);
    std::optional<RegValue> Get(const QString& key, const QString& name);
    bool Put(const QString& key, const QString& name, const RegValue& value);

    // Tests watch the order of writes through this.
    using WriteObserver = std::function<void(const QString& key, const QString& name)>;
    void SetWriteObserver(WriteObserver observer) { observer_ = std::move(observer); }

    static QString NormalizeKey(const QString& key);

    ~RegistryHive();

private:
    RegistryHive() = default;
    bool Open();
    bool OpenFile(const QString& path);
    void MoveAside(const QString& path);

    QString path_;
    sqlite3* db_ = nullptr;
    bool triedOpen_ = false;
    WriteObserver observer_;
};
