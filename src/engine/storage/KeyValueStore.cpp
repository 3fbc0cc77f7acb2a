#include "engine/storage/KeyValueStore.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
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

// Why `path` cannot hold a store that is written, as the end of a sentence ("... because it is a
// folder"); "" when it can (or does not exist yet in a folder that can be written).
std::string UnusableReason(const std::string& path) {
    const std::string folder = ParentDir(path);
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) return "it cannot be reached (" + std::string(std::strerror(errno)) + ")";
        if (::access(folder.c_str(), W_OK | X_OK) != 0)
            return "its folder '" + folder + "' cannot be written (" + std::strerror(errno) + ")";
        return {};
    }
    if (S_ISLNK(st.st_mode)) {
        // A link is followed when its target exists; a dangling one would make us create a file
        // wherever it points.
        std::error_code ec;
        const std::string target = fs::read_symlink(path, ec).string();
        if (::stat(path.c_str(), &st) != 0) return "it is a link to '" + target + "', which does not exist";
    }
    if (S_ISDIR(st.st_mode)) return "it is a folder, not a file";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "it is a device, not a file";
    if (S_ISFIFO(st.st_mode)) return "it is a FIFO (named pipe), not a file";
    if (S_ISSOCK(st.st_mode)) return "it is a socket, not a file";
    if (!S_ISREG(st.st_mode)) return "it is not a regular file";
    if (::access(path.c_str(), R_OK | W_OK) != 0)
        return errno == EACCES ? std::string("it has no write permission")
                               : "it cannot be written (" + std::string(std::strerror(errno)) + ")";
    // The journal lives beside the file.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return "its folder '" + folder + "' cannot be written (" + std::strerror(errno) + ")";
    return {};
}

// Codes that say the file could not be read now, not that it is damaged.
bool IsTransientCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM ||
           primary == SQLITE_READONLY || primary == SQLITE_PERM || primary == SQLITE_AUTH ||
           primary == SQLITE_CANTOPEN || primary == SQLITE_FULL;
}

// Copies the store in `src` to a new file `temp`: a consistent copy of its last commit, checked, in a
// plain file with no journal beside it, synced whole. On failure nothing is left under `temp`.
bool CopyStoreTo(sqlite3* src, const std::string& temp, std::string& problem) {
    RemoveWithSiblings(temp);
    sqlite3* dst = nullptr;
    if (sqlite3_open_v2(temp.c_str(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
        SQLITE_OK) {
        // The copy needs no syncs of its own: until it is renamed nothing relies on it, and it is
        // synced once, whole, before that.
        if (!Exec(dst, "PRAGMA synchronous=OFF")) problem = "setting up failed: " + ErrorText(dst);
        // SQLite's online backup, page by page.
        sqlite3_backup* copy = problem.empty() ? sqlite3_backup_init(dst, "main", src, "main") : nullptr;
        if (copy) {
            int rc = sqlite3_backup_step(copy, -1);
            sqlite3_backup_finish(copy);
            if (rc != SQLITE_DONE) problem = "copying failed: " + ErrorText(dst);
        } else if (problem.empty()) {
            problem = "copying failed: " + ErrorText(dst);
        }
        // The copy carries the source's WAL mark; a plain file needs no journal beside it to be read.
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
    if (sqlite3_close(dst) != SQLITE_OK && problem.empty()) problem = "closing failed";
    if (problem.empty() && !SyncPath(temp, false)) problem = "syncing failed";
    if (!problem.empty()) {
        RemoveWithSiblings(temp);
        return false;
    }
    return true;
}

// A row's value, or nullopt with `why` set when the game could not read it.
std::optional<KeyValueStore::Value> DecodeRow(sqlite3_stmt* s, int kindCol, std::string& why) {
    const int64_t kind = sqlite3_column_int64(s, kindCol);
    const int ival = kindCol + 1;
    const int sval = kindCol + 2;
    if (sqlite3_column_type(s, kindCol) != SQLITE_INTEGER || (kind != KindInt && kind != KindText)) {
        why = "a value of unknown kind";
        if (sqlite3_column_type(s, kindCol) == SQLITE_INTEGER) why += " " + std::to_string(kind);
        return std::nullopt;
    }
    if (kind == KindInt) {
        if (sqlite3_column_type(s, ival) != SQLITE_INTEGER) {
            why = "an integer row without an integer";
            return std::nullopt;
        }
        const int64_t v = sqlite3_column_int64(s, ival);
        if (v < INT32_MIN || v > INT32_MAX) {
            why = "the integer " + std::to_string(v) + ", out of the 32-bit range";
            return std::nullopt;
        }
        return KeyValueStore::Value(static_cast<int32_t>(v));
    }
    if (sqlite3_column_type(s, sval) != SQLITE_TEXT) {
        why = "a text row without a text";
        return std::nullopt;
    }
    const unsigned char* text = sqlite3_column_text(s, sval);
    return KeyValueStore::Value(
        std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(s, sval))));
}

// A key for a log line: shortened, control bytes shown as '?'.
std::string LoggedKey(const std::string& key) {
    std::string out = key.size() > 80 ? key.substr(0, 77) + "..." : key;
    for (char& ch : out)
        if (static_cast<unsigned char>(ch) < 0x20) ch = '?';
    return out;
}

bool IsEmptyFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec) && fs::file_size(path, ec) == 0 && !ec;
}

bool HasSiblings(const std::string& path) {
    for (const char* suffix : kSiblingSuffixes)
        if (Exists(path + suffix)) return true;
    return false;
}

constexpr const char* kRestoreTemp = ".restore.tmp";
constexpr size_t kMaxRowLines = 20;  // per load: a badly damaged file must not flood the log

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
    if (db_) {
        Close();
    } else {
        for (auto& [key, entry] : values_)
            if (entry.present) carried.emplace_back(key, std::move(entry.value));
    }
    ClearValues();
    fellBackToMemory_ = false;
    path_.clear();
    if (status_.health != StoreHealth::Ok) SetStatus(StoreHealth::Ok, {});

    bool ok = true;
    if (!path.empty() && path != ":memory:") {
        ok = OpenFile(path);
        fellBackToMemory_ = !ok;
    }
    if (!carried.empty()) {
        Log::Info("KeyValueStore: keeping " + std::to_string(carried.size()) +
                  " values set before the store was opened");
        for (auto& [key, value] : carried) {
            auto [it, inserted] = values_.try_emplace(key);
            if (inserted || !it->second.present) ++liveCount_;
            it->second.value = std::move(value);
            it->second.present = true;
            MarkChanged(*it);  // equal to the file's or not, it was never written from here
        }
    }
    return ok;
}

void KeyValueStore::SetStatus(StoreHealth health, std::string reason) {
    status_.health = health;
    status_.reason = std::move(reason);
    ++statusVersion_;
}

bool KeyValueStore::OpenFile(const std::string& path) {
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);  // a failure shows up below

    FinishInterruptedRestore(path);
    auto notSaved = [&](const std::string& why, bool readFile) {
        // Still show the player what was saved, from the file itself or else from the newest backup.
        std::string from;
        if (readFile && LoadReadOnly(path)) from = "its values were read";
        if (from.empty()) {
            ClearValues();
            std::string backup = LoadNewestBackupReadOnly(path);
            if (!backup.empty()) from = "the values of backup '" + backup + "' were read";
        }
        Log::Error("KeyValueStore: cannot save to '" + path + "': " + why + "; " +
                   (from.empty() ? "" : from + ", but ") +
                   "changes are kept in memory only and will not be saved");
        SetStatus(StoreHealth::NotSaved, path + " cannot be written, because " + why + ".");
        return false;
    };
    if (std::string why = UnusableReason(path); !why.empty()) {
        struct stat st {};
        const bool regular = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
        return notSaved(why, regular);
    }
    // The save is damaged, missing or empty: the newest good backup takes its place. False when the
    // store must run in memory instead (the reason is logged).
    auto restore = [&](const std::string& problem) {
        std::string note;
        RestoreResult result = RestoreFromBackups(path, note);
        if (result == RestoreResult::Failed) return notSaved("restoring it failed (" + note + ")", false);
        Log::Error("KeyValueStore: '" + path + "' " + problem + "; " + note);
        if (result == RestoreResult::Restored)
            SetStatus(StoreHealth::Restored,
                      "The save " + path +
                          " was damaged, missing or empty; the newest good backup took its place.");
        else
            SetStatus(StoreHealth::StartedFresh, "The save " + path + " " + problem +
                                                     " and no backup could be read; a new game starts (" +
                                                     note + ").");
        return true;
    };
    const bool wasMissing = !Exists(path);
    const bool wasEmpty = IsEmptyFile(path);

    for (int attempt = 0; attempt < 2; ++attempt) {
        int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            std::string why = ErrorText(db_);
            CloseDb();
            return notSaved("it cannot be opened (" + why + ")", false);
        }
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        // Until the file is known to be good, closing must not fold its journal into it: a file that is
        // moved aside keeps exactly the bytes it had.
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

        Loaded loaded = LoadValues(db_, /*quiet=*/false);
        std::string problem;
        if (!loaded.ok) {
            CloseDb();
            ClearValues();
            const int primary = loaded.code & 0xff;
            if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
                return notSaved("another program (another copy of the game?) is using it", false);
            if (attempt > 0 || IsTransientCode(loaded.code))
                return notSaved("it cannot be read (" + loaded.problem + ")", false);
            problem = "is not a valid store (" + loaded.problem + ")";
        } else if (loaded.fresh && attempt == 0 && !BackupFiles(path).empty()) {
            // A missing or emptied save while backups lie beside it is lost progress, not a new game.
            CloseDb();
            ClearValues();
            problem = wasMissing ? "is missing" : wasEmpty ? "is empty" : "holds no saved values";
        }
        if (!problem.empty()) {
            if (!restore(problem)) return false;
            continue;
        }
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        if (!PrepareForWriting()) {
            std::string why = ErrorText(db_);
            const int primary = sqlite3_extended_errcode(db_) & 0xff;
            // A file we may write that SQLite will not write (a damaged header can make it read-only,
            // with "not an error" for a reason) is damaged; a busy, full or failing disk is not.
            const bool damaged = primary != SQLITE_BUSY && primary != SQLITE_LOCKED &&
                                 primary != SQLITE_FULL && primary != SQLITE_NOMEM &&
                                 primary != SQLITE_IOERR && primary != SQLITE_CANTOPEN;
            if (damaged && attempt == 0) {
                CloseDb();
                ClearValues();
                if (!restore("cannot be written (" + why + ")")) return false;
                continue;
            }
            CloseDb();  // the values already read stay in memory
            Log::Error("KeyValueStore: cannot write '" + path + "': " + why +
                       "; changes are kept in memory only and will not be saved");
            SetStatus(StoreHealth::NotSaved, path + " cannot be written, because " + why + ".");
            return false;
        }
        path_ = path;
        RemoveStaleBackupTemps(path);
        if (!loaded.unreadable.empty()) RecoverUnreadable(path, loaded.unreadable);
        return true;
    }
    return false;
}

KeyValueStore::Loaded KeyValueStore::LoadValues(sqlite3* db, bool quiet) {
    ClearValues();
    Loaded out;
    int rc = SQLITE_OK;
    auto fail = [&](const std::string& what) {
        out.problem = what + ": " + ErrorText(db);
        out.code = rc != SQLITE_OK ? rc : sqlite3_extended_errcode(db);
        // SQLite does not always say "corrupt" for a damaged header (its message can be "not an
        // error"): whatever is not a passing condition counts as damage.
        out.corrupt = !IsTransientCode(out.code);
        return out;
    };

    int64_t appId = 0;
    int64_t version = 0;
    int64_t tables = 0;
    if (!ReadIntPragma(db, "PRAGMA application_id", appId, rc)) return fail("reading the header failed");
    if (!ReadIntPragma(db, "PRAGMA user_version", version, rc)) return fail("reading the header failed");
    if (!ReadIntPragma(db, "SELECT count(*) FROM sqlite_master", tables, rc))
        return fail("reading the schema failed");

    // A brand-new (or zero-length) file: nothing to check, the schema is created next.
    if (appId == 0 && tables == 0 && version == 0) {
        out.ok = out.fresh = true;
        return out;
    }

    out.corrupt = true;
    out.code = SQLITE_CORRUPT;
    if (appId != kApplicationId) {
        out.problem = "not a key-value store (application id " + std::to_string(appId) + ")";
        return out;
    }
    if (version != kSchemaVersion) {
        out.problem = "unknown store version " + std::to_string(version);
        return out;
    }
    const std::string verdict = IntegrityVerdict(db, rc);
    if (verdict.empty()) return fail("integrity check failed");
    if (verdict != "ok") {
        out.problem = "integrity check failed: " + verdict;
        return out;
    }

    Statement select(db, "SELECT key, kind, ival, sval FROM kv");
    if (!select.Ok()) {
        out.problem = "unexpected schema: " + ErrorText(db);
        return out;
    }
    size_t keyless = 0;
    while ((rc = sqlite3_step(select.Get())) == SQLITE_ROW) {
        sqlite3_stmt* s = select.Get();
        if (sqlite3_column_type(s, 0) != SQLITE_TEXT) {
            ++keyless;
            continue;
        }
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                        static_cast<size_t>(sqlite3_column_bytes(s, 0)));
        std::string why;
        std::optional<Value> value = DecodeRow(s, 1, why);
        if (!value) {
            if (!quiet && out.unreadable.size() < kMaxRowLines)
                Log::Error("KeyValueStore: key '" + LoggedKey(key) + "' holds " + why + "; it is not read");
            out.unreadable.push_back(std::move(key));
            continue;
        }
        auto [it, inserted] = values_.try_emplace(std::move(key));
        it->second.value = std::move(*value);
        if (inserted) ++liveCount_;
    }
    if (rc != SQLITE_DONE) {
        ClearValues();
        out.unreadable.clear();
        return fail("reading the values failed");
    }
    const size_t skipped = keyless + out.unreadable.size();
    if (!quiet && skipped > kMaxRowLines)
        Log::Error("KeyValueStore: " + std::to_string(skipped) + " rows in all could not be read");
    else if (!quiet && keyless > 0)
        Log::Error("KeyValueStore: ignored " + std::to_string(keyless) + " rows without a text key");
    out.corrupt = false;
    out.code = SQLITE_OK;
    out.ok = true;
    // Rows without a key cannot be recovered by key, but a backup is only good when every row reads.
    if (keyless > 0) out.unreadable.emplace_back();
    return out;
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
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return false;
    }
    Loaded loaded = LoadValues(db, /*quiet=*/false);
    sqlite3_close_v2(db);
    if (!loaded.ok || loaded.fresh) ClearValues();
    return loaded.ok && !loaded.fresh;
}

std::string KeyValueStore::LoadNewestBackupReadOnly(const std::string& path) {
    for (const std::string& backup : BackupFiles(path)) {
        sqlite3* db = nullptr;
        bool good = false;
        if (sqlite3_open_v2(backup.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            Loaded loaded = LoadValues(db, /*quiet=*/true);
            good = loaded.ok && !loaded.fresh && loaded.unreadable.empty();
        }
        sqlite3_close_v2(db);
        if (good) return backup;
        ClearValues();
    }
    return {};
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

bool KeyValueStore::KeepAside(const std::string& path, bool leavePath, std::string& target,
                              std::string& error) {
    target.clear();
    const bool hasFile = Exists(path) && !IsEmptyFile(path);
    if (!hasFile && !HasSiblings(path)) return true;  // nothing worth keeping
    const std::string base = path + ".corrupt-" + std::to_string(WallClock::NowSeconds());
    target = base;
    for (int n = 1; Exists(target) || HasSiblings(target); ++n) target = base + "-" + std::to_string(n);

    std::error_code ec;
    if (hasFile) {
        // A second name keeps the file where it is until its replacement is renamed over it.
        bool linked = leavePath && ::link(path.c_str(), target.c_str()) == 0;
        if (!linked) fs::rename(path, target, ec);
        if (ec) {
            error = "could not move '" + path + "' to '" + target + "': " + ec.message();
            return false;
        }
    }
    // The journal goes with it: left beside the replacement it would be replayed into it.
    for (const char* suffix : kSiblingSuffixes) {
        if (!Exists(path + suffix)) continue;
        fs::rename(path + suffix, target + suffix, ec);
        if (ec) {
            error = "could not move '" + path + suffix + "' to '" + target + suffix + "': " + ec.message();
            return false;
        }
    }
    SyncPath(ParentDir(path), true);
    return true;
}

KeyValueStore::RestoreResult KeyValueStore::RestoreFromBackups(const std::string& path, std::string& note) {
    // The newest backup whose rows all read; else the newest that reads at all.
    std::string chosen;
    std::string partial;
    int damaged = 0;
    for (const std::string& backup : BackupFiles(path)) {
        sqlite3* db = nullptr;
        Loaded loaded;
        if (sqlite3_open_v2(backup.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
            loaded = LoadValues(db, /*quiet=*/true);
        sqlite3_close_v2(db);
        ClearValues();
        if (loaded.ok && !loaded.fresh && loaded.unreadable.empty()) {
            chosen = backup;
            break;
        }
        if (loaded.ok && !loaded.fresh && partial.empty()) partial = backup;
        ++damaged;
    }
    if (chosen.empty()) chosen = partial;
    std::string error;
    std::string aside;
    if (chosen.empty()) {
        if (!KeepAside(path, /*leavePath=*/false, aside, error)) {
            note = error;
            return RestoreResult::Failed;
        }
        note = aside.empty() ? "" : "moved it to '" + aside + "' and ";
        note += damaged > 0 ? "started a fresh store: none of its " + std::to_string(damaged) +
                                  " backups passed its check"
                            : "started a fresh store";
        return RestoreResult::NoGoodBackup;
    }

    // 1. A complete, synced copy under a temp name: a start that finds it finishes the restore.
    const std::string temp = path + kRestoreTemp;
    sqlite3* src = nullptr;
    bool copied = false;
    if (sqlite3_open_v2(chosen.c_str(), &src, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        copied = CopyStoreTo(src, temp, error);
    else
        error = "cannot open it: " + ErrorText(src);
    sqlite3_close_v2(src);
    if (!copied) {
        note = "copying backup '" + chosen + "' failed: " + error;
        return RestoreResult::Failed;
    }
    SyncPath(ParentDir(path), true);
    // 2. The damaged file gains a second name; its journal moves there.
    if (!KeepAside(path, /*leavePath=*/true, aside, error)) {
        RemoveWithSiblings(temp);
        note = error;
        return RestoreResult::Failed;
    }
    // 3. The copy replaces it in one step.
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) {
        note = "renaming '" + temp + "' to '" + path + "' failed: " + ec.message();
        return RestoreResult::Failed;  // the temp stays: the next start finishes the restore
    }
    SyncPath(ParentDir(path), true);
    note = (aside.empty() ? "" : "kept it as '" + aside + "' and ") + "restored the newest good backup '" +
           chosen + "'";
    if (damaged > 0) note += " (" + std::to_string(damaged) + " newer backups failed their check)";
    return RestoreResult::Restored;
}

void KeyValueStore::FinishInterruptedRestore(const std::string& path) {
    const std::string temp = path + kRestoreTemp;
    if (!Exists(temp)) return;
    // Nothing goes in over a folder or through a link; the copy waits until the save can be written.
    if (!UnusableReason(path).empty()) return;
    // The copy is complete only when it was closed (no journal of its own) and passes the check.
    bool complete = !HasSiblings(temp);
    if (complete) {
        sqlite3* db = nullptr;
        Loaded loaded;
        if (sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
            loaded = LoadValues(db, /*quiet=*/true);
        sqlite3_close_v2(db);
        ClearValues();
        complete = loaded.ok && !loaded.fresh;
    }
    if (!complete) {
        RemoveWithSiblings(temp);
        Log::Info("KeyValueStore: removed the unfinished restore copy '" + temp + "'");
        return;
    }
    std::string aside;
    std::string error;
    std::error_code ec;
    if (KeepAside(path, /*leavePath=*/true, aside, error)) fs::rename(temp, path, ec);
    if (!error.empty() || ec) {
        Log::Error("KeyValueStore: could not finish the restore of '" + path +
                   "': " + (error.empty() ? ec.message() : error));
        return;
    }
    SyncPath(ParentDir(path), true);
    Log::Error("KeyValueStore: finished the restore of '" + path + "' that was interrupted" +
               (aside.empty() ? "" : "; the file it replaced is kept as '" + aside + "'"));
    SetStatus(StoreHealth::Restored,
              "The save " + path + " was damaged, missing or empty; the newest good backup took its place.");
}

void KeyValueStore::RecoverUnreadable(const std::string& path, const std::vector<std::string>& keys) {
    std::vector<std::string> missing;
    for (const std::string& key : keys)
        if (!key.empty()) missing.push_back(key);
    size_t recovered = 0;
    for (const std::string& backup : BackupFiles(path)) {
        if (missing.empty()) break;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(backup.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close_v2(db);
            continue;
        }
        int rc = SQLITE_OK;
        if (IntegrityVerdict(db, rc) == "ok") {
            Statement find(db, "SELECT kind, ival, sval FROM kv WHERE key = ?1");
            for (auto it = missing.begin(); find.Ok() && it != missing.end();) {
                sqlite3_bind_text(find.Get(), 1, it->data(), static_cast<int>(it->size()), SQLITE_STATIC);
                std::optional<Value> value;
                std::string why;
                if (sqlite3_step(find.Get()) == SQLITE_ROW) value = DecodeRow(find.Get(), 0, why);
                sqlite3_reset(find.Get());
                if (!value) {
                    ++it;
                    continue;
                }
                if (recovered < kMaxRowLines)
                    Log::Error("KeyValueStore: key '" + LoggedKey(*it) + "' is read from backup '" + backup +
                               "' instead");
                auto [slot, inserted] = values_.try_emplace(*it);
                slot->second.value = std::move(*value);
                slot->second.present = true;
                if (inserted) ++liveCount_;
                MarkChanged(*slot);  // the next flush mends the row
                ++recovered;
                it = missing.erase(it);
            }
        }
        sqlite3_close_v2(db);
    }
    if (!missing.empty())
        Log::Error("KeyValueStore: " + std::to_string(missing.size()) +
                   " unreadable keys are in no backup either; their rows are left as they are");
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
    if (fellBackToMemory_) return false;  // there is no file to back up, and nothing must replace one
    if (!db_ || backupsKept_ <= 0) return true;
    if (!Flush()) return false;
    std::vector<std::string> existing = BackupFiles(path_);
    if (!evenIfUnchanged && changeCount_ == backedUpChangeCount_ && !existing.empty()) return true;

    RemoveStaleBackupTemps(path_);
    uint64_t next = 1;
    if (!existing.empty()) {
        const std::string base = fs::path(path_).filename().string();
        next = BackupNumber(base, fs::path(existing.front()).filename().string(), false) + 1;
    }
    const std::string target = path_ + kBackupInfix + std::to_string(next);
    const std::string temp = target + kTempSuffix;

    std::string problem;
    std::error_code ec;
    if (CopyStoreTo(db_, temp, problem)) {
        fs::rename(temp, target, ec);
        if (ec) problem = "renaming failed: " + ec.message();
    }
    if (!problem.empty()) {
        RemoveWithSiblings(temp);
        Log::Error("KeyValueStore: backup '" + target + "' not written (" + problem + ")");
        return false;
    }
    SyncPath(ParentDir(path_), true);
    backedUpChangeCount_ = changeCount_;

    existing.insert(existing.begin(), target);
    RollBackups(existing);
    Log::Info("KeyValueStore: backup written to '" + target + "'");
    return true;
}

void KeyValueStore::RollBackups(std::vector<std::string>& existing) {
    if (existing.size() <= static_cast<size_t>(backupsKept_)) return;
    // Rows that read in a backup, or -1 when it fails its check.
    auto rows = [](const std::string& file) -> int64_t {
        sqlite3* db = nullptr;
        int64_t count = -1;
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            int rc = SQLITE_OK;
            if (IntegrityVerdict(db, rc) == "ok" && !ReadIntPragma(db, "SELECT count(*) FROM kv", count, rc))
                count = -1;
        }
        sqlite3_close_v2(db);
        return count;
    };
    // The newest backup is the store as flushed just now.
    int64_t most = static_cast<int64_t>(liveCount_);
    bool keptOne = false;
    for (size_t i = 0; i < existing.size(); ++i) {
        if (i < static_cast<size_t>(backupsKept_)) {
            if (i > 0) most = std::max(most, rows(existing[i]));
            continue;
        }
        // More values than anything newer: progress a fresh or reset game has not reached again.
        if (!keptOne) {
            const int64_t n = rows(existing[i]);
            if (n > most) {
                keptOne = true;
                Log::Info("KeyValueStore: keeping backup '" + existing[i] + "' (" + std::to_string(n) +
                          " values, more than any newer one)");
                continue;
            }
        }
        RemoveWithSiblings(existing[i]);
    }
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
    if (!db_) {
        if (fellBackToMemory_) return false;  // the reason was logged when opening
        settle();
        return true;
    }

    auto fail = [&](const char* step) {
        Log::Error("KeyValueStore: saving " + std::to_string(dirty_.size()) + " changes to '" + path_ +
                   "' failed (" + step + "): " + ErrorText(db_) + "; will retry");
        const std::string why = ErrorText(db_);
        if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
        if (status_.health != StoreHealth::NotSaved)
            SetStatus(StoreHealth::NotSaved,
                      "Writing " + path_ + " failed (" + why + "); the game tries again.");
        return false;
    };

    if (!Exec(db_, "BEGIN IMMEDIATE")) return fail("begin");
    if (deleteAllPending_ && !Exec(db_, "DELETE FROM kv")) return fail("delete all");
    for (Slot* slot : dirty_) {
        const std::string& key = slot->first;
        const Entry& e = slot->second;
        sqlite3_stmt* s = nullptr;
        if (!e.present) {
            if (deleteAllPending_) continue;  // already gone with the rest
            s = erase_;
            sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        } else {
            s = upsert_;
            sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (const int32_t* v = std::get_if<int32_t>(&e.value)) {
                sqlite3_bind_int(s, 2, KindInt);
                sqlite3_bind_int(s, 3, *v);
                sqlite3_bind_null(s, 4);
            } else {
                const std::string& text = std::get<std::string>(e.value);
                sqlite3_bind_int(s, 2, KindText);
                sqlite3_bind_null(s, 3);
                sqlite3_bind_text(s, 4, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
            }
        }
        int rc = sqlite3_step(s);
        sqlite3_reset(s);
        if (rc != SQLITE_DONE) return fail("write");
    }
    if (!Exec(db_, "COMMIT")) return fail("commit");
    settle();
    if (status_.health == StoreHealth::NotSaved) SetStatus(StoreHealth::Ok, {});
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
