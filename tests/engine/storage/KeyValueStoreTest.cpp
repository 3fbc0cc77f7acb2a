/*
 * Drives the store in process, with a scratch folder for each test. Most tests set values, let a
 * flush, close or backup write them, then look at the outcome twice: through the store's own
 * getters and through `FileContents`, which reads the file separately and shows an integer as
 * "i:12" and a string as "s:text". Captured error lines are the third thing checked, often for
 * their exact number. Idle and backup times are passed in as plain numbers, so no test sleeps;
 * only the names of files moved aside depend on the wall clock, which those tests freeze.
 */
#include "engine/storage/KeyValueStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <unistd.h>

#include <fstream>

#include "engine/core/WallClock.h"
#include "engine/storage/StoreTestSupport.h"

using engine::KeyValueStore;
using storetest::ErrorCapture;
using storetest::FileContents;
using storetest::ReadBytes;
using storetest::ScratchDir;
using storetest::WriteBytes;

namespace {

class KeyValueStoreTest : public ::testing::Test {
protected:
    // The clock source outlives a test object, so a frozen time would leak into the tests that
    // follow. gtest runs this even when an ASSERT has ended the test early.
    void TearDown() override { engine::WallClock::SetSource({}); }
    ScratchDir dir;
    ErrorCapture errors;
    // Must stay declared after `dir`: members are initialised in declaration order, and this
    // initialiser calls into `dir`.
    std::string path = dir.File("save.db");
};

// Keys come from outside: quotes, SQL fragments and odd bytes must be stored literally.
const std::vector<std::string> kAwkwardKeys = {
    "plain", "it's", "'); DROP TABLE kv; --", "", "with space", "中文键", std::string("nul\0inside", 10),
};

TEST_F(KeyValueStoreTest, ValuesSurviveCloseAndReopen) {
    {
        KeyValueStore store;
        ASSERT_TRUE(store.Open(path));
        EXPECT_TRUE(store.IsOpen());
        // The seven keys get the values -3 to 3, so negative numbers, zero and positive numbers
        // all make the round trip.
        for (size_t i = 0; i < kAwkwardKeys.size(); ++i)
            store.SetInt(kAwkwardKeys[i], static_cast<int>(i) - 3);
        store.SetInt("min", INT32_MIN);
        store.SetInt("max", INT32_MAX);
        store.SetString("text", "O'Brien \"quoted\" 中文");
        store.SetString("empty", "");
        // The explicit length 3 keeps the zero byte and the b after it; built from the bare
        // literal, the string would end after the a.
        store.SetString("binary", std::string("a\0b", 3));
        store.SetInt("gone", 5);
        // Puts "gone" on disk first, so that the later close has to delete a stored row and not
        // merely forget a value that was never written.
        ASSERT_TRUE(store.Flush());
        store.DeleteKey("gone");
        store.SetInt("max", INT32_MAX);  // unchanged value
        store.Close();                   // flushes the deletion
        EXPECT_FALSE(store.IsOpen());
        // Closing drops the values from memory as well as releasing the file, so a closed store no
        // longer answers for what it saved.
        EXPECT_FALSE(store.HasKey("min"));
    }
    KeyValueStore store;
    ASSERT_TRUE(store.Open(path));
    for (size_t i = 0; i < kAwkwardKeys.size(); ++i)
        EXPECT_EQ(store.GetInt(kAwkwardKeys[i]), static_cast<int>(i) - 3) << kAwkwardKeys[i];
    EXPECT_EQ(store.GetInt("min"), INT32_MIN);
    EXPECT_EQ(store.GetInt("max"), INT32_MAX);
    EXPECT_EQ(store.GetString("text"), "O'Brien \"quoted\" 中文");
    EXPECT_EQ(store.GetString("empty"), "");
    EXPECT_EQ(store.GetString("binary"), std::string("a\0b", 3));
    EXPECT_FALSE(store.HasKey("gone"));
    // Seven awkward keys plus min, max, text, empty and binary make 12; a leftover "gone" or two
    // keys merged into one would change the count.
    EXPECT_EQ(store.Count(), kAwkwardKeys.size() + 5);
    EXPECT_TRUE(errors.Lines().empty());
}

// A value's kind is part of what is stored: a getter of the other kind converts nothing and
// returns nullopt, so a caller's default would apply. `HasKey` ignores the kind and still finds
// the key.
TEST_F(KeyValueStoreTest, WrongKindReadsAsAbsentWithAnErrorNamingTheKey) {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(path));
    store.SetString("Level", "twelve");
    store.SetInt("Name", 4);
    EXPECT_EQ(store.GetInt("Level"), std::nullopt);
    EXPECT_TRUE(errors.Any("'Level'"));
    EXPECT_EQ(store.GetString("Name"), std::nullopt);
    EXPECT_TRUE(errors.Any("'Name'"));
    EXPECT_TRUE(store.HasKey("Level"));

    // Writing the other kind replaces the value, on disk too.
    store.SetInt("Level", 12);
    // `FileContents` sees only what has reached the disk, so the flush has to come before the two
    // checks.
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(FileContents(path).at("Level"), "i:12");
    EXPECT_EQ(FileContents(path).at("Name"), "i:4");
}

// A flush is one transaction. The test makes a single row of a large batch fail, checks that disk
// and memory each keep their own state, then removes the obstacle and expects the same pending
// changes to go through.
TEST_F(KeyValueStoreTest, FlushWritesAllChangesOrNone) {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(path));
    store.SetInt("a", 1);
    ASSERT_TRUE(store.Flush());
    EXPECT_FALSE(store.HasUnflushedChanges());

    // A second connection makes any write of key "poison" fail halfway through the next flush.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
    // In SQLite, RAISE(ABORT) undoes only the failing statement and leaves earlier ones in the
    // transaction standing. The file therefore stays at its old state only if the store itself
    // rolls the whole transaction back.
    ASSERT_EQ(sqlite3_exec(raw,
                           "CREATE TRIGGER poison BEFORE INSERT ON kv WHEN NEW.key = 'poison' "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);

    store.SetInt("a", 2);
    for (int i = 0; i < 50; ++i) store.SetInt("k" + std::to_string(i), i);
    store.SetInt("poison", 1);
    // "k3" is set and deleted between two flushes, so it was never on disk; the retry must still
    // leave it out.
    store.DeleteKey("k3");
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(errors.Any("failed"));
    // A failed flush must keep its changes marked as pending, or the retry below would have
    // nothing to write.
    EXPECT_TRUE(store.HasUnflushedChanges());
    auto onDisk = FileContents(path);
    EXPECT_EQ(onDisk.size(), 1u);  // nothing of the failed flush
    EXPECT_EQ(onDisk.at("a"), "i:1");
    EXPECT_EQ(store.GetInt("a"), 2);  // memory is unaffected

    // This also shows that the failed flush let go of the database: a write transaction left open
    // would hold the lock and make this statement fail as busy.
    ASSERT_EQ(sqlite3_exec(raw, "DROP TRIGGER poison", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
    EXPECT_TRUE(store.Flush());  // the retry writes the whole batch
    EXPECT_FALSE(store.HasUnflushedChanges());
    onDisk = FileContents(path);
    // "a", "poison" and the 49 remaining k keys: 1 + 1 + 49 = 51.
    EXPECT_EQ(onDisk.size(), 51u);
    EXPECT_EQ(onDisk.at("a"), "i:2");
    EXPECT_EQ(onDisk.at("poison"), "i:1");
    EXPECT_EQ(onDisk.count("k3"), 0u);
}

TEST_F(KeyValueStoreTest, DeleteAllIsDurableAfterTheNextFlush) {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(path));
    for (int i = 0; i < 10; ++i) store.SetInt("k" + std::to_string(i), i);
    ASSERT_TRUE(store.Flush());
    store.DeleteAll();
    EXPECT_EQ(store.Count(), 0u);
    EXPECT_FALSE(store.HasKey("k1"));
    EXPECT_TRUE(store.HasUnflushedChanges());
    EXPECT_EQ(FileContents(path).size(), 10u);  // not yet on disk
    // The wipe and this write reach the disk in the same flush, so the wipe has to be applied
    // first; the other way round would erase the new value.
    store.SetInt("k1", 100);                    // written after the wipe: kept
    store.Close();

    // The same object is opened again after its close, so the single value found here comes from
    // the file.
    ASSERT_TRUE(store.Open(path));
    EXPECT_EQ(store.Count(), 1u);
    EXPECT_EQ(store.GetInt("k1"), 100);
}

// Setters take no time, so a change counts from the first `FlushIfIdle` call that notices it. The
// second argument is the quiet time required, and reaching it exactly is enough: the change
// noticed at 12.5 is held at 15.0 and written at 15.5.
TEST_F(KeyValueStoreTest, FlushIfIdleWaitsForQuietAfterTheLastChange) {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(path));
    EXPECT_FALSE(store.FlushIfIdle(0.0, 3.0));  // nothing to do
    store.SetInt("a", 1);
    EXPECT_FALSE(store.FlushIfIdle(10.0, 3.0));  // first seen at 10
    EXPECT_FALSE(store.FlushIfIdle(12.0, 3.0));
    store.SetInt("a", 2);  // another change restarts the wait
    EXPECT_FALSE(store.FlushIfIdle(12.5, 3.0));
    EXPECT_FALSE(store.FlushIfIdle(15.0, 3.0));
    EXPECT_TRUE(FileContents(path).empty());
    EXPECT_TRUE(store.FlushIfIdle(15.5, 3.0));
    EXPECT_EQ(FileContents(path).at("a"), "i:2");
    EXPECT_FALSE(store.HasUnflushedChanges());
    EXPECT_FALSE(store.FlushIfIdle(30.0, 3.0));

    // A clock that jumps back does not postpone the flush for the size of the jump.
    store.SetInt("a", 3);
    EXPECT_FALSE(store.FlushIfIdle(100.0, 3.0));
    // Going from 100 back to 50 restarts the wait at 50, so the flush comes at 53 and not at 103.
    EXPECT_FALSE(store.FlushIfIdle(50.0, 3.0));
    EXPECT_TRUE(store.FlushIfIdle(53.0, 3.0));
}

TEST_F(KeyValueStoreTest, ChangesThatNeverPauseAreStillFlushedInTime) {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(path));
    // A change every second never leaves three quiet seconds: the oldest waits six at most.
    double now = 10.0;
    // Runs for 10 to 15, each with a new change, so the quiet time never gets past one second. At
    // 16 the oldest change is 6 seconds old and the third argument forces the flush.
    for (; now < 15.9; now += 1.0) {
        store.SetInt("tick", static_cast<int>(now));
        EXPECT_FALSE(store.FlushIfIdle(now, 3.0, 6.0)) << now;
    }
    store.SetInt("tick", 16);
    EXPECT_TRUE(store.FlushIfIdle(16.0, 3.0, 6.0));
    EXPECT_EQ(FileContents(path).at("tick"), "i:16");
    // The next stream waits from its own first change, also after a flush made elsewhere.
    store.SetInt("tick", 17);
    EXPECT_FALSE(store.FlushIfIdle(17.0, 3.0, 6.0));
    // This flush bypasses `FlushIfIdle`, yet it must end the wait that began at 17. With that
    // start kept, the call at 23 would already flush (23 - 17 = 6); counted from 18, the limit
    // falls at 24.
    ASSERT_TRUE(store.Flush());
    store.SetInt("tick", 18);
    EXPECT_FALSE(store.FlushIfIdle(18.0, 3.0, 6.0));
    for (now = 19.0; now < 23.9; now += 1.0) {
        store.SetInt("tick", static_cast<int>(now));
        EXPECT_FALSE(store.FlushIfIdle(now, 3.0, 6.0)) << now;
    }
    EXPECT_TRUE(store.FlushIfIdle(24.0, 3.0, 6.0));
}

TEST_F(KeyValueStoreTest, MemoryStoreWorksAndKeepsItsValuesWhenAFileIsOpened) {
    KeyValueStore store;
    store.SetInt("early", 7);  // never opened: memory only
    EXPECT_FALSE(store.IsOpen());
    EXPECT_EQ(store.GetInt("early"), 7);
    // With no file ever asked for, flushing has nothing to miss and succeeds; compare the store
    // whose `Open` failed, where it must report false.
    EXPECT_TRUE(store.Flush());
    ASSERT_TRUE(store.Open(":memory:"));
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(store.GetInt("early"), 7);

    {
        KeyValueStore writer;
        ASSERT_TRUE(writer.Open(path));
        writer.SetInt("early", 1);
        // There is no explicit close here: leaving the scope destroys the writer, and that saves
        // both values.
        writer.SetInt("saved", 2);
    }
    // Opening merges: keys already in memory keep their values and the rest are loaded from the
    // file. "early" now differs from the 1 on disk, which is why it counts as unflushed.
    ASSERT_TRUE(store.Open(path));
    EXPECT_EQ(store.GetInt("early"), 7);  // the value set before opening wins
    EXPECT_EQ(store.GetInt("saved"), 2);
    EXPECT_TRUE(store.HasUnflushedChanges());
    store.Close();
    EXPECT_EQ(FileContents(path).at("early"), "i:7");
}

TEST_F(KeyValueStoreTest, UnusableFolderFallsBackToMemory) {
    WriteBytes(dir.File("plainfile"), "x");
    const std::string bad = dir.File("plainfile") + "/save.db";  // parent is a file
    KeyValueStore store;
    EXPECT_FALSE(store.Open(bad));
    EXPECT_TRUE(errors.Any(bad));
    EXPECT_FALSE(store.IsOpen());
    store.SetInt("a", 1);
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_FALSE(store.Flush());  // nothing reached a disk: never reported as saved
}

TEST_F(KeyValueStoreTest, ReadOnlySaveIsStillReadButNeverMovedAside) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    {
        KeyValueStore writer;
        ASSERT_TRUE(writer.Open(path));
        writer.SetInt("level", 9);
    }
    const std::string before = ReadBytes(path);
    namespace fs = std::filesystem;
    fs::permissions(path, fs::perms::owner_read);
    // Without write permission on the folder, no entry can be created, renamed or removed, so
    // neither a journal nor a moved-aside copy can appear. Read and execute still allow listing it
    // and reaching the save.
    fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    KeyValueStore store;
    EXPECT_FALSE(store.Open(path));
    EXPECT_TRUE(errors.Any(path));
    EXPECT_EQ(store.GetInt("level"), 9);  // progress is still there to play with
    store.SetInt("level", 10);
    EXPECT_FALSE(store.Flush());
    store.Close();
    // Entries can be removed from the folder only once it is writable again. The checks since the
    // permissions changed are EXPECTs, which do not leave the test, so this line is reached even
    // when one fails.
    fs::permissions(dir.Path(), fs::perms::owner_all);
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadBytes(path), before);
    // One name means the save alone: no journal and no ".corrupt-" copy beside it.
    EXPECT_EQ(dir.Names().size(), 1u);
}

TEST_F(KeyValueStoreTest, CreatesMissingFolders) {
    const std::string nested = dir.File("a/b/save.db");
    KeyValueStore store;
    ASSERT_TRUE(store.Open(nested));
    store.SetInt("x", 1);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(FileContents(nested).at("x"), "i:1");
}

// Builds a real store file with enough rows to span several pages.
std::string MakeStoreBytes(const std::string& path) {
    {
        KeyValueStore store;
        store.Open(path);
        for (int i = 0; i < 400; ++i) store.SetString("key" + std::to_string(i), std::string(40, 'v'));
        // Closing comes before the bytes are read, because recent pages may sit in the journal
        // until then and the main file alone would be incomplete.
        store.Close();
    }
    std::string bytes = ReadBytes(path);
    std::filesystem::remove(path);
    return bytes;
}

// Yields a perfectly valid SQLite file without a `kv` table, so a check of the file's soundness
// alone would accept it. The path is freed again for the caller.
std::string ForeignDatabaseBytes(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE other(x); INSERT INTO other VALUES(1);", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::string bytes = ReadBytes(path);
    std::filesystem::remove(path);
    return bytes;
}

TEST_F(KeyValueStoreTest, InvalidFilesAreMovedAsideUntouchedAndAFreshStoreStarts) {
    engine::WallClock::SetSource([] { return 1700000000.5; });
    const std::string store = MakeStoreBytes(path);
    std::string damagedPage = store;
    // Leaves the file header and the first 4096 bytes intact, so opening the file and reading its
    // header is not enough to notice the damage.
    for (size_t i = 4096; i < 4096 + 300 && i < damagedPage.size(); ++i) damagedPage[i] = '\x5a';
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The header case gives the length 16 so that the zero byte ending SQLite's signature is
    // included; the garbage starts right after it.
    const std::vector<Case> cases = {
        {"garbage", std::string(5000, '\x7f')},
        {"text file", "just some text\n"},
        {"sqlite header then garbage", std::string("SQLite format 3\0", 16) + std::string(2000, '\x01')},
        {"another program's database", ForeignDatabaseBytes(path)},
        {"truncated store", store.substr(0, store.size() / 2)},
        {"damaged page", damagedPage},
    };
    // The damage loop stops at the end of the data, so with too small a store it would change
    // little or nothing and the "damaged page" case would test a good file.
    ASSERT_GT(store.size(), 8192u);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock is frozen, so every case produces the same moved-aside name. A copy left from
        // the previous case would push this one to a name with a suffix.
        for (auto& name : dir.Names()) std::filesystem::remove(dir.Path() / name);
        errors.Clear();
        WriteBytes(path, c.bytes);
        // The journal belongs to the bad file and must move with it; left in place, it would lie
        // beside the fresh store under the name SQLite looks for.
        WriteBytes(path + "-wal", "stale journal");

        KeyValueStore kv;
        EXPECT_TRUE(kv.Open(path));
        EXPECT_TRUE(kv.IsOpen());
        EXPECT_EQ(kv.Count(), 0u);
        EXPECT_EQ(kv.Status().health, engine::StoreHealth::StartedFresh);  // the player is told
        // The name carries whole seconds: the clock's 1700000000.5 loses its fraction.
        const std::string aside = path + ".corrupt-1700000000";
        EXPECT_EQ(ReadBytes(aside), c.bytes);
        EXPECT_EQ(ReadBytes(aside + "-wal"), "stale journal");
        ASSERT_EQ(errors.Lines().size(), 1u);
        EXPECT_NE(errors.Lines()[0].find(path), std::string::npos);
        EXPECT_NE(errors.Lines()[0].find(aside), std::string::npos);

        kv.SetInt("fresh", 1);
        kv.Close();
        ASSERT_TRUE(kv.Open(path));
        EXPECT_EQ(kv.GetInt("fresh"), 1);
    }
}

TEST_F(KeyValueStoreTest, MovingAsideNeverOverwritesAnEarlierCopy) {
    engine::WallClock::SetSource([] { return 1700000000.0; });
    const std::string aside = path + ".corrupt-1700000000";
    WriteBytes(aside, "first");
    WriteBytes(path, "second bad file");
    KeyValueStore kv;
    EXPECT_TRUE(kv.Open(path));
    EXPECT_EQ(ReadBytes(aside), "first");
    // The time in the name is taken already, so "-1" is added and both bad files survive.
    EXPECT_EQ(ReadBytes(aside + "-1"), "second bad file");
}

TEST_F(KeyValueStoreTest, EmptyFileIsTakenAsANewStore) {
    WriteBytes(path, "");
    KeyValueStore kv;
    EXPECT_TRUE(kv.Open(path));
    EXPECT_TRUE(errors.Lines().empty());
    kv.SetInt("a", 1);
    kv.Close();
    // An empty file is not treated as damage, so nothing is moved aside, and the close leaves no
    // journal files behind.
    EXPECT_EQ(dir.Names().size(), 1u);
    EXPECT_EQ(FileContents(path).at("a"), "i:1");
}

}  // namespace

namespace {

// Rolling backups: each a whole store of its own, the newest three kept.
TEST_F(KeyValueStoreTest, BackupsRollAndEachIsACheckedStoreOfItsOwn) {
    KeyValueStore store;
    store.SetBackups(3, 300.0);
    ASSERT_TRUE(store.Open(path));
    // The two planted files test what counts as a backup: the unfinished ".tmp" is removed and
    // does not push the numbering to 10, while the name without a number is neither listed nor
    // deleted.
    WriteBytes(path + ".backup-9.tmp", "left by a killed backup");
    WriteBytes(path + ".backup-old", "not ours");
    for (int gen = 1; gen <= 5; ++gen) {
        store.SetInt("gen", gen);
        store.SetString("name", "gen " + std::to_string(gen));
        ASSERT_TRUE(store.Backup());  // flushes first
    }
    EXPECT_TRUE(store.Backup());  // nothing new: no sixth file
    const auto backups = KeyValueStore::BackupFiles(path);
    ASSERT_EQ(backups.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // The list runs newest first and the numbers keep rising, so after five backups it holds
        // 5, 4 and 3. Here 5 - i is both the file's number and the generation inside it.
        EXPECT_EQ(backups[i], path + ".backup-" + std::to_string(5 - i));
        auto contents = FileContents(backups[i]);
        EXPECT_EQ(contents.at("gen"), "i:" + std::to_string(5 - i));
        EXPECT_EQ(contents.at("name"), "s:gen " + std::to_string(5 - i));
    }
    EXPECT_FALSE(std::filesystem::exists(path + ".backup-9.tmp"));
    EXPECT_TRUE(std::filesystem::exists(path + ".backup-old"));
    for (auto& name : dir.Names()) EXPECT_EQ(name.find("-journal"), std::string::npos) << name;
    EXPECT_TRUE(errors.Lines().empty());
}

TEST_F(KeyValueStoreTest, BackupIfDueWaitsForTheIntervalAndForSomethingNew) {
    KeyValueStore store;
    store.SetBackups(3, 300.0);
    ASSERT_TRUE(store.Open(path));
    store.SetInt("a", 1);
    ASSERT_TRUE(store.Flush());
    // The first call only starts the interval. From 1000 with 300 seconds to wait, 1299 is too
    // early and 1300 is due.
    EXPECT_FALSE(store.BackupIfDue(1000.0));  // the clock starts here
    EXPECT_FALSE(store.BackupIfDue(1299.0));
    EXPECT_TRUE(store.BackupIfDue(1300.0));
    EXPECT_EQ(KeyValueStore::BackupFiles(path).size(), 1u);
    EXPECT_FALSE(store.BackupIfDue(1700.0));  // nothing changed since
    store.SetInt("a", 2);
    // The interval has long passed, but a pending change blocks the backup instead of being
    // flushed by it, unlike `Backup`, which flushes first.
    EXPECT_FALSE(store.BackupIfDue(1700.0));  // not flushed yet: the idle flush comes first
    ASSERT_TRUE(store.Flush());
    EXPECT_TRUE(store.BackupIfDue(1700.0));
    store.SetInt("a", 3);
    // The close does not wait for the interval, so values 1, 2 and 3 each end up in a backup of
    // their own.
    store.Close();  // quitting flushes and backs up
    const auto backups = KeyValueStore::BackupFiles(path);
    ASSERT_EQ(backups.size(), 3u);
    EXPECT_EQ(FileContents(backups[0]).at("a"), "i:3");

    // Without backups turned on nothing is written beside the save.
    KeyValueStore plain;
    const std::string other = dir.File("other.db");
    ASSERT_TRUE(plain.Open(other));
    plain.SetInt("a", 1);
    plain.Close();
    EXPECT_TRUE(KeyValueStore::BackupFiles(other).empty());
}

// Each case builds a save with three backups, damages the save and some of the backups, and opens
// it again. Backups are tried from newest to oldest until one passes its check; when none does,
// the store starts empty, and `Open` still succeeds.
TEST_F(KeyValueStoreTest, AStoreThatFailsItsCheckComesBackFromTheNewestGoodBackup) {
    engine::WallClock::SetSource([] { return 1700000000.0; });
    struct Case {
        const char* name;
        std::vector<bool> damaged;  // per backup, newest first
        int expectedGen;            // 0: a fresh store
    };
    const std::vector<Case> cases = {
        {"newest good", {false, false, false}, 4},
        {"newest damaged", {true, false, false}, 3},
        {"all damaged", {true, true, true}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto& name : dir.Names()) std::filesystem::remove_all(dir.Path() / name);
        errors.Clear();
        {
            KeyValueStore writer;
            writer.SetBackups(3, 300.0);
            ASSERT_TRUE(writer.Open(path));
            for (int gen = 1; gen <= 3; ++gen) {
                for (int i = 0; i < 300; ++i)
                    writer.SetString("k" + std::to_string(i), std::string(40, 'a' + gen));
                writer.SetInt("gen", gen);
                ASSERT_TRUE(writer.Backup());
            }
            // Changes only "gen", so generation 4 holds the same k values as generation 3. The
            // backups left are 4, 3 and 2, newest first.
            writer.SetInt("gen", 4);
        }  // closing writes the fourth backup, the first one rolls out
        const auto backups = KeyValueStore::BackupFiles(path);
        ASSERT_EQ(backups.size(), 3u);
        for (size_t i = 0; i < backups.size(); ++i) {
            if (!c.damaged[i]) continue;
            std::string bytes = ReadBytes(backups[i]);
            ASSERT_GT(bytes.size(), 8192u);
            for (size_t b = 4096; b < 4096 + 300; ++b) bytes[b] = '\x5a';
            WriteBytes(backups[i], bytes);
        }
        const std::string damagedSave = std::string(6000, '\x7f');
        WriteBytes(path, damagedSave);
        // Removes any journal of the writer, so that the save is judged by its damaged bytes
        // alone.
        std::filesystem::remove(path + "-wal");

        KeyValueStore store;
        store.SetBackups(3, 300.0);
        EXPECT_TRUE(store.Open(path));
        EXPECT_EQ(ReadBytes(path + ".corrupt-1700000000"), damagedSave);
        ASSERT_EQ(errors.Lines().size(), 1u);
        const std::string& line = errors.Lines()[0];
        EXPECT_NE(line.find(path + ".corrupt-1700000000"), std::string::npos) << line;
        if (c.expectedGen == 0) {
            EXPECT_EQ(store.Count(), 0u);
            EXPECT_NE(line.find("fresh"), std::string::npos) << line;
        } else {
            EXPECT_EQ(store.GetInt("gen"), c.expectedGen);
            // The letter is 'a' + generation, but generation 4 never rewrote the k values, so both
            // 4 and 3 expect 'd'; hence the cap at 3.
            EXPECT_EQ(store.GetString("k0"), std::string(40, 'a' + std::min(c.expectedGen, 3)));
            EXPECT_EQ(store.Count(), 301u);
            EXPECT_NE(line.find("restored"), std::string::npos) << line;
            // Generation 4 is backups[0] and generation 3 is backups[1]. The index holds only in
            // this branch: a fresh store's 0 would give 4, past the end of the three backups.
            EXPECT_NE(line.find(backups[4 - c.expectedGen]), std::string::npos) << line;
        }
        // The restored store is a working store again.
        store.SetInt("after", 1);
        store.Close();
        ASSERT_TRUE(store.Open(path));
        EXPECT_EQ(store.GetInt("after"), 1);
        store.Close();
    }
}

}  // namespace
