// A store written by a real child process that is killed with SIGKILL: the file must hold exactly the
// last completed flush.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/storage/KeyValueStore.h"
#include "engine/storage/StoreTestSupport.h"

extern char** environ;

namespace {

using engine::KeyValueStore;

// A child process with its stdout piped back, killed on destruction if still running.
class Child {
public:
    explicit Child(std::vector<std::string> args) {
        int fds[2];
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        out_ = fds[0];
    }
    ~Child() {
        Kill();
        if (out_ >= 0) close(out_);
    }
    bool Running() const { return pid_ > 0; }

    // Next line of output, or nullopt on end of output or after `timeoutMs` without one.
    std::optional<std::string> ReadLine(int timeoutMs = 20000) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            auto nl = buffer_.find('\n');
            if (nl != std::string::npos) {
                std::string line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return line;
            }
            int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                            deadline - std::chrono::steady_clock::now())
                                            .count());
            if (left <= 0) return std::nullopt;
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, left) <= 0) continue;
            char chunk[4096];
            ssize_t n = read(out_, chunk, sizeof chunk);
            if (n <= 0) return std::nullopt;
            buffer_.append(chunk, static_cast<size_t>(n));
        }
    }

    // Sends SIGKILL and reaps the child; true when it died of that signal.
    bool Kill() {
        if (pid_ <= 0) return false;
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    // Everything the child wrote after the last line read (after it is dead).
    std::string Rest() {
        std::string rest = buffer_;
        char chunk[4096];
        ssize_t n;
        while ((n = read(out_, chunk, sizeof chunk)) > 0) rest.append(chunk, static_cast<size_t>(n));
        return rest;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string buffer_;
};

class KeyValueStoreKillTest : public ::testing::Test {
protected:
    storetest::ScratchDir dir;
    storetest::ErrorCapture errors;
    std::string path = dir.File("save.db");

    bool NothingMovedAside() const {
        for (auto& name : dir.Names())
            if (name.find("corrupt") != std::string::npos) return false;
        return true;
    }
};

TEST_F(KeyValueStoreKillTest, FlushedValuesSurviveAKillAndUnflushedOnesDoNot) {
    Child child({KV_KILL_CHILD, path, "sleep"});
    ASSERT_TRUE(child.Running());
    ASSERT_EQ(child.ReadLine(), "flushed");
    ASSERT_TRUE(child.Kill());

    KeyValueStore store;
    ASSERT_TRUE(store.Open(path));
    EXPECT_EQ(store.Count(), 101u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(store.GetInt("k" + std::to_string(i)), 1) << i;
    EXPECT_EQ(store.GetString("name"), "first");
    EXPECT_TRUE(errors.Lines().empty());
    EXPECT_TRUE(NothingMovedAside());
}

TEST_F(KeyValueStoreKillTest, KillDuringAFlushLeavesExactlyOneGeneration) {
    constexpr int kKeys = 4000;
    int interrupted = 0;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Each round continues from what the previous kill left behind.
        Child child({KV_KILL_CHILD, path, "churn", std::to_string(kKeys)});
        ASSERT_TRUE(child.Running());
        int begun = 0;
        while (begun < 2 + round) {
            auto line = child.ReadLine();
            ASSERT_TRUE(line.has_value());
            if (line->rfind("begin ", 0) == 0) begun = std::stoi(line->substr(6));
        }
        if (round > 0) usleep(1000 * round);  // vary the moment within the flush
        ASSERT_TRUE(child.Kill());
        bool finished = child.Rest().find("done " + std::to_string(begun)) != std::string::npos;

        KeyValueStore store;
        ASSERT_TRUE(store.Open(path));
        ASSERT_EQ(store.Count(), 2u * kKeys);
        auto gen = store.GetInt("k0");
        ASSERT_TRUE(gen.has_value());
        // The flush that had begun either landed whole or not at all.
        EXPECT_TRUE(*gen == begun || (*gen == begun - 1 && !finished)) << *gen << " after begin " << begun;
        const std::string text = "gen " + std::to_string(*gen) + " ";
        int mixed = 0;
        for (int i = 0; i < kKeys; ++i) {
            if (store.GetInt("k" + std::to_string(i)) != *gen) ++mixed;
            auto t = store.GetString("t" + std::to_string(i));
            if (!t || t->rfind(text, 0) != 0) ++mixed;
        }
        EXPECT_EQ(mixed, 0);
        if (*gen == begun - 1) ++interrupted;
        store.DeleteAll();  // the next child starts from generation 1 again
        store.Close();
    }
    // Proves the kill really landed inside a flush at least once.
    EXPECT_GT(interrupted, 0);
    EXPECT_TRUE(errors.Lines().empty());
    EXPECT_TRUE(NothingMovedAside());
}

// A kill in the middle of a backup never leaves a half file under a backup name; with the store and its
// newest backup damaged afterwards, the next older backup brings the progress back.
TEST_F(KeyValueStoreKillTest, KillDuringABackupThenDamageFallsBackToTheOlderBackup) {
    constexpr int kKeys = 3000;
    int interrupted = 0;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        for (auto& name : dir.Names()) std::filesystem::remove_all(dir.Path() / name);
        errors.Clear();
        Child child({KV_KILL_CHILD, path, "backup", std::to_string(kKeys)});
        ASSERT_TRUE(child.Running());
        for (;;) {
            auto line = child.ReadLine();
            ASSERT_TRUE(line.has_value());
            if (*line == "backup " + std::to_string(4 + round)) break;
        }
        if (round > 0) usleep(2000 * round);  // vary the moment within the backup
        ASSERT_TRUE(child.Kill());
        bool tempLeft = false;
        for (auto& name : dir.Names())
            if (name.find(".tmp") != std::string::npos) tempLeft = true;
        if (tempLeft) ++interrupted;

        // Whatever finished is a whole store; the newest holds the latest generation it had.
        const auto backups = KeyValueStore::BackupFiles(path);
        ASSERT_GE(backups.size(), 2u);
        // A kill between the new backup's rename and the removal of the oldest leaves one over; the next
        // backup removes it.
        ASSERT_LE(backups.size(), 4u);
        std::vector<int> gens;
        for (auto& file : backups) {
            auto contents = storetest::FileContents(file);
            ASSERT_EQ(contents.size(), 2u * kKeys) << file;
            gens.push_back(std::stoi(contents.at("k0").substr(2)));
        }
        EXPECT_EQ(gens[1], gens[0] - 1);

        // Damage the store (its journal too: it holds most pages until a checkpoint) and the newest backup.
        storetest::WriteBytes(path, std::string(8192, '\x7f'));
        storetest::WriteBytes(path + "-wal", std::string(8192, '\x7f'));
        std::string newest = storetest::ReadBytes(backups[0]);
        ASSERT_GT(newest.size(), 8192u);
        for (size_t b = 4096; b < 4096 + 300; ++b) newest[b] = '\x5a';
        storetest::WriteBytes(backups[0], newest);

        KeyValueStore store;
        ASSERT_TRUE(store.Open(path));
        EXPECT_EQ(store.Count(), 2u * kKeys);
        EXPECT_EQ(store.GetInt("k0"), gens[1]);
        EXPECT_EQ(store.GetInt("k" + std::to_string(kKeys - 1)), gens[1]);
        ASSERT_EQ(errors.Lines().size(), 1u);
        EXPECT_NE(errors.Lines()[0].find("restored"), std::string::npos) << errors.Lines()[0];
        EXPECT_NE(errors.Lines()[0].find(backups[1]), std::string::npos) << errors.Lines()[0];
        EXPECT_FALSE(NothingMovedAside());  // the damaged store is kept aside
        for (auto& name : dir.Names()) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    }
    // Proves the kill really landed inside a backup at least once.
    EXPECT_GT(interrupted, 0);
}

// A start that restores a damaged save, killed at many moments: every kill leaves a save.db that is
// either the damaged file or the whole restored store, and the next start ends with the backup's values.
TEST_F(KeyValueStoreKillTest, KillDuringARestoreAlwaysLeavesTheOldFileOrTheRestoredOne) {
    constexpr int kKeys = 3000;
    {
        KeyValueStore writer;
        writer.SetBackups(3, 0.0);
        ASSERT_TRUE(writer.Open(path));
        for (int i = 0; i < kKeys; ++i) writer.SetString("t" + std::to_string(i), std::string(120, 'r'));
        writer.SetInt("gen", 7);
        ASSERT_TRUE(writer.Backup());
    }
    const std::string damaged = std::string(64 * 1024, '\x7f');
    storetest::WriteBytes(path, damaged);
    std::filesystem::remove(path + "-wal");
    std::filesystem::remove(path + "-shm");
    const auto pristine = storetest::FolderFiles(dir.Path());
    auto reset = [&] {
        for (auto& name : dir.Names()) std::filesystem::remove_all(dir.Path() / name);
        for (auto& [name, bytes] : pristine) storetest::WriteBytes(dir.File(name), bytes);
    };

    // How long a whole restoring start takes, to spread the kills over it.
    auto started = std::chrono::steady_clock::now();
    {
        Child child({KV_KILL_CHILD, path, "open"});
        ASSERT_EQ(child.ReadLine(), "opened 7");
    }
    const auto whole =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started)
            .count();

    constexpr int kTrials = 50;
    int midway = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        reset();
        errors.Clear();
        Child child({KV_KILL_CHILD, path, "open"});
        ASSERT_TRUE(child.Running());
        usleep(static_cast<useconds_t>(whole * trial / kTrials));
        child.Kill();
        const bool tempLeft = std::filesystem::exists(path + ".restore.tmp");
        if (tempLeft) ++midway;

        ASSERT_TRUE(std::filesystem::exists(path));
        const std::string bytes = storetest::ReadBytes(path);
        if (bytes != damaged) {
            // Read from a copy with its journals, so that a hot journal is rolled back as a start would.
            const std::string copy =
                (std::filesystem::temp_directory_path() / dir.Path().filename()).string() + ".check";
            for (const char* suffix : {"", "-wal", "-journal"}) {
                std::filesystem::remove(copy + suffix);
                if (std::filesystem::exists(path + suffix))
                    std::filesystem::copy_file(path + suffix, copy + suffix);
            }
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(copy.c_str(), &db), SQLITE_OK);
            sqlite3_exec(db, "SELECT count(*) FROM kv", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            auto contents = storetest::FileContents(copy);
            for (const char* suffix : {"", "-wal", "-journal", "-shm"})
                std::filesystem::remove(copy + suffix);
            ASSERT_EQ(contents.size(), kKeys + 1u);
            EXPECT_EQ(contents.at("gen"), "i:7");
        }
        KeyValueStore store;
        store.SetBackups(3, 0.0);
        ASSERT_TRUE(store.Open(path));
        EXPECT_EQ(store.GetInt("gen"), 7);
        EXPECT_EQ(store.Count(), kKeys + 1u);
        // A restore the kill cut short is done (or finished) by this start.
        if (tempLeft || bytes == damaged) {
            EXPECT_EQ(store.Status().health, engine::StoreHealth::Restored);
        }
        store.CloseWithoutSaving();
        EXPECT_FALSE(std::filesystem::exists(path + ".restore.tmp"));
        // The damaged file is kept aside, once.
        int aside = 0;
        for (auto& name : dir.Names())
            if (name.find(".corrupt-") != std::string::npos && name.find("-wal") == std::string::npos) {
                ++aside;
                EXPECT_EQ(storetest::ReadBytes(dir.File(name)), damaged) << name;
            }
        EXPECT_GE(aside, 1);
    }
    // Proves kills landed inside the restore.
    EXPECT_GT(midway, 0);
}

}  // namespace
