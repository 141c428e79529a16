#pragma once
// The settings store of the current user: one SQLite file holding keys and typed
// values, the way the program's settings were kept in the system registry.
//
// Schema (see the README): registry_keys(path) and registry_values(key, name, type, data).
// Key paths are stored with backslashes and without a leading or trailing one; keys and
// value names compare without regard to (ASCII) letter case.
//
// What is written: only what this run changed. A write of the content the file held when
// this run last read or wrote that value is left out, and so is a write of what the
// program held for a value right after loading (see RecordUnchanged) while the file holds
// that value: a load stopped by a bad value must not turn the values after it into zeros,
// and a run that changed nothing never undoes what another run stored.
#include <QByteArray>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QString>
#include <atomic>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <thread>

struct sqlite3;

// Malformed: a row whose stored form is none of the three types this program writes
// (an integer row holding text or a number wider than 32 bits).
enum class RegDataType : int { String = 1, Binary = 3, Integer = 4, Malformed = -1 };

struct RegValue {
    RegDataType type = RegDataType::Binary;
    QString text;       // String
    qint32 number = 0;  // Integer
    QByteArray bytes;   // Binary

    // The size the value has in the store's terms: a string counts its single-byte
    // characters and a terminator, an integer four bytes.
    int DataSize() const;
    bool operator==(const RegValue& other) const;
};

enum class WriteOutcome {
    Stored,
    Kept,      // the stored content stays: this run did not change the value
    NotSaved,  // the store cannot be written in this run (the user has been told once), or a
               // save while the program runs could not store it now: the end tries again
    Failed,    // this value could not be stored
};

class RegistryHive {
public:
    static RegistryHive& Instance();

    // The default file: $XDG_CONFIG_HOME/tarquell/registry.sqlite3 ($HOME/.config when
    // XDG_CONFIG_HOME is unset or not absolute). Empty when HOME names no folder either:
    // the settings then have no place, and nothing is created anywhere.
    static QString DefaultPath();
    // What the two variables hold, for the message when DefaultPath is empty.
    static QString NoSettingsFolderReason();

    // Points the store at another file, closing the current one. An empty path goes
    // back to the default. The file is opened at its first use.
    void UseFile(const QString& path);
    void Close();

    // False when the file can be neither opened nor created: every key is then missing.
    bool Usable();
    // False when changes cannot be stored in this run (read-only file, folder or
    // filesystem, full disk); the user has then been told why, once. Also false while
    // another program holds the store's lock: the run goes on with what could be read,
    // and its changes are stored once the other lets go.
    bool Writable();

    // The saves of the end wait for another program's lock until then, no longer.
    void WaitForLockUntil(QDeadlineTimer deadline) { endWait_ = deadline; }
    // Whether a save of the end could not store the run's changes.
    bool EndSaveFailed() const { return endSaveFailed_; }

    bool KeyExists(const QString& key);
    bool CreateKey(const QString& key);
    std::optional<RegValue> Get(const QString& key, const QString& name);
    WriteOutcome Put(const QString& key, const QString& name, const RegValue& value);

    // Runs save without storing anything: each value it writes is remembered as the
    // content the program holds for that value without any change by the user.
    void RecordUnchanged(const std::function<void()>& save);
    bool RecordingUnchanged() const { return recording_; }

    // The values written between BeginSave and EndSave are stored in one transaction:
    // after a crash either all of them or none. Calls nest; the outermost pair counts.
    // Nothing is begun before the first value that changed.
    void BeginSave();
    void EndSave();

    // A save while the program runs: nothing is stored unless a value changed, and the
    // commit runs on a worker thread, so a slow or stalled disk never holds up the
    // windows. A value this save cannot store, or a store locked by another program, is
    // left for the next save; other failures are told once, without a box that waits.
    void BeginRunningSave();
    void EndRunningSave();
    bool SavingWhileRunning() const { return running_ && saveDepth_ > 0; }
    // Whether the commit of the last running save is still going on.
    bool RunningSaveBusy() const { return commitThread_.joinable() && !commitDone_; }

    // Tests watch the order of writes through this.
    using WriteObserver = std::function<void(const QString& key, const QString& name)>;
    void SetWriteObserver(WriteObserver observer) { observer_ = std::move(observer); }

    static QString NormalizeKey(const QString& key);

    ~RegistryHive();

private:
    RegistryHive() = default;
    QString FilePath() const;
    bool Open();
    int LockWaitMs() const;
    bool TakeOverFreedStore();
    void MoveAside(const QString& path);
    bool CreateOwnerOnlyOrTell(const QString& path, const QString& consequence);
    void TellNotSaved(const QString& message);
    void TellCannotOpen(const QString& path, const QString& reason);
    void StoreFailed(int code);
    void RunningSaveFailed(int code);
    void RunningSaveStored();
    bool StoredNow(const QString& key, const QString& name, const RegValue& value);
    bool InTransactionForWrite();
    const RegValue* Known(const QString& id) const;
    void Rollback();
    void FinishCommit();
    void EndOutermostSave();
    static QString ValueId(const QString& key, const QString& name);

    QString path_;
    sqlite3* db_ = nullptr;
    bool triedOpen_ = false;
    bool writable_ = false;
    bool waitingForLock_ = false;  // another program held the file when it was opened
    QElapsedTimer lastTakeOver_;
    std::optional<QDeadlineTimer> endWait_;
    bool endSaveFailed_ = false;
    bool told_ = false;
    bool runningSaveFailed_ = false;  // the user has been told, and no save has worked since
    bool recording_ = false;
    int saveDepth_ = 0;
    bool running_ = false;  // the outermost save is one while the program runs
    bool inTransaction_ = false;
    std::set<QString> keys_;                 // keys seen committed in the file
    std::map<QString, RegValue> known_;      // the file's content as this run last read or wrote it
    std::set<QString> written_;              // values this run has stored
    std::map<QString, RegValue> unchanged_;  // what the program held right after loading
    std::map<QString, RegValue> pending_;    // written in the open transaction
    std::map<QString, RegValue> deferred_;   // could not be stored by a running save
    std::thread commitThread_;
    std::atomic<bool> commitDone_{false};
    int commitResult_ = 0;
    WriteObserver observer_;
};

// Stores the writes of its lifetime in one transaction.
class RegistrySave {
public:
    RegistrySave() { RegistryHive::Instance().BeginSave(); }
    ~RegistrySave() { RegistryHive::Instance().EndSave(); }
    RegistrySave(const RegistrySave&) = delete;
    RegistrySave& operator=(const RegistrySave&) = delete;
};

// Stores the changes of a save while the program runs; see BeginRunningSave.
class RegistryRunningSave {
public:
    RegistryRunningSave() { RegistryHive::Instance().BeginRunningSave(); }
    ~RegistryRunningSave() { RegistryHive::Instance().EndRunningSave(); }
    RegistryRunningSave(const RegistryRunningSave&) = delete;
    RegistryRunningSave& operator=(const RegistryRunningSave&) = delete;
};

// Declared at the top of a load: when the load ends, by its last value or by an error,
// records what the matching save would write then as the unchanged content.
class RegistryLoad {
public:
    explicit RegistryLoad(std::function<void()> save) : save_(std::move(save)) {}
    ~RegistryLoad();
    RegistryLoad(const RegistryLoad&) = delete;
    RegistryLoad& operator=(const RegistryLoad&) = delete;

private:
    std::function<void()> save_;
};
