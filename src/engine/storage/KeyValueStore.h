#pragma once
// KeyValueStore: a persistent map from text keys to a 32-bit integer or a text, kept whole in memory and
// written to an SQLite file on Flush(). A flush writes every change since the previous one in a single
// transaction (WAL journal, synchronous=FULL), so after a crash or a power cut the file holds exactly the
// values of the last completed flush. SQLite cannot tell a damaged page from good data everywhere, so the
// store can also keep rolling backups beside the file ("<path>.backup-<n>", each checked after writing)
// and falls back on the newest good one when the file fails its check, is missing or is empty. A file that
// cannot be written (a folder, a device, a dangling link, no permission) is never replaced: the store then
// runs in memory and Status() says why nothing is saved. Main thread only.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// What the last Open found, for a notice to the player.
enum class StoreHealth : int32_t {
    Ok = 0,
    Restored = 1,  // the file was damaged, missing or empty and came back from a backup
    NotSaved = 2,  // the store runs in memory: changes are not saved
    // The file was damaged (kept aside) or missing with only unreadable backups: a fresh store started.
    StartedFresh = 3,
};

struct StoreStatus {
    StoreHealth health = StoreHealth::Ok;
    // One plain sentence: why the store was restored or why it cannot save.
    std::string reason;
};

class KeyValueStore {
public:
    using Value = std::variant<int32_t, std::string>;

    KeyValueStore() = default;
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Opens (or creates) the store file at `path`; "" or ":memory:" keeps everything in memory only.
    // A file that is not a valid store is renamed aside to "<path>.corrupt-<unix seconds>" (never deleted);
    // the newest backup that passes its check takes its place, else a fresh store is created. When the
    // file cannot be used at all the store runs in memory and Open returns false; it stays usable either
    // way. An open store is closed (flushed) first. Values set while the store lived in memory are kept on
    // top of the file's values and saved by the next flush.
    bool Open(const std::string& path);
    // Flushes (and writes a backup when backups are on and something changed since the last one), then
    // drops every value; the store is back in memory-only mode.
    void Close();
    // Drops every value and unsaved change and closes the file without writing anything.
    void CloseWithoutSaving();
    // True while a file backs the store.
    bool IsOpen() const { return db_ != nullptr; }
    // Why the file was restored or cannot be written; a failing flush also turns it to NotSaved, and
    // the next good flush back to Ok. `StatusVersion()` rises with every change.
    const StoreStatus& Status() const { return status_; }
    uint64_t StatusVersion() const { return statusVersion_; }
    const std::string& Path() const { return path_; }

    // nullopt when absent, or (with a logged error naming the key) when the key holds the other kind.
    std::optional<int32_t> GetInt(const std::string& key) const;
    std::optional<std::string> GetString(const std::string& key) const;
    bool HasKey(const std::string& key) const;
    size_t Count() const { return liveCount_; }
    // Every key with its value, in key order.
    std::map<std::string, Value> Snapshot() const;

    void SetInt(const std::string& key, int32_t value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    // Removes every key; the next flush makes it durable.
    void DeleteAll();

    // Writes every change since the last flush in one transaction. On failure logs an error, keeps the
    // changes pending (a later flush retries) and returns false. Also false when a file was asked for but
    // the store had to fall back to memory.
    bool Flush();
    bool HasUnflushedChanges() const { return deleteAllPending_ || !dirty_.empty(); }
    // Flushes once changes are pending and none has been made for `delaySeconds`, or, while changes keep
    // coming, once the oldest has waited `maxWaitSeconds` (0: no limit), so that a steady stream of
    // changes still reaches the file. `nowSeconds` is any steadily rising clock; a change counts as made
    // at the first call that sees it, so call this often (every frame). After a failed flush the next
    // attempt waits another `delaySeconds`.
    bool FlushIfIdle(double nowSeconds, double delaySeconds, double maxWaitSeconds = 0.0);

    // Rolling backups: keep the newest `keep` (0 turns them off, the default), written at most every
    // `intervalSeconds` by BackupIfDue and at Close. Set before Open. An older backup that holds more
    // values than every newer one kept is not rolled out (a fresh game must not push the last backup of
    // real progress out) until a backup with as many values replaces it.
    void SetBackups(int keep, double intervalSeconds);
    // Flushes, then copies the file to a new backup (temp name, checked, renamed into place) and drops the
    // oldest beyond the kept number. True when a backup was written or nothing changed since the last one
    // (unless `evenIfUnchanged`), or when backups are off.
    bool Backup(bool evenIfUnchanged = false);
    // Backup() when one is due on the clock of FlushIfIdle and nothing is waiting to be flushed.
    bool BackupIfDue(double nowSeconds);
    // The backup files of `path`, newest first.
    static std::vector<std::string> BackupFiles(const std::string& path);

private:
    // A value and whether it changed since the last flush. A deleted key stays as a tombstone
    // (present == false) until the flush that writes the deletion.
    struct Entry {
        Value value;
        bool present = true;
        bool dirty = false;
    };
    using Slot = std::pair<const std::string, Entry>;

    struct Loaded {
        bool ok = false;
        bool fresh = false;    // a new, empty file
        bool corrupt = false;  // the file itself is damaged (as opposed to busy or unreachable)
        int code = 0;          // SQLite's code when reading failed
        std::string problem;
        std::vector<std::string> unreadable;  // keys whose rows did not read
    };
    enum class RestoreResult { Restored, NoGoodBackup, Failed };

    void MarkChanged(Slot& slot);
    bool OpenFile(const std::string& path);
    // Reads and checks the store in `db` into values_; `quiet` leaves the per-row lines out.
    Loaded LoadValues(sqlite3* db, bool quiet);
    bool LoadReadOnly(const std::string& path);
    // Loads the newest backup whose rows all read, without writing anything; its name or "".
    std::string LoadNewestBackupReadOnly(const std::string& path);
    bool PrepareForWriting();
    // Keeps the file (and its journal) under a new "<path>.corrupt-<time>" name; the file itself stays
    // under `path` too unless `leavePath` is false. Nothing to keep (no file, or an empty one): true, "".
    bool KeepAside(const std::string& path, bool leavePath, std::string& target, std::string& error);
    // Puts the newest good backup in place of `path`, so that a kill at any point leaves either the
    // old file or the restored one there. `note` says what happened, for the log.
    RestoreResult RestoreFromBackups(const std::string& path, std::string& note);
    // A restore killed after its copy was complete is finished; an incomplete copy is removed.
    void FinishInterruptedRestore(const std::string& path);
    // Values for keys that did not read, from the newest backup where they do.
    void RecoverUnreadable(const std::string& path, const std::vector<std::string>& keys);
    void RollBackups(std::vector<std::string>& existing);
    void SetStatus(StoreHealth health, std::string reason);
    void CloseDb();
    void ClearValues();

    std::unordered_map<std::string, Entry> values_;
    std::vector<Slot*> dirty_;  // entries with `dirty` set, in the order they first changed
    size_t liveCount_ = 0;
    bool deleteAllPending_ = false;
    bool fellBackToMemory_ = false;  // a file was asked for but could not be used
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    std::string path_;
    StoreStatus status_;
    uint64_t statusVersion_ = 0;

    uint64_t changeCount_ = 0;
    uint64_t seenChangeCount_ = 0;
    double lastChangeSeenAt_ = 0.0;
    double firstChangeSeenAt_ = -1.0;  // the oldest unflushed change was seen; < 0: none pending

    int backupsKept_ = 0;
    double backupInterval_ = 300.0;
    uint64_t backedUpChangeCount_ = 0;  // changeCount_ when the last backup was written
    std::optional<double> lastBackupAt_;
};

}  // namespace engine
