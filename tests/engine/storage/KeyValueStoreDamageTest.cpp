// A save damaged, replaced or made unwritable while good backups lie beside it: it comes back from the
// newest good one, or, when it cannot be written, the store says why and leaves every file as it was.

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/WallClock.h"
#include "engine/storage/FullDiskVfs.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/StoreTestSupport.h"

namespace {

namespace fs = std::filesystem;
using engine::KeyValueStore;
using engine::StoreHealth;
using storetest::FileContents;
using storetest::FolderFiles;
using storetest::ReadBytes;
using storetest::WriteBytes;

constexpr int kKeys = 300;

class KeyValueStoreDamageTest : public ::testing::Test {
public:
    void SetUp() override {
        engine::WallClock::SetSource([] { return 1700000000.0; });
    }
    void TearDown() override { engine::WallClock::SetSource({}); }

    // Backups of generations 2, 3 and 4 (kKeys texts and "gen"); the save itself at generation 5.
    void MakeSaveWithBackups() {
        for (auto& name : dir.Names()) fs::remove_all(dir.Path() / name);
        {
            KeyValueStore writer;
            writer.SetBackups(3, 300.0);
            ASSERT_TRUE(writer.Open(path));
            for (int gen = 1; gen <= 4; ++gen) {
                for (int i = 0; i < kKeys; ++i)
                    writer.SetString("k" + std::to_string(i), std::string(40, 'a' + gen));
                writer.SetInt("gen", gen);
                if (gen < 4) {
                    ASSERT_TRUE(writer.Backup());
                }
            }
        }  // closing writes the backup of generation 4
        KeyValueStore plain;
        ASSERT_TRUE(plain.Open(path));
        plain.SetInt("gen", 5);
        plain.Close();
        ASSERT_EQ(KeyValueStore::BackupFiles(path).size(), 3u);
        ASSERT_FALSE(fs::exists(path + "-wal"));
        saveBytes = ReadBytes(path);
        backups = BackupBytes();
        errors.Clear();
    }

    std::map<std::string, std::string> BackupBytes() const {
        std::map<std::string, std::string> out;
        for (auto& file : KeyValueStore::BackupFiles(path)) out[file] = ReadBytes(file);
        return out;
    }

    storetest::ScratchDir dir;
    storetest::ErrorCapture errors;
    std::string path = dir.File("save.db");
    std::string saveBytes;
    std::map<std::string, std::string> backups;
};

std::string Flipped(std::string bytes, size_t from, size_t count) {
    for (size_t i = from; i < from + count && i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(bytes[i] ^ 0xff);
    return bytes;
}

TEST_F(KeyValueStoreDamageTest, DamagedMissingOrEmptySavesComeBackFromTheNewestGoodBackup) {
    struct Case {
        const char* name;
        std::function<void(KeyValueStoreDamageTest&)> damage;
        bool keptAside;  // the damaged bytes are kept under a ".corrupt-" name
    };
    const std::vector<Case> cases = {
        {"missing", [](auto& t) { fs::remove(t.path); }, false},
        {"empty", [](auto& t) { WriteBytes(t.path, ""); }, false},
        {"one byte", [](auto& t) { WriteBytes(t.path, "S"); }, true},
        {"header only", [](auto& t) { WriteBytes(t.path, t.saveBytes.substr(0, 100)); }, true},
        {"page flips", [](auto& t) { WriteBytes(t.path, Flipped(t.saveBytes, 4096, 8)); }, true},
        {"every page flipped",
         [](auto& t) {
             std::string bytes = t.saveBytes;
             for (size_t page = 4096; page < bytes.size(); page += 4096) bytes = Flipped(bytes, page + 8, 16);
             WriteBytes(t.path, bytes);
         },
         true},
        {"foreign SQLite file",
         [](auto& t) { WriteBytes(t.path, storetest::ForeignDatabaseBytes(t.dir.File("foreign.db"))); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeSaveWithBackups();
        c.damage(*this);
        const std::string damaged = fs::exists(path) ? ReadBytes(path) : "";

        KeyValueStore store;
        store.SetBackups(3, 300.0);
        ASSERT_TRUE(store.Open(path));
        EXPECT_EQ(store.GetInt("gen"), 4);
        EXPECT_EQ(store.GetString("k0"), std::string(40, 'e'));
        EXPECT_EQ(store.Count(), kKeys + 1u);
        EXPECT_EQ(store.Status().health, StoreHealth::Restored);
        EXPECT_FALSE(store.Status().reason.empty());
        ASSERT_EQ(errors.Lines().size(), 1u);
        EXPECT_NE(errors.Lines()[0].find(path + ".backup-4"), std::string::npos) << errors.Lines()[0];
        EXPECT_EQ(BackupBytes(), backups);  // restoring reads the backups, never changes them
        EXPECT_EQ(ReadBytes(path + ".corrupt-1700000000"), c.keptAside ? damaged : "");
        EXPECT_FALSE(fs::exists(path + ".restore.tmp"));

        // The restored save is a working store, and the next start is an ordinary one.
        store.SetInt("after", 1);
        store.Close();
        errors.Clear();
        ASSERT_TRUE(store.Open(path));
        EXPECT_EQ(store.GetInt("after"), 1);
        EXPECT_EQ(store.Status().health, StoreHealth::Ok);
        EXPECT_TRUE(errors.Lines().empty());
        store.Close();
    }
}

// Whatever single bit of the header flips, the store opens with either the save's own values or the
// newest backup's: never a fresh game, never memory only.
TEST_F(KeyValueStoreDamageTest, AFlippedHeaderBitNeverLosesProgress) {
    MakeSaveWithBackups();
    const std::string good = saveBytes;
    int restored = 0;
    for (size_t offset = 0; offset < 100; ++offset) {
        SCOPED_TRACE("byte " + std::to_string(offset));
        for (auto& name : dir.Names())
            if (name.find("corrupt") != std::string::npos || name.find("save.db-") == 0)
                fs::remove(dir.Path() / name);
        std::string bytes = good;
        bytes[offset] = static_cast<char>(bytes[offset] ^ (1 << (offset % 8)));
        WriteBytes(path, bytes);

        KeyValueStore store;
        store.SetBackups(3, 300.0);
        ASSERT_TRUE(store.Open(path));
        auto gen = store.GetInt("gen");
        ASSERT_TRUE(gen == 5 || gen == 4) << (gen ? *gen : -1);
        EXPECT_EQ(store.Count(), kKeys + 1u);
        if (gen == 4) {
            ++restored;
            EXPECT_EQ(store.Status().health, StoreHealth::Restored);
        }
        store.CloseWithoutSaving();
        EXPECT_EQ(BackupBytes(), backups);
    }
    EXPECT_GT(restored, 10);
}

// A save that cannot be written: the player still sees the newest backup's progress, the store says
// plainly why nothing is saved, and no file is created, replaced, rotated or removed.
TEST_F(KeyValueStoreDamageTest, AnUnwritableSaveIsReportedAndEveryFileIsLeftAsItWas) {
    struct Case {
        const char* name;
        std::function<void(KeyValueStoreDamageTest&)> make;
        const char* why;
    };
    const std::vector<Case> cases = {
        {"folder",
         [](auto& t) {
             fs::create_directory(t.path);
             WriteBytes(t.path + "/inside", "x");
         },
         "folder"},
        {"dangling symlink", [](auto& t) { fs::create_symlink(t.dir.File("gone/save.db"), t.path); },
         "does not exist"},
        {"dangling symlink in a folder that exists",
         [](auto& t) { fs::create_symlink(t.dir.File("elsewhere.db"), t.path); }, "does not exist"},
        {"/dev/null", [](auto& t) { fs::create_symlink("/dev/null", t.path); }, "device"},
        {"FIFO", [](auto& t) { ASSERT_EQ(mkfifo(t.path.c_str(), 0600), 0); }, "FIFO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeSaveWithBackups();
        fs::remove(path);
        c.make(*this);
        const auto before = FolderFiles(dir.Path());

        KeyValueStore store;
        store.SetBackups(3, 0.0);
        EXPECT_FALSE(store.Open(path));
        EXPECT_FALSE(store.IsOpen());
        EXPECT_EQ(store.Status().health, StoreHealth::NotSaved);
        EXPECT_NE(store.Status().reason.find(c.why), std::string::npos) << store.Status().reason;
        EXPECT_NE(store.Status().reason.find(path), std::string::npos) << store.Status().reason;
        EXPECT_TRUE(errors.Any(c.why));
        EXPECT_EQ(store.GetInt("gen"), 4);  // the newest backup, read
        store.SetInt("gen", 6);
        EXPECT_FALSE(store.Flush());
        EXPECT_FALSE(store.Backup(true));
        EXPECT_FALSE(store.BackupIfDue(1e9));
        store.Close();

        EXPECT_EQ(FolderFiles(dir.Path()), before);
        EXPECT_FALSE(fs::exists(dir.File("elsewhere.db")));
        EXPECT_FALSE(fs::exists(dir.File("gone")));
        std::error_code ec;
        fs::remove_all(path, ec);
    }
}

// A start finds the copy a killed restore left: a whole one is finished (the save it replaces kept aside),
// a partial one is dropped, and neither goes in over a save that cannot be written.
TEST_F(KeyValueStoreDamageTest, AHalfDoneRestoreIsFinishedOrDroppedByTheNextStart) {
    MakeSaveWithBackups();
    const std::string temp = path + ".restore.tmp";
    const std::string whole = backups.at(path + ".backup-3");

    // Whole copy, save a folder for now: both wait.
    fs::remove(path);
    fs::create_directory(path);
    WriteBytes(temp, whole);
    {
        KeyValueStore store;
        EXPECT_FALSE(store.Open(path));
        EXPECT_EQ(ReadBytes(temp), whole);
        EXPECT_TRUE(fs::is_directory(path));
    }
    fs::remove(path);
    WriteBytes(path, saveBytes);
    errors.Clear();
    {
        KeyValueStore store;
        ASSERT_TRUE(store.Open(path));
        EXPECT_EQ(store.GetInt("gen"), 3);
        EXPECT_EQ(store.Status().health, StoreHealth::Restored);
        EXPECT_TRUE(errors.Any("finished the restore"));
        EXPECT_EQ(ReadBytes(path + ".corrupt-1700000000"), saveBytes);
    }
    EXPECT_FALSE(fs::exists(temp));

    // A partial copy is dropped and the save is used as it is.
    MakeSaveWithBackups();
    WriteBytes(temp, whole.substr(0, whole.size() / 2));
    KeyValueStore store;
    ASSERT_TRUE(store.Open(path));
    EXPECT_EQ(store.GetInt("gen"), 5);
    EXPECT_EQ(store.Status().health, StoreHealth::Ok);
    EXPECT_FALSE(fs::exists(temp));
}

// Root ignores file permissions, so the check runs in a child that gives up root first.
TEST_F(KeyValueStoreDamageTest, ASaveWithoutWritePermissionIsReadButNeverReplaced) {
    if (geteuid() != 0)
        GTEST_SKIP() << "runs as root only (giving up root in a child); KeyValueStoreTest covers other users";
    MakeSaveWithBackups();
    const auto before = FolderFiles(dir.Path());
    fs::permissions(dir.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    for (auto& [name, bytes] : before)
        fs::permissions(dir.Path() / name,
                        fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);

    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(10);
        KeyValueStore store;
        store.SetBackups(3, 0.0);
        if (store.Open(path)) _exit(11);
        if (store.Status().health != StoreHealth::NotSaved) _exit(12);
        if (store.Status().reason.find("permission") == std::string::npos) _exit(13);
        if (store.GetInt("gen") != 5) _exit(14);  // the file itself is read
        store.SetInt("gen", 6);
        if (store.Flush()) _exit(15);
        store.Close();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's failed check (see the exit codes in the test)";
    EXPECT_EQ(FolderFiles(dir.Path()), before);
}

TEST_F(KeyValueStoreDamageTest, AFullDiskKeepsChangesPendingAndNeverTouchesTheBackups) {
    MakeSaveWithBackups();
    storetest::FullDiskVfs disk;

    // A flush on a full disk fails, says so, and succeeds once there is room again.
    KeyValueStore store;
    store.SetBackups(3, 0.0);
    ASSERT_TRUE(store.Open(path));
    store.SetInt("gen", 6);
    disk.SetFull(true);
    EXPECT_FALSE(store.Flush());
    EXPECT_GT(disk.FailedWrites(), 0);
    EXPECT_TRUE(store.HasUnflushedChanges());
    EXPECT_EQ(store.Status().health, StoreHealth::NotSaved);
    EXPECT_NE(store.Status().reason.find("full"), std::string::npos) << store.Status().reason;
    EXPECT_FALSE(store.Backup(true));
    EXPECT_EQ(BackupBytes(), backups);
    disk.SetFull(false);
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(store.Status().health, StoreHealth::Ok);
    store.CloseWithoutSaving();
    EXPECT_EQ(FileContents(path).at("gen"), "i:6");
    for (auto& name : dir.Names()) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;

    // A restore on a full disk leaves the damaged save where it is; with room it goes through.
    MakeSaveWithBackups();
    const std::string damaged = Flipped(saveBytes, 4096, 8);
    WriteBytes(path, damaged);
    disk.SetFull(true);
    KeyValueStore second;
    second.SetBackups(3, 0.0);
    EXPECT_FALSE(second.Open(path));
    EXPECT_EQ(second.Status().health, StoreHealth::NotSaved);
    EXPECT_EQ(second.GetInt("gen"), 4);  // the backup's progress is still shown
    second.Close();
    EXPECT_EQ(ReadBytes(path), damaged);
    EXPECT_EQ(BackupBytes(), backups);
    for (auto& name : dir.Names()) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    disk.SetFull(false);
    ASSERT_TRUE(second.Open(path));
    EXPECT_EQ(second.GetInt("gen"), 4);
    EXPECT_EQ(second.Status().health, StoreHealth::Restored);
}

// Rows the game cannot read make a backup unusable for a restore, and a save's unreadable rows take
// their values from the newest backup that holds them.
TEST_F(KeyValueStoreDamageTest, RowsThatDoNotReadAreNeverTakenForProgress) {
    auto spoil = [](const std::string& file, const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    };
    // The newest backup has unreadable rows: the older, intact one is restored.
    MakeSaveWithBackups();
    spoil(path + ".backup-4", "UPDATE kv SET kind = 7 WHERE key <> 'gen'");
    WriteBytes(path, "damaged");
    {
        KeyValueStore store;
        ASSERT_TRUE(store.Open(path));
        EXPECT_EQ(store.GetInt("gen"), 3);
        EXPECT_EQ(store.Count(), kKeys + 1u);
        EXPECT_NE(errors.Lines().at(0).find(path + ".backup-3"), std::string::npos) << errors.Lines()[0];
    }

    // The save's own unreadable rows: each named in the log, its value from a backup, the row mended.
    MakeSaveWithBackups();
    spoil(path,
          "UPDATE kv SET kind = 7 WHERE key = 'k1';"
          "UPDATE kv SET ival = 99999999999 WHERE key = 'gen';"
          "UPDATE kv SET kind = 0 WHERE key = 'k2';"
          "INSERT INTO kv VALUES('only here', 9, 1, NULL);");
    KeyValueStore store;
    ASSERT_TRUE(store.Open(path));
    EXPECT_EQ(store.GetString("k0"), std::string(40, 'e'));  // the save's own readable values stay
    EXPECT_EQ(store.GetString("k1"), std::string(40, 'e'));
    EXPECT_EQ(store.GetString("k2"), std::string(40, 'e'));
    EXPECT_EQ(store.GetInt("gen"), 4);
    EXPECT_FALSE(store.HasKey("only here"));
    for (const char* key : {"'k1'", "'k2'", "'gen'", "'only here'"}) EXPECT_TRUE(errors.Any(key)) << key;
    EXPECT_TRUE(errors.Any("99999999999"));
    EXPECT_TRUE(errors.Any("unknown kind 7"));
    store.Close();
    auto contents = FileContents(path);
    EXPECT_EQ(contents.at("k1"), "s:" + std::string(40, 'e'));
    EXPECT_EQ(contents.at("gen"), "i:4");
}

// A fresh or reset game writes backups of little progress; the last backup of real progress stays
// until a backup with as many values takes its place.
TEST_F(KeyValueStoreDamageTest, AFreshGameNeverRollsTheLastBackupOfProgressOut) {
    MakeSaveWithBackups();
    KeyValueStore store;
    store.SetBackups(3, 0.0);
    ASSERT_TRUE(store.Open(path));
    store.DeleteAll();
    for (int round = 0; round < 5; ++round) {
        store.SetInt("fresh", round);
        ASSERT_TRUE(store.Backup());
    }
    auto files = KeyValueStore::BackupFiles(path);
    ASSERT_EQ(files.size(), 4u);
    EXPECT_EQ(files.back(), path + ".backup-4");
    EXPECT_EQ(ReadBytes(files.back()), backups.at(path + ".backup-4"));

    // Once the new game holds as much, the old backup rolls out as usual.
    for (int i = 0; i <= kKeys; ++i) store.SetInt("n" + std::to_string(i), i);
    for (int round = 0; round < 3; ++round) {
        store.SetInt("fresh", 10 + round);
        ASSERT_TRUE(store.Backup());
    }
    files = KeyValueStore::BackupFiles(path);
    ASSERT_EQ(files.size(), 3u);
    EXPECT_FALSE(fs::exists(path + ".backup-4"));
}

}  // namespace
