#pragma once
// KeyValueStore: a persistent map from text keys to a 32-bit integer or a text, kept whole in memory and
// written to an SQLite file on Flush(). A flush writes every change since the previous one in a single
// transaction (WAL journal, synchronous=FULL), so after a crash or a power cut the file holds exactly the
// values of the last completed flush. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>

struct sqlite3;

namespace engine {

class KeyValueStore {
public:
    KeyValueStore() = default;
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Opens (or creates) the store file at `path`; "" or ":memory:" keeps everything in memory only.
    // A file that is not a valid store is renamed aside to "<path>.corrupt-<unix seconds>" (never deleted)
    // and a fresh store is created. When the file cannot be used at all the store runs in memory and
    // Open returns false; it stays usable either way. An open store is closed (flushed) first. Values set
    // while the store lived in memory are kept on top of the file's values and saved by the next flush.
    bool Open(const std::string& path);
    // Flushes, then drops every value; the store is back in memory-only mode.
    void Close();
    // True while a file backs the store.
    bool IsOpen() const { return db_ != nullptr; }
    const std::string& Path() const { return path_; }

    // nullopt when absent, or (with a logged error naming the key) when the key holds the other kind.
    std::optional<int32_t> GetInt(const std::string& key) const;
    std::optional<std::string> GetString(const std::string& key) const;
    bool HasKey(const std::string& key) const;
    size_t Count() const { return values_.size(); }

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
    // Flushes once changes are pending and none has been made for `delaySeconds`. `nowSeconds` is any
    // steadily rising clock; a change counts as made at the first call that sees it, so call this often
    // (every frame). After a failed flush the next attempt waits another `delaySeconds`.
    bool FlushIfIdle(double nowSeconds, double delaySeconds);

private:
    using Value = std::variant<int32_t, std::string>;

    void MarkChanged(const std::string& key);
    bool OpenFile(const std::string& path);
    bool ValidateAndLoad(std::string& problem, bool& corrupt);
    bool LoadReadOnly(const std::string& path);
    bool PrepareForWriting();
    bool MoveAside(const std::string& path, const std::string& problem);
    void CloseDb();

    std::unordered_map<std::string, Value> values_;
    std::unordered_set<std::string> dirty_;  // keys written or deleted since the last flush
    bool deleteAllPending_ = false;
    bool fellBackToMemory_ = false;  // a file was asked for but could not be used
    sqlite3* db_ = nullptr;
    std::string path_;

    uint64_t changeCount_ = 0;
    uint64_t seenChangeCount_ = 0;
    double lastChangeSeenAt_ = 0.0;
};

}  // namespace engine
