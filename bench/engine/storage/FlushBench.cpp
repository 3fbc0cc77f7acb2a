// A flush of 1,000 changed keys to a store file: the cost of one periodic or on-pause save, beside the
// same rows written by hand with SQLite (same table, same pragmas, one upsert transaction), which is the
// floor the store's own work is measured against.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/KeyValueStore.h"

namespace {

class BenchDir {
public:
    BenchDir() {
        std::string dir = (std::filesystem::temp_directory_path() / "kvbench-XXXXXX").string();
        if (mkdtemp(dir.data())) path_ = dir;
    }
    ~BenchDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    bool Ok() const { return !path_.empty(); }
    std::string File(const char* name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    for (int i = 0; i < 1000; ++i)
        keys.push_back("Building_BuildItem_BuildingItemData_" + std::to_string(i) + "_3");
    return keys;
}

std::string TextValue(int generation) { return "{\"target\":[" + std::to_string(generation) + ",7,12]}"; }

void BM_FlushThousandChangedKeys(benchmark::State& state) {
    BenchDir dir;
    if (!dir.Ok()) {
        state.SkipWithError("no temp folder");
        return;
    }
    const bool text = state.range(0) != 0;
    const std::vector<std::string> keys = Keys();
    {
        engine::KeyValueStore store;
        store.Open(dir.File("save.db"));
        for (auto& key : keys) store.SetInt(key, 0);  // the keys already exist: updates, not inserts
        store.Flush();

        int generation = 0;
        for (auto _ : state) {
            // Only the flush is timed: the changes are what the game made before it.
            state.PauseTiming();
            ++generation;
            for (auto& key : keys) {
                if (text)
                    store.SetString(key, TextValue(generation));
                else
                    store.SetInt(key, generation);
            }
            state.ResumeTiming();
            if (!store.Flush()) state.SkipWithError("flush failed");
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FlushThousandChangedKeys)->Arg(0)->Arg(1)->ArgName("text")->Unit(benchmark::kMillisecond);

// The same rows straight through SQLite: WAL, synchronous=FULL, a prepared upsert, one transaction.
void BM_RawSqliteUpsertThousand(benchmark::State& state) {
    BenchDir dir;
    if (!dir.Ok()) {
        state.SkipWithError("no temp folder");
        return;
    }
    const bool text = state.range(0) != 0;
    const std::vector<std::string> keys = Keys();
    sqlite3* db = nullptr;
    sqlite3_open(dir.File("raw.db").c_str(), &db);
    sqlite3_exec(
        db,
        "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
        "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ival INTEGER, sval TEXT);",
        nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(
        db,
        "INSERT INTO kv(key, kind, ival, sval) VALUES(?1, ?2, ?3, ?4) ON CONFLICT(key) DO UPDATE "
        "SET kind = excluded.kind, ival = excluded.ival, sval = excluded.sval",
        -1, &upsert, nullptr);
    auto write = [&](int generation) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        const std::string value = TextValue(generation);
        for (auto& key : keys) {
            sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_int(upsert, 2, text ? 1 : 0);
            if (text) {
                sqlite3_bind_null(upsert, 3);
                sqlite3_bind_text(upsert, 4, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
            } else {
                sqlite3_bind_int(upsert, 3, generation);
                sqlite3_bind_null(upsert, 4);
            }
            if (sqlite3_step(upsert) != SQLITE_DONE) state.SkipWithError("write failed");
            sqlite3_reset(upsert);
        }
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) state.SkipWithError("commit");
    };
    write(0);
    int generation = 0;
    for (auto _ : state) write(++generation);
    sqlite3_finalize(upsert);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_RawSqliteUpsertThousand)->Arg(0)->Arg(1)->ArgName("text")->Unit(benchmark::kMillisecond);

// One rolling backup of a save of 1,000 text keys (copy, check, sync, rename), as written every few
// minutes of play and at quit.
void BM_BackupThousandKeys(benchmark::State& state) {
    BenchDir dir;
    if (!dir.Ok()) {
        state.SkipWithError("no temp folder");
        return;
    }
    engine::KeyValueStore store;
    store.SetBackups(3, 300.0);
    store.Open(dir.File("save.db"));
    const std::vector<std::string> keys = Keys();
    int generation = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++generation;
        for (auto& key : keys) store.SetString(key, TextValue(generation));
        store.Flush();
        state.ResumeTiming();
        if (!store.Backup()) state.SkipWithError("backup failed");
    }
}
BENCHMARK(BM_BackupThousandKeys)->Unit(benchmark::kMillisecond);

}  // namespace
