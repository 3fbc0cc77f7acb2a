/*
 * Keeps all values in an in-memory map and mirrors them to a SQLite file, so reads never touch the
 * disk. Opening loads and checks the whole file; a file found corrupt is moved aside and replaced
 * by the newest backup that passes the same check, or by a fresh store. Setters and deletes only
 * alter the map and queue the changed slots, and a flush writes the queue in one transaction,
 * leaving it intact for a retry if anything fails. Change counters tell the timed flush and the
 * backups whether there is work. Backups are built under a temp name, checked, synced and then
 * renamed.
 */
#include "engine/storage/KeyValueStore.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// Marks our own files: "KVS1" in the SQLite header, plus a schema version.
constexpr int32_t kApplicationId = 0x4B565331;
// Written to user_version. A file with another number is refused by LoadValues as corrupt, so
// raising this without a migration would move existing stores aside.
constexpr int32_t kSchemaVersion = 1;
// How long SQLite waits on another connection's lock before a call fails as busy; the calling
// thread is blocked meanwhile.
constexpr int kBusyTimeoutMs = 2000;

// Stored in the kind column, so the numbers are part of the file format and must not be
// reassigned.
enum Kind : int32_t { KindInt = 0, KindText = 1 };

// The names SQLite gives the files it keeps beside a database. They belong to the main file and
// have to be moved or removed along with it.
const char* const kSiblingSuffixes[] = {"-wal", "-shm", "-journal"};
constexpr const char* kBackupInfix = ".backup-";
constexpr const char* kTempSuffix = ".tmp";

// Finalizes on scope exit so no early return leaks a statement.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    // Finalizing a null statement does nothing, so a failed prepare needs no special case.
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    // Both tests are needed: SQLite reports success with a null statement when the text holds no
    // SQL.
    bool Ok() const { return rc_ == SQLITE_OK && stmt_ != nullptr; }
    int PrepareCode() const { return rc_; }
    sqlite3_stmt* Get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_ERROR;
};

// Connections here may return extended codes, which carry the primary code in the low byte: 267 &
// 0xff is 11, SQLITE_CORRUPT. Busy, permission and I/O errors give false, which keeps a healthy
// but unreachable file from being moved aside.
bool IsCorruptionCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string ErrorText(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

// Looks at the link itself, so a dangling symlink counts as existing. A path that cannot be
// examined counts as absent.
bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

// Best effort: errors are dropped, and a file that is not there is not an error.
void RemoveWithSiblings(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
    for (const char* suffix : kSiblingSuffixes) fs::remove(path + suffix, ec);
}

// Makes a finished file, or a rename inside `dir`, durable before anything relies on it.
bool SyncPath(const std::string& path, bool directory) {
    int fd = ::open(path.c_str(), directory ? (O_RDONLY | O_DIRECTORY) : O_RDONLY);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// A bare file name has an empty parent, which cannot be opened or listed, so it becomes the
// current folder.
std::string ParentDir(const std::string& path) {
    fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

// Reads a one-integer pragma; sets rc to the failing code on error.
bool ReadIntPragma(sqlite3* db, const char* sql, int64_t& out, int& rc) {
    Statement st(db, sql);
    if (!st.Ok()) {
        rc = sqlite3_errcode(db);
        return false;
    }
    rc = sqlite3_step(st.Get());
    // A query that yields no row also fails here, leaving SQLITE_DONE in rc.
    if (rc != SQLITE_ROW) return false;
    out = sqlite3_column_int64(st.Get(), 0);
    rc = SQLITE_OK;
    return true;
}

// "ok", or what the check found (one line, shortened); empty with rc set when the check could not run.
std::string IntegrityVerdict(sqlite3* db, int& rc) {
    Statement check(db, "PRAGMA integrity_check");
    if (!check.Ok()) {
        rc = check.PrepareCode();
        return {};
    }
    // A healthy database gives the single row "ok". Otherwise each row is a finding, and the first
    // is enough to reject the file and explain why.
    rc = sqlite3_step(check.Get());
    if (rc != SQLITE_ROW) return {};
    rc = SQLITE_OK;
    const unsigned char* first = sqlite3_column_text(check.Get(), 0);
    std::string verdict = first ? reinterpret_cast<const char*>(first) : "?";
    for (char& ch : verdict)
        if (ch == '\n') ch = ' ';
    if (verdict.size() > 200) verdict = verdict.substr(0, 200) + "...";
    return verdict;
}

// The number of "<path>.backup-<n>" or 0 when `name` is not one of `path`'s backups.
uint64_t BackupNumber(const std::string& base, const std::string& name, bool temp) {
    // With base "save.db", the name "save.db.backup-12" gives 12. With temp set, only
    // "save.db.backup-12.tmp" does; without it that name fails the digit test and gives 0.
    const std::string prefix = base + kBackupInfix;
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return 0;
    std::string digits = name.substr(prefix.size());
    if (temp) {
        const size_t n = std::char_traits<char>::length(kTempSuffix);
        if (digits.size() <= n || digits.compare(digits.size() - n, n, kTempSuffix) != 0) return 0;
        digits.resize(digits.size() - n);
    }
    // Eighteen digits stay below 10^18, well inside 64 bits, so the conversion below cannot
    // overflow and throw. A backup numbered 0 would be indistinguishable from no match, which is
    // why numbering starts at 1.
    if (digits.empty() || digits.size() > 18) return 0;
    for (char ch : digits)
        if (!std::isdigit(static_cast<unsigned char>(ch))) return 0;
    return std::stoull(digits);
}

// Temp files a killed backup left behind: never mistaken for a backup, removed at the next chance.
void RemoveStaleBackupTemps(const std::string& path) {
    const std::string base = fs::path(path).filename().string();
    std::error_code ec;
    std::vector<std::string> stale;
    for (auto it = fs::directory_iterator(ParentDir(path), ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        // SQLite may have left a journal beside the temp file, so a sibling suffix is cut off
        // first: "save.db.backup-3.tmp-journal" is judged as "save.db.backup-3.tmp". The path
        // collected is still the full one.
        std::string name = it->path().filename().string();
        for (const char* suffix : kSiblingSuffixes)
            if (name.size() > std::strlen(suffix) &&
                name.compare(name.size() - std::strlen(suffix), std::string::npos, suffix) == 0)
                name.resize(name.size() - std::strlen(suffix));
        if (BackupNumber(base, name, true) != 0) stale.push_back(it->path().string());
    }
    // Deleting waits until the listing is done, so the folder does not change under the iterator.
    for (const std::string& file : stale) fs::remove(file, ec);
}

}  // namespace

KeyValueStore::~KeyValueStore() { Close(); }

// dirty_ holds pointers into values_, so the two must be emptied together. changeCount_ is left
// alone: loading and checking files also pass through here and are not changes.
void KeyValueStore::ClearValues() {
    values_.clear();
    dirty_.clear();
    liveCount_ = 0;
    deleteAllPending_ = false;
}

bool KeyValueStore::Open(const std::string& path) {
    // Values written before any file was open exist nowhere else: keep them.
    std::vector<std::pair<std::string, Value>> carried;
    // An open store is flushed and closed, so its values stay with its own file and are not
    // carried into the new one. Only values held without a file move on, and deleted keys are left
    // out.
    if (db_) {
        Close();
    } else {
        for (auto& [key, entry] : values_)
            if (entry.present) carried.emplace_back(key, std::move(entry.value));
    }
    ClearValues();
    fellBackToMemory_ = false;
    path_.clear();

    bool ok = true;
    // An empty path or ":memory:" opens no file and counts as success.
    if (!path.empty() && path != ":memory:") {
        ok = OpenFile(path);
        // Separates a store that should have had a file from one that is meant to live in memory;
        // Flush reports failure only for the first.
        fellBackToMemory_ = !ok;
    }
    if (!carried.empty()) {
        Log::Info("KeyValueStore: keeping " + std::to_string(carried.size()) +
                  " values set before the store was opened");
        // Carried values win over what the file holds for the same key, because they are applied
        // after the load.
        for (auto& [key, value] : carried) {
            auto [it, inserted] = values_.try_emplace(key);
            // A key the file already supplied has been counted by LoadValues, so only new or
            // deleted ones add to the count.
            if (inserted || !it->second.present) ++liveCount_;
            it->second.value = std::move(value);
            it->second.present = true;
            MarkChanged(*it);  // equal to the file's or not, it was never written from here
        }
    }
    return ok;
}

bool KeyValueStore::OpenFile(const std::string& path) {
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);  // a failure shows up when opening

    // The first pass may move a corrupt file away and put a backup or nothing in its place; the
    // second opens the result. A second corrupt result ends the attempts, so this cannot loop.
    for (int attempt = 0; attempt < 2; ++attempt) {
        int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            Log::Error("KeyValueStore: cannot open '" + path + "': " + ErrorText(db_) +
                       "; values are kept in memory only and will not be saved");
            // SQLite can hand back a connection even when opening fails. It supplies the error
            // text above and still has to be closed.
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
        bool fresh = false;
        if (!LoadValues(db_, problem, corrupt, fresh)) {
            CloseDb();
            ClearValues();
            // Only a corrupt file on the first pass is replaced. A locked or unreadable one stays
            // where it is, since its contents may be fine.
            if (!corrupt || attempt > 0) {
                // Typically a folder we may not write to: still show the player what was saved.
                bool loaded = !corrupt && LoadReadOnly(path);
                Log::Error("KeyValueStore: cannot use '" + path + "': " + problem +
                           (loaded ? "; its values were read, but changes" : "; values") +
                           " are kept in memory only and will not be saved");
                return false;
            }
            std::string aside;
            if (!MoveAside(path, problem, aside)) return false;
            Log::Error("KeyValueStore: '" + path + "' is not a valid store (" + problem + "); moved it to '" +
                       aside + "' and " + RestoreNewestBackup(path));
            continue;
        }
        // From here the file is known to be good, so closing may again fold the WAL into it.
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        if (!PrepareForWriting()) {
            Log::Error("KeyValueStore: cannot write '" + path + "': " + ErrorText(db_) +
                       "; changes are kept in memory only and will not be saved");
            CloseDb();  // the values already read stay in memory
            return false;
        }
        // Set only once the file is readable and writable.
        path_ = path;
        RemoveStaleBackupTemps(path);
        fs::remove(path + ".restore" + kTempSuffix, ec);  // a restore that was killed halfway
        return true;
    }
    return false;
}

bool KeyValueStore::LoadValues(sqlite3* db, std::string& problem, bool& corrupt, bool& fresh) {
    ClearValues();
    int rc = SQLITE_OK;
    // For failures of SQLite itself: corrupt is decided from rc, overriding any earlier value, so
    // rc must hold the failing code when this is called.
    auto fail = [&](const std::string& what) {
        problem = what + ": " + ErrorText(db);
        corrupt = IsCorruptionCode(rc);
        return false;
    };

    int64_t appId = 0;
    int64_t version = 0;
    int64_t tables = 0;
    if (!ReadIntPragma(db, "PRAGMA application_id", appId, rc)) return fail("reading the header failed");
    if (!ReadIntPragma(db, "PRAGMA user_version", version, rc)) return fail("reading the header failed");
    if (!ReadIntPragma(db, "SELECT count(*) FROM sqlite_master", tables, rc))
        return fail("reading the schema failed");

    // A brand-new (or zero-length) file: nothing to check, the schema is created next.
    fresh = appId == 0 && tables == 0;
    if (fresh) return true;

    // Assumed from here until everything has been read, so the plain returns below report
    // corruption. Those that go through fail() let the SQLite code decide, so a lock met during
    // the check does not condemn the file.
    corrupt = true;
    // An id of 0 arrives here only when the file has tables, which means it is some other
    // program's database and not an empty file to fill in.
    if (appId != kApplicationId) {
        problem = "not a key-value store (application id " + std::to_string(appId) + ")";
        return false;
    }
    if (version != kSchemaVersion) {
        problem = "unknown store version " + std::to_string(version);
        return false;
    }
    const std::string verdict = IntegrityVerdict(db, rc);
    if (verdict.empty()) return fail("integrity check failed");
    if (verdict != "ok") {
        problem = "integrity check failed: " + verdict;
        return false;
    }

    Statement select(db, "SELECT key, kind, ival, sval FROM kv");
    if (!select.Ok()) {
        problem = "unexpected schema: " + ErrorText(db);
        return false;
    }
    int skipped = 0;
    while ((rc = sqlite3_step(select.Get())) == SQLITE_ROW) {
        sqlite3_stmt* s = select.Get();
        if (sqlite3_column_type(s, 0) != SQLITE_TEXT) {
            ++skipped;
            continue;
        }
        // The length comes from SQLite, not from a terminator, so a key with a zero byte inside
        // survives intact.
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                        static_cast<size_t>(sqlite3_column_bytes(s, 0)));
        int64_t kind = sqlite3_column_int64(s, 1);
        std::optional<Value> value;
        if (kind == KindInt && sqlite3_column_type(s, 2) == SQLITE_INTEGER) {
            int64_t v = sqlite3_column_int64(s, 2);
            // The column holds 64 bits but values are 32-bit. A stored 3000000000 is above
            // 2147483647, so it is treated as unreadable instead of being cut down to another
            // number.
            if (v >= INT32_MIN && v <= INT32_MAX) value = static_cast<int32_t>(v);
        } else if (kind == KindText && sqlite3_column_type(s, 3) == SQLITE_TEXT) {
            const unsigned char* text = sqlite3_column_text(s, 3);
            value = std::string(reinterpret_cast<const char*>(text),
                                static_cast<size_t>(sqlite3_column_bytes(s, 3)));
        }
        // One bad row does not cost the rest. It stays in the file until its key is written again
        // or everything is deleted.
        if (!value) {
            Log::Error("KeyValueStore: ignoring the unreadable value of key '" + key + "'");
            ++skipped;
            continue;
        }
        // Not marked as changed, because the row already matches the file.
        auto [it, inserted] = values_.try_emplace(std::move(key));
        it->second.value = std::move(*value);
        if (inserted) ++liveCount_;
    }
    // The loop ends on any code but a row, so an error must be told apart from the end of the
    // table. A partial set of values is dropped, as it would look like a complete store.
    if (rc != SQLITE_DONE) {
        ClearValues();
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
    // If the size cannot be read, the returned value is not 0 either, so the file is refused.
    if (Exists(path + "-wal") && fs::file_size(path + "-wal", ec) != 0) return false;
    std::string uri = "file:";
    // The path becomes part of a URI, where '?' or '#' would end it early. Other bytes are written
    // as hex: '?' is 0x3F, giving "%3F". The unsigned type keeps bytes above 127 from becoming
    // negative indexes.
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
    // Tells SQLite that the file will not change, so it takes no locks and creates no files beside
    // it, which a read-only folder would not allow.
    uri += "?immutable=1";
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return false;
    }
    std::string problem;
    bool corrupt = false;
    bool fresh = false;
    bool ok = LoadValues(db, problem, corrupt, fresh);
    // The connection is local and db_ stays null, so later changes have no way into this file.
    sqlite3_close_v2(db);
    if (!ok) ClearValues();
    return ok;
}

bool KeyValueStore::PrepareForWriting() {
    {
        // The inner block finalizes this statement before the commands below run, as an unfinished
        // one can hold a transaction open.
        Statement mode(db_, "PRAGMA journal_mode=WAL");
        if (!mode.Ok() || sqlite3_step(mode.Get()) != SQLITE_ROW) return false;
        const unsigned char* text = sqlite3_column_text(mode.Get(), 0);
        std::string name = text ? reinterpret_cast<const char*>(text) : "";
        // Without WAL the rollback journal still makes every flush atomic.
        if (name != "wal") Log::Warning("KeyValueStore: WAL journal unavailable, using '" + name + "'");
    }
    // In WAL mode this syncs the journal at each commit, so a flush that returned true survives a
    // power cut. A weaker level could lose the latest ones.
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
        // Execution stops at the first failing command, possibly after BEGIN. Autocommit is off
        // exactly while a transaction is open, and only then is there something to roll back.
        if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
        return false;
    }
    // An upsert changes the row in place; a replace would delete and reinsert it and its key index entry.
    const char* upsert =
        "INSERT INTO kv(key, kind, ival, sval) VALUES(?1, ?2, ?3, ?4) ON CONFLICT(key) DO UPDATE SET "
        "kind = excluded.kind, ival = excluded.ival, sval = excluded.sval";
    // Both statements are kept for the life of the connection and reused by each flush. If either
    // fails to prepare, the caller's CloseDb releases what exists.
    if (sqlite3_prepare_v3(db_, upsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) != SQLITE_OK)
        return false;
    if (sqlite3_prepare_v3(db_, "DELETE FROM kv WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &erase_,
                           nullptr) != SQLITE_OK)
        return false;
    return true;
}

bool KeyValueStore::MoveAside(const std::string& path, const std::string& problem, std::string& target) {
    const std::string base = path + ".corrupt-" + std::to_string(WallClock::NowSeconds());
    target = base;
    // A rename would silently replace an existing file, so earlier rescued stores are stepped
    // around: "save.db.corrupt-500", then "save.db.corrupt-500-1", and so on. The siblings are
    // tested too, since they take the same base name.
    for (int n = 1; Exists(target) || Exists(target + "-wal") || Exists(target + "-shm"); ++n)
        target = base + "-" + std::to_string(n);

    std::error_code ec;
    // The main file goes first; if that fails nothing has been touched yet.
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
    return true;
}

std::string KeyValueStore::RestoreNewestBackup(const std::string& path) {
    int damaged = 0;
    // The list is sorted newest first, so the first backup that passes is the one to use.
    for (const std::string& backup : BackupFiles(path)) {
        sqlite3* db = nullptr;
        bool good = false;
        if (sqlite3_open_v2(backup.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            std::string problem;
            bool corrupt = false;
            bool fresh = false;
            // LoadValues serves only as the check here, and what it read is thrown away below;
            // OpenFile's second pass loads the restored file. An empty backup passes the load but
            // has nothing to restore, so it does not count as good.
            good = LoadValues(db, problem, corrupt, fresh) && !fresh;
        }
        sqlite3_close_v2(db);
        ClearValues();
        if (!good) {
            ++damaged;
            continue;
        }
        // Copied under a temp name first: a kill halfway leaves no half store under the save's name.
        const std::string temp = path + ".restore" + kTempSuffix;
        std::error_code ec;
        // A copy, not a move, so the backup remains available if the restored file is damaged too.
        fs::copy_file(backup, temp, fs::copy_options::overwrite_existing, ec);
        if (!ec && SyncPath(temp, false)) fs::rename(temp, path, ec);
        if (ec) {
            fs::remove(temp, ec);
            ++damaged;
            continue;
        }
        SyncPath(ParentDir(path), true);
        std::string note = "restored the newest good backup '" + backup + "'";
        if (damaged > 0) note += " (" + std::to_string(damaged) + " newer backups failed their check)";
        return note;
    }
    if (damaged > 0)
        return "started a fresh store: none of its " + std::to_string(damaged) + " backups passed its check";
    return "started a fresh store";
}

std::vector<std::string> KeyValueStore::BackupFiles(const std::string& path) {
    const std::string base = fs::path(path).filename().string();
    std::vector<std::pair<uint64_t, std::string>> found;
    std::error_code ec;
    for (auto it = fs::directory_iterator(ParentDir(path), ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        if (uint64_t n = BackupNumber(base, it->path().filename().string(), false); n != 0)
            found.emplace_back(n, it->path().string());
    }
    // Ordered by number, not by name: as text, "backup-9" would come ahead of "backup-10". Backup
    // relies on the front entry having the highest number.
    std::sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.first > b.first; });
    std::vector<std::string> files;
    for (auto& f : found) files.push_back(std::move(f.second));
    return files;
}

void KeyValueStore::SetBackups(int keep, double intervalSeconds) {
    // Zero, or anything below it, turns both Backup and BackupIfDue off.
    backupsKept_ = std::max(keep, 0);
    // With an interval of 0, BackupIfDue writes a backup as soon as flushed changes are not yet
    // covered by one.
    backupInterval_ = std::max(intervalSeconds, 0.0);
}

bool KeyValueStore::Backup(bool evenIfUnchanged) {
    // Having no file or no backups to keep is not a failure: there is nothing to do.
    if (!db_ || backupsKept_ <= 0) return true;
    // The copy is taken from the database, so changes still waiting in memory would be missing
    // from it.
    if (!Flush()) return false;
    std::vector<std::string> existing = BackupFiles(path_);
    // A store with no backup at all gets one even when nothing changed since it was opened.
    if (!evenIfUnchanged && changeCount_ == backedUpChangeCount_ && !existing.empty()) return true;

    RemoveStaleBackupTemps(path_);
    uint64_t next = 1;
    if (!existing.empty()) {
        const std::string base = fs::path(path_).filename().string();
        // One above the highest number in use: with 5, 6 and 7 present the next is 8, so age and
        // number keep the same order even after old ones are pruned.
        next = BackupNumber(base, fs::path(existing.front()).filename().string(), false) + 1;
    }
    const std::string target = path_ + kBackupInfix + std::to_string(next);
    const std::string temp = target + kTempSuffix;

    std::string problem;
    sqlite3* dst = nullptr;
    if (sqlite3_open_v2(temp.c_str(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
        SQLITE_OK) {
        // The temp file needs no syncs of its own: until it is renamed nothing relies on
        // it, and it is synced once, whole, before that.
        if (!Exec(dst, "PRAGMA synchronous=OFF")) problem = "setting up failed: " + ErrorText(dst);
        // SQLite's online backup: a consistent copy of the last flush, page by page.
        sqlite3_backup* copy = problem.empty() ? sqlite3_backup_init(dst, "main", db_, "main") : nullptr;
        if (copy) {
            // -1 copies all pages in a single step. The finish call is required whatever the
            // result, because it releases the copy's hold on both connections.
            int rc = sqlite3_backup_step(copy, -1);
            sqlite3_backup_finish(copy);
            if (rc != SQLITE_DONE) problem = "copying failed: " + ErrorText(dst);
        } else if (problem.empty()) {
            problem = "copying failed: " + ErrorText(dst);
        }
        // The copy carries the save's WAL mark; a plain file needs no journal beside it to be read back.
        if (problem.empty() && !Exec(dst, "PRAGMA journal_mode=DELETE"))
            problem = "writing failed: " + ErrorText(dst);
        if (problem.empty()) {
            int rc = SQLITE_OK;
            std::string verdict = IntegrityVerdict(dst, rc);
            if (verdict != "ok")
                problem = "the copy failed its check: " + (verdict.empty() ? ErrorText(dst) : verdict);
        }
    } else {
        problem = "cannot create it: " + ErrorText(dst);
    }
    // Unlike the v2 form, this close refuses while statements or a copy are still open, so success
    // means the file is finished. It must come before the sync and the rename.
    if (sqlite3_close(dst) != SQLITE_OK && problem.empty()) problem = "closing failed";
    std::error_code ec;
    // Without this, a power cut after the rename could leave a backup name pointing at incomplete
    // data.
    if (problem.empty() && !SyncPath(temp, false)) problem = "syncing failed";
    if (problem.empty()) {
        fs::rename(temp, target, ec);
        if (ec) problem = "renaming failed: " + ec.message();
    }
    if (!problem.empty()) {
        RemoveWithSiblings(temp);
        Log::Error("KeyValueStore: backup '" + target + "' not written (" + problem + ")");
        return false;
    }
    SyncPath(ParentDir(path_), true);
    // Recorded only once the backup exists under its final name, so after a failure the changes
    // still count as not backed up.
    backedUpChangeCount_ = changeCount_;

    existing.insert(existing.begin(), target);
    // Runs only after a successful backup, so a failing disk never eats into the old ones. Keeping
    // 3 with 4 already there makes 5 entries; indexes 3 and 4, the oldest, are removed.
    for (size_t i = static_cast<size_t>(backupsKept_); i < existing.size(); ++i)
        RemoveWithSiblings(existing[i]);
    Log::Info("KeyValueStore: backup written to '" + target + "'");
    return true;
}

bool KeyValueStore::BackupIfDue(double nowSeconds) {
    if (!db_ || backupsKept_ <= 0) return false;
    // The first call only starts the clock, and so does a time that runs backwards. With an
    // interval of 600 and a first call at 100, nothing is due before 700.
    if (!lastBackupAt_ || nowSeconds < *lastBackupAt_) lastBackupAt_ = nowSeconds;
    if (nowSeconds - *lastBackupAt_ < backupInterval_) return false;
    // Waits for pending changes to be flushed by their own schedule instead of forcing a write.
    // The clock is not restarted here, so an overdue backup runs on the first call after that
    // flush.
    if (HasUnflushedChanges() || changeCount_ == backedUpChangeCount_) return false;
    lastBackupAt_ = nowSeconds;  // a failed backup also waits a whole interval
    return Backup();
}

void KeyValueStore::CloseDb() {
    // Statements go before their connection. The pointers are cleared afterwards, which lets this
    // run twice in a row or after a half-finished open.
    sqlite3_finalize(upsert_);
    sqlite3_finalize(erase_);
    upsert_ = erase_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void KeyValueStore::Close() {
    if (db_) {
        size_t pending = dirty_.size();
        if (!Flush()) {
            Log::Error("KeyValueStore: closing '" + path_ + "' lost " + std::to_string(pending) +
                       " unsaved changes");
        } else if (changeCount_ != backedUpChangeCount_) {
            // Takes a last backup of changes that BackupIfDue had not reached. It runs before
            // CloseDb because it needs the connection.
            Backup();
        }
        CloseDb();
    }
    ClearValues();
    fellBackToMemory_ = false;
    path_.clear();
    // The counters restart together, so the next store begins with nothing seen as new or waiting
    // for a backup.
    changeCount_ = seenChangeCount_ = backedUpChangeCount_ = 0;
    lastChangeSeenAt_ = 0.0;
    lastBackupAt_.reset();
}

void KeyValueStore::CloseWithoutSaving() {
    // With the connection already gone, Close skips its flush and backup and only resets the
    // state. The file keeps what the last flush wrote.
    CloseDb();
    Close();
}

std::optional<int32_t> KeyValueStore::GetInt(const std::string& key) const {
    auto it = values_.find(key);
    // A deleted key can remain in the map until the next flush, so finding it is not enough.
    if (it == values_.end() || !it->second.present) return std::nullopt;
    // No conversion is made between kinds: a text "5" is logged and reported as missing, just as
    // GetString does with an integer.
    if (const int32_t* v = std::get_if<int32_t>(&it->second.value)) return *v;
    Log::Error("KeyValueStore: key '" + key + "' holds a text, not an integer");
    return std::nullopt;
}

std::optional<std::string> KeyValueStore::GetString(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end() || !it->second.present) return std::nullopt;
    if (const std::string* v = std::get_if<std::string>(&it->second.value)) return *v;
    Log::Error("KeyValueStore: key '" + key + "' holds an integer, not a text");
    return std::nullopt;
}

bool KeyValueStore::HasKey(const std::string& key) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.present;
}

std::map<std::string, KeyValueStore::Value> KeyValueStore::Snapshot() const {
    // The result is a full copy, unaffected by later changes, and it includes values not flushed
    // yet.
    std::map<std::string, Value> out;
    for (auto& [key, entry] : values_)
        if (entry.present) out.emplace(key, entry.value);
    return out;
}

void KeyValueStore::SetInt(const std::string& key, int32_t value) {
    auto [it, inserted] = values_.try_emplace(key);
    Entry& e = it->second;
    if (!inserted && e.present) {
        const int32_t* old = std::get_if<int32_t>(&e.value);
        // A key that held a text has no old integer, so switching kind always counts as a change.
        if (old && *old == value) return;  // unchanged: nothing to flush
    }
    if (inserted || !e.present) ++liveCount_;
    e.value = value;
    e.present = true;
    MarkChanged(*it);
}

void KeyValueStore::SetString(const std::string& key, const std::string& value) {
    auto [it, inserted] = values_.try_emplace(key);
    Entry& e = it->second;
    if (!inserted && e.present) {
        const std::string* old = std::get_if<std::string>(&e.value);
        if (old && *old == value) return;
    }
    if (inserted || !e.present) ++liveCount_;
    e.value = value;
    e.present = true;
    MarkChanged(*it);
}

void KeyValueStore::DeleteKey(const std::string& key) {
    auto it = values_.find(key);
    if (it == values_.end() || !it->second.present) return;
    // The entry stays as a tombstone because Flush needs the key to delete the row. Assigning 0
    // releases any text it held.
    it->second.present = false;
    it->second.value = 0;
    --liveCount_;
    MarkChanged(*it);
}

void KeyValueStore::DeleteAll() {
    ClearValues();
    // Must follow ClearValues, which resets this flag. Values set afterwards are queued as usual,
    // and Flush writes them after emptying the table.
    deleteAllPending_ = true;
    ++changeCount_;
}

void KeyValueStore::MarkChanged(Slot& slot) {
    // The flag mirrors membership of dirty_, so a slot is queued once however often it changes.
    // Three new values for one key give one row to write, but raise changeCount_ by three and so
    // restart the idle wait each time.
    if (!slot.second.dirty) {
        slot.second.dirty = true;
        dirty_.push_back(&slot);  // map nodes never move, so the pointer stays good until erased
    }
    ++changeCount_;
}

bool KeyValueStore::Flush() {
    if (!HasUnflushedChanges()) return true;
    // Runs only when the changes have reached their destination: live slots become unmarked,
    // deleted ones leave the map, and the queue is emptied.
    auto settle = [&] {
        for (Slot* slot : dirty_) {
            if (slot->second.present)
                slot->second.dirty = false;
            else
                values_.erase(slot->first);  // the tombstone has done its work
        }
        dirty_.clear();
        deleteAllPending_ = false;
    };
    // A store meant for memory has nowhere to write, so its changes count as done. After a failed
    // open the queue is kept and the caller is told that nothing was saved.
    if (!db_) {
        if (fellBackToMemory_) return false;  // the reason was logged when opening
        settle();
        return true;
    }

    auto fail = [&](const char* step) {
        // Logged before the rollback, which would replace the connection's error text. The queue
        // and the delete-all flag stay as they are, so the next flush sends the same work again.
        Log::Error("KeyValueStore: saving " + std::to_string(dirty_.size()) + " changes to '" + path_ +
                   "' failed (" + step + "): " + ErrorText(db_) + "; will retry");
        if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
        return false;
    };

    // Takes the write lock up front, so a wait for another connection happens here and not halfway
    // through the rows.
    if (!Exec(db_, "BEGIN IMMEDIATE")) return fail("begin");
    // Has to come before the upserts, or it would wipe the values set after DeleteAll. Sharing
    // their transaction means that no reader sees the table empty in between.
    if (deleteAllPending_ && !Exec(db_, "DELETE FROM kv")) return fail("delete all");
    for (Slot* slot : dirty_) {
        const std::string& key = slot->first;
        const Entry& e = slot->second;
        sqlite3_stmt* s = nullptr;
        if (!e.present) {
            if (deleteAllPending_) continue;  // already gone with the rest
            s = erase_;
            // SQLITE_STATIC makes SQLite read the bytes in place instead of copying them. They sit
            // in the map's node, which stays unchanged until the statement has run.
            sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        } else {
            s = upsert_;
            sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (const int32_t* v = std::get_if<int32_t>(&e.value)) {
                sqlite3_bind_int(s, 2, KindInt);
                sqlite3_bind_int(s, 3, *v);
                // A reset keeps the old bindings, so the unused column is set to null explicitly.
                // Otherwise an integer row would carry the text of the row written before it.
                sqlite3_bind_null(s, 4);
            } else {
                const std::string& text = std::get<std::string>(e.value);
                sqlite3_bind_int(s, 2, KindText);
                sqlite3_bind_null(s, 3);
                sqlite3_bind_text(s, 4, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
            }
        }
        int rc = sqlite3_step(s);
        // The statement must be reset before it can be bound for the next slot, and also after a
        // failure, so that a retry can use it.
        sqlite3_reset(s);
        if (rc != SQLITE_DONE) return fail("write");
    }
    if (!Exec(db_, "COMMIT")) return fail("commit");
    // Only after the commit: clearing the queue any earlier would lose the changes if the commit
    // failed.
    settle();
    firstChangeSeenAt_ = -1.0;
    return true;
}

bool KeyValueStore::FlushIfIdle(double nowSeconds, double delaySeconds, double maxWaitSeconds) {
    if (!HasUnflushedChanges()) {
        seenChangeCount_ = changeCount_;
        firstChangeSeenAt_ = -1.0;
        return false;
    }
    // Marks the start of the longest allowed wait. Further changes do not move it; a clock that
    // jumps back restarts it.
    if (firstChangeSeenAt_ < 0 || nowSeconds < firstChangeSeenAt_) firstChangeSeenAt_ = nowSeconds;
    // Each change since the last call restarts the quiet period, which is measured from when this
    // call noticed the change, not from the change itself.
    if (changeCount_ != seenChangeCount_ || nowSeconds < lastChangeSeenAt_) {
        seenChangeCount_ = changeCount_;
        lastChangeSeenAt_ = nowSeconds;
    }
    // With a delay of 1 and a maximum wait of 5, a change every half second never leaves a quiet
    // second, so the flush comes after 5 seconds as overdue. A maximum of 0 turns that limit off.
    const bool quiet = nowSeconds - lastChangeSeenAt_ >= delaySeconds;
    const bool overdue = maxWaitSeconds > 0 && nowSeconds - firstChangeSeenAt_ >= maxWaitSeconds;
    if (!quiet && !overdue) return false;
    if (Flush()) {
        firstChangeSeenAt_ = -1.0;
        return true;
    }
    // Back off instead of retrying every frame.
    lastChangeSeenAt_ = nowSeconds;
    // Both clocks restart, because an expired maximum wait would otherwise make every following
    // call try again.
    firstChangeSeenAt_ = nowSeconds;
    return false;
}

}  // namespace engine
