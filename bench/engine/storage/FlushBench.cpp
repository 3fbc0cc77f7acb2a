// A flush of 1,000 changed keys to a store file: the cost of one periodic or on-pause save.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/KeyValueStore.h"

namespace {

void BM_FlushThousandChangedKeys(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "kvbench-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("no temp folder");
        return;
    }
    const bool text = state.range(0) != 0;
    std::vector<std::string> keys;
    for (int i = 0; i < 1000; ++i)
        keys.push_back("Building_BuildItem_BuildingItemData_" + std::to_string(i) + "_3");
    {
        engine::KeyValueStore store;
        store.Open(dir + "/save.db");
        for (auto& key : keys) store.SetInt(key, 0);  // the keys already exist: updates, not inserts
        store.Flush();

        int generation = 0;
        for (auto _ : state) {
            ++generation;
            for (auto& key : keys) {
                if (text)
                    store.SetString(key, "{\"target\":[" + std::to_string(generation) + ",7,12]}");
                else
                    store.SetInt(key, generation);
            }
            if (!store.Flush()) state.SkipWithError("flush failed");
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_FlushThousandChangedKeys)->Arg(0)->Arg(1)->ArgName("text")->Unit(benchmark::kMillisecond);

}  // namespace
