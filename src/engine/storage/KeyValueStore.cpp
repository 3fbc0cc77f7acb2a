#include "engine/storage/KeyValueStore.h"

#include <sqlite3.h>

#include <cctype>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// Marks our own files: "KVS1" in the SQLite header, plus a schema version.
constexpr int32_t kApplicationId = 0x4B565331;
constexpr int32_t kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 2000;

enum Kind : int32_t { KindInt = 0, KindText = 1 };

const char* const kSiblingSuffixes[] = {"-wal", "-shm", "-journal"};

// Finalizes on scope exit so no early return leaks a statement.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool Ok() const { return rc_ == SQLITE_OK && stmt_ != nullptr; }
    int PrepareCode() const { return rc_; }
    sqlite3_stmt* Get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_ERROR;
};

bool IsCorruptionCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string ErrorText(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

// Reads a one-integer pragma; sets rc to the failing code on error.
bool ReadIntPragma(sqlite3* db, const char* sql, int64_t& out, int& rc) {
    Statement st(db, sql);
    if (!st.Ok()) {
        rc = sqlite3_errcode(db);
        return false;
    }
    rc = sqlite3_step(st.Get());
    if (rc != SQLITE_ROW) return false;
    out = sqlite3_column_int64(st.Get(), 0);
    rc = SQLITE_OK;
    return true;
}

}  // namespace

KeyValueStore::~KeyValueStore() { Close(); }

bool KeyValueStore::Open(const std::string& path) {
    // Values written before any file was open exist nowhere else: keep them.
    std::unordered_map<std::string, Value> carried;
    if (db_) {
        Close();
    } else {
        carried = std::move(values_);
    }
    values_.clear();
    dirty_.clear();
    deleteAllPending_ = false;
    fellBackToMemory_ = false;
    path_.clear();

    bool ok = true;
    if (!path.empty() && path != ":memory:") {
        ok = OpenFile(path);
        fellBackToMemory_ = !ok;
    }
    if (!carried.empty()) {
        Log::Info("KeyValueStore: keeping " + std::to_string(carried.size()) +
                  " values set before the store was opened");
        for (auto& [key, value] : carried) {
            values_[key] = std::move(value);
            MarkChanged(key);
        }
    }
    return ok;
}

bool KeyValueStore::OpenFile(const std::string& path) {
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);  // a failure shows up when opening

    for (int attempt = 0; attempt < 2; ++attempt) {
        int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            Log::Error("KeyValueStore: cannot open '" + path + "': " + ErrorText(db_) +
                       "; values are kept in memory only and will not be saved");
            CloseDb();
            return false;
        }
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        // Until the file is known to be good, closing must not fold its journal into it: a file that is
        // moved aside keeps exactly the bytes it had.
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

        std::string problem;
        bool corrupt = false;
        if (!ValidateAndLoad(problem, corrupt)) {
            CloseDb();
            values_.clear();
            if (!corrupt || attempt > 0) {
                // Typically a folder we may not write to: still show the player what was saved.
                bool loaded = !corrupt && LoadReadOnly(path);
                Log::Error("KeyValueStore: cannot use '" + path + "': " + problem +
                           (loaded ? "; its values were read, but changes" : "; values") +
                           " are kept in memory only and will not be saved");
                return false;
            }
            if (!MoveAside(path, problem)) return false;
            continue;
        }
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        if (!PrepareForWriting()) {
            Log::Error("KeyValueStore: cannot write '" + path + "': " + ErrorText(db_) +
                       "; changes are kept in memory only and will not be saved");
            CloseDb();  // the values already read stay in memory
            return false;
        }
        path_ = path;
        return true;
    }
    return false;
}

bool KeyValueStore::ValidateAndLoad(std::string& problem, bool& corrupt) {
    int rc = SQLITE_OK;
    auto fail = [&](const std::string& what) {
        problem = what + ": " + ErrorText(db_);
        corrupt = IsCorruptionCode(rc);
        return false;
    };

    int64_t appId = 0;
    int64_t version = 0;
    int64_t tables = 0;
    if (!ReadIntPragma(db_, "PRAGMA application_id", appId, rc)) return fail("reading the header failed");
    if (!ReadIntPragma(db_, "PRAGMA user_version", version, rc)) return fail("reading the header failed");
    if (!ReadIntPragma(db_, "SELECT count(*) FROM sqlite_master", tables, rc))
        return fail("reading the schema failed");

    // A brand-new (or zero-length) file: nothing to check, the schema is created next.
    if (appId == 0 && tables == 0) return true;

    corrupt = true;
    if (appId != kApplicationId) {
        problem = "not a key-value store (application id " + std::to_string(appId) + ")";
        return false;
    }
    if (version != kSchemaVersion) {
        problem = "unknown store version " + std::to_string(version);
        return false;
    }
    {
        Statement check(db_, "PRAGMA integrity_check");
        if (!check.Ok()) {
            rc = check.PrepareCode();
            return fail("integrity check failed");
        }
        rc = sqlite3_step(check.Get());
        if (rc != SQLITE_ROW) return fail("integrity check failed");
        const unsigned char* first = sqlite3_column_text(check.Get(), 0);
        std::string verdict = first ? reinterpret_cast<const char*>(first) : "";
        if (verdict != "ok") {
            for (char& ch : verdict)
                if (ch == '\n') ch = ' ';
            if (verdict.size() > 200) verdict = verdict.substr(0, 200) + "...";
            problem = "integrity check failed: " + verdict;
            return false;
        }
    }

    Statement select(db_, "SELECT key, kind, ival, sval FROM kv");
    if (!select.Ok()) {
        problem = "unexpected schema: " + ErrorText(db_);
        return false;
    }
    int skipped = 0;
    while ((rc = sqlite3_step(select.Get())) == SQLITE_ROW) {
        sqlite3_stmt* s = select.Get();
        if (sqlite3_column_type(s, 0) != SQLITE_TEXT) {
            ++skipped;
            continue;
        }
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                        static_cast<size_t>(sqlite3_column_bytes(s, 0)));
        int64_t kind = sqlite3_column_int64(s, 1);
        if (kind == KindInt && sqlite3_column_type(s, 2) == SQLITE_INTEGER) {
            int64_t v = sqlite3_column_int64(s, 2);
            if (v >= INT32_MIN && v <= INT32_MAX) {
                values_[key] = static_cast<int32_t>(v);
                continue;
            }
        } else if (kind == KindText && sqlite3_column_type(s, 3) == SQLITE_TEXT) {
            const unsigned char* text = sqlite3_column_text(s, 3);
            values_[key] = std::string(reinterpret_cast<const char*>(text),
                                       static_cast<size_t>(sqlite3_column_bytes(s, 3)));
            continue;
        }
        Log::Error("KeyValueStore: ignoring the unreadable value of key '" + key + "'");
        ++skipped;
    }
    if (rc != SQLITE_DONE) {
        values_.clear();
        return fail("reading the values failed");
    }
    if (skipped > 0) Log::Error("KeyValueStore: ignored " + std::to_string(skipped) + " unreadable rows");
    corrupt = false;
    return true;
}

bool KeyValueStore::LoadReadOnly(const std::string& path) {
    // Without a journal the main file alone is the last checkpoint, a consistent state. With one it is
    // not, and a journal cannot be replayed without writing.
    std::error_code ec;
    if (Exists(path + "-wal") && fs::file_size(path + "-wal", ec) != 0) return false;
    std::string uri = "file:";
    for (unsigned char ch : path) {
        if (std::isalnum(ch) || ch == '/' || ch == '-' || ch == '_' || ch == '.' || ch == '~') {
            uri += static_cast<char>(ch);
        } else {
            static const char* hex = "0123456789ABCDEF";
            uri += '%';
            uri += hex[ch >> 4];
            uri += hex[ch & 15];
        }
    }
    uri += "?immutable=1";
    if (sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
        CloseDb();
        return false;
    }
    std::string problem;
    bool corrupt = false;
    bool ok = ValidateAndLoad(problem, corrupt);
    CloseDb();
    if (!ok) values_.clear();
    return ok;
}

bool KeyValueStore::PrepareForWriting() {
    {
        Statement mode(db_, "PRAGMA journal_mode=WAL");
        if (!mode.Ok() || sqlite3_step(mode.Get()) != SQLITE_ROW) return false;
        const unsigned char* text = sqlite3_column_text(mode.Get(), 0);
        std::string name = text ? reinterpret_cast<const char*>(text) : "";
        // Without WAL the rollback journal still makes every flush atomic.
        if (name != "wal") Log::Warning("KeyValueStore: WAL journal unavailable, using '" + name + "'");
    }
    if (!Exec(db_, "PRAGMA synchronous=FULL")) return false;
    // Writing the header also proves the file and its folder are writable now, not at the first flush.
    const std::string sql =
        "BEGIN IMMEDIATE;"
        "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
        " ival INTEGER, sval TEXT);"
        "PRAGMA application_id=" +
        std::to_string(kApplicationId) + ";PRAGMA user_version=" + std::to_string(kSchemaVersion) +
        ";COMMIT;";
    if (!Exec(db_, sql.c_str())) {
        if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
        return false;
    }
    return true;
}

bool KeyValueStore::MoveAside(const std::string& path, const std::string& problem) {
    const std::string base = path + ".corrupt-" + std::to_string(WallClock::NowSeconds());
    std::string target = base;
    for (int n = 1; Exists(target) || Exists(target + "-wal") || Exists(target + "-shm"); ++n)
        target = base + "-" + std::to_string(n);

    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) {
        Log::Error("KeyValueStore: '" + path + "' is not a valid store (" + problem +
                   ") and could not be moved to '" + target + "': " + ec.message() +
                   "; values are kept in memory only and will not be saved");
        return false;
    }
    for (const char* suffix : kSiblingSuffixes) {
        if (!Exists(path + suffix)) continue;
        fs::rename(path + suffix, target + suffix, ec);
        if (ec) {
            // A stale journal left beside a fresh file would be replayed into it: do not go on.
            Log::Error("KeyValueStore: could not move '" + path + suffix + "' to '" + target + suffix +
                       "': " + ec.message() + "; values are kept in memory only and will not be saved");
            return false;
        }
    }
    Log::Error("KeyValueStore: '" + path + "' is not a valid store (" + problem + "); moved it to '" +
               target + "' and started a fresh store");
    return true;
}

void KeyValueStore::CloseDb() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void KeyValueStore::Close() {
    if (db_) {
        size_t pending = dirty_.size();
        if (!Flush())
            Log::Error("KeyValueStore: closing '" + path_ + "' lost " + std::to_string(pending) +
                       " unsaved changes");
        CloseDb();
    }
    values_.clear();
    dirty_.clear();
    deleteAllPending_ = false;
    fellBackToMemory_ = false;
    path_.clear();
    changeCount_ = seenChangeCount_ = 0;
    lastChangeSeenAt_ = 0.0;
}

std::optional<int32_t> KeyValueStore::GetInt(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    if (const int32_t* v = std::get_if<int32_t>(&it->second)) return *v;
    Log::Error("KeyValueStore: key '" + key + "' holds a text, not an integer");
    return std::nullopt;
}

std::optional<std::string> KeyValueStore::GetString(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    Log::Error("KeyValueStore: key '" + key + "' holds an integer, not a text");
    return std::nullopt;
}

bool KeyValueStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void KeyValueStore::SetInt(const std::string& key, int32_t value) {
    auto [it, inserted] = values_.try_emplace(key, value);
    if (!inserted) {
        const int32_t* old = std::get_if<int32_t>(&it->second);
        if (old && *old == value) return;  // unchanged: nothing to flush
        it->second = value;
    }
    MarkChanged(key);
}

void KeyValueStore::SetString(const std::string& key, const std::string& value) {
    auto [it, inserted] = values_.try_emplace(key, value);
    if (!inserted) {
        const std::string* old = std::get_if<std::string>(&it->second);
        if (old && *old == value) return;
        it->second = value;
    }
    MarkChanged(key);
}

void KeyValueStore::DeleteKey(const std::string& key) {
    if (values_.erase(key) != 0) MarkChanged(key);
}

void KeyValueStore::DeleteAll() {
    values_.clear();
    dirty_.clear();
    deleteAllPending_ = true;
    ++changeCount_;
}

void KeyValueStore::MarkChanged(const std::string& key) {
    dirty_.insert(key);
    ++changeCount_;
}

bool KeyValueStore::Flush() {
    if (!HasUnflushedChanges()) return true;
    if (!db_) {
        if (fellBackToMemory_) return false;  // the reason was logged when opening
        dirty_.clear();
        deleteAllPending_ = false;
        return true;
    }

    auto fail = [&](const char* step) {
        Log::Error("KeyValueStore: saving " + std::to_string(dirty_.size()) + " changes to '" + path_ +
                   "' failed (" + step + "): " + ErrorText(db_) + "; will retry");
        if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
        return false;
    };

    if (!Exec(db_, "BEGIN IMMEDIATE")) return fail("begin");
    if (deleteAllPending_ && !Exec(db_, "DELETE FROM kv")) return fail("delete all");
    {
        Statement upsert(db_, "INSERT OR REPLACE INTO kv(key, kind, ival, sval) VALUES(?1, ?2, ?3, ?4)");
        Statement erase(db_, "DELETE FROM kv WHERE key = ?1");
        if (!upsert.Ok() || !erase.Ok()) return fail("prepare");
        for (const std::string& key : dirty_) {
            auto it = values_.find(key);
            sqlite3_stmt* s = nullptr;
            if (it == values_.end()) {
                if (deleteAllPending_) continue;  // already gone with the rest
                s = erase.Get();
                sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            } else {
                s = upsert.Get();
                sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
                if (const int32_t* v = std::get_if<int32_t>(&it->second)) {
                    sqlite3_bind_int(s, 2, KindInt);
                    sqlite3_bind_int(s, 3, *v);
                    sqlite3_bind_null(s, 4);
                } else {
                    const std::string& text = std::get<std::string>(it->second);
                    sqlite3_bind_int(s, 2, KindText);
                    sqlite3_bind_null(s, 3);
                    sqlite3_bind_text(s, 4, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
                }
            }
            int rc = sqlite3_step(s);
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
            if (rc != SQLITE_DONE) return fail("write");
        }
    }
    if (!Exec(db_, "COMMIT")) return fail("commit");
    dirty_.clear();
    deleteAllPending_ = false;
    return true;
}

bool KeyValueStore::FlushIfIdle(double nowSeconds, double delaySeconds) {
    if (!HasUnflushedChanges()) {
        seenChangeCount_ = changeCount_;
        return false;
    }
    if (changeCount_ != seenChangeCount_ || nowSeconds < lastChangeSeenAt_) {
        seenChangeCount_ = changeCount_;
        lastChangeSeenAt_ = nowSeconds;
    }
    if (nowSeconds - lastChangeSeenAt_ < delaySeconds) return false;
    if (Flush()) return true;
    lastChangeSeenAt_ = nowSeconds;  // back off instead of retrying every frame
    return false;
}

}  // namespace engine
