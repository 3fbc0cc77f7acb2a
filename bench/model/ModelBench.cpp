// The construction model's hot paths: choosing the current build (asked many times per frame by views
// and workers), loading the shipped tables at start-up, and one frame of the largest world.

#include <benchmark/benchmark.h>

#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "framework/base/ISingleton.h"
#include "framework/refdata/RefDataMgr.h"
#include "model/building/BuildingInfo.h"
#include "model/facility/FacilityInfo.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"
#include "model/refdata/ModelRefData.h"
#include "model/refdata/RefBuildingItemData.h"
#include "model/refdata/RefMap.h"

namespace {

void LoadTables() {
    engine::Log::EnableConsole(false);
    engine::AssetStore::SetRoot(SW_MODEL_ASSETS);
    RegisterModelTables();
    RefDataMgr::Instance().InitBasic();
}

// The map with the most parts, made current.
FactoryInfo* LargestWorld() {
    LoadTables();
    FactoryMgr& mgr = FactoryMgr::Instance();
    mgr.Init();
    std::map<int, int> parts;
    for (const auto& [index, row] : RefBuildingItemData::cacheMap) ++parts[row->WorldID];
    int largest = 1;
    for (const auto& [map, count] : parts)
        if (count > parts[largest]) largest = map;
    while (mgr.curFactoryInfo->FactoryID != largest) mgr.MoveToNextWorld();
    return mgr.curFactoryInfo;
}

// Four parts and four facilities queued, with two extra slots on each queue.
void FillQueues(FactoryInfo* world) {
    int queued = 0;
    for (BuildingItemData* part : world->buildingInfo->BuildingItemDataList) {
        if (queued++ == ScheduleList<BuildingItemData>::MAX_SCHEDULE) break;
        world->buildingInfo->AddSchedule(part);
    }
    queued = 0;
    for (FacilityData* facility : world->facilityInfo->FacilityDataList) {
        if (queued++ == ScheduleList<FacilityData>::MAX_SCHEDULE) break;
        world->facilityInfo->AddSchedule(facility);
    }
    for (int i = 0; i < 2; ++i) {
        world->buildingInfo->AddScheduleQueue();
        world->facilityInfo->AddScheduleQueue();
    }
}

void BM_GetBuildData_FullQueues(benchmark::State& state) {
    FactoryInfo* world = LargestWorld();
    FillQueues(world);
    world->GetBuildData();
    for (auto _ : state) benchmark::DoNotOptimize(world->GetBuildData());
    SingletonRegistry::ResetAllForTests();
}
BENCHMARK(BM_GetBuildData_FullQueues);

void BM_InitBasic_ShippedTables(benchmark::State& state) {
    const bool cold = state.range(0) != 0;
    engine::Log::EnableConsole(false);
    engine::AssetStore::SetRoot(SW_MODEL_ASSETS);
    for (auto _ : state) {
        state.PauseTiming();
        SingletonRegistry::ResetAllForTests();
        if (cold) engine::AssetStore::ClearCache();
        RegisterModelTables();
        state.ResumeTiming();
        RefDataMgr::Instance().InitBasic();
    }
    state.counters["part rows"] = static_cast<double>(RefBuildingItemData::cacheMap.size());
    SingletonRegistry::ResetAllForTests();
}
BENCHMARK(BM_InitBasic_ShippedTables)->Arg(0)->Arg(1)->ArgNames({"from_disk"})->Unit(benchmark::kMicrosecond);

// The reference check run once after the shipped tables load (its budget: well under 5 ms).
void BM_CheckTableReferences_ShippedTables(benchmark::State& state) {
    LoadTables();
    size_t faults = 0;
    for (auto _ : state) faults += CheckTableReferences().size();
    if (faults) state.SkipWithError("the shipped tables have reference faults");
    SingletonRegistry::ResetAllForTests();
}
BENCHMARK(BM_CheckTableReferences_ShippedTables)->Unit(benchmark::kMicrosecond);

void BM_FactoryUpdate_LargestWorld(benchmark::State& state) {
    FactoryInfo* world = LargestWorld();
    FillQueues(world);
    // Half of the parts wait out their build time, so the frame does real work for them.
    int i = 0;
    for (BuildingItemData* part : world->buildingInfo->BuildingItemDataList)
        if (i++ % 2 == 0) part->BuildItemData->SetState(BuildingState::WaitBuildOver);
    for (BuildingItemData* part : world->buildingInfo->BuildingItemDataList)
        part->BuildItemData->buildTime = 1e9f;
    for (auto _ : state) FactoryMgr::Instance().Update(1.0f / 60.0f);
    state.counters["parts"] = static_cast<double>(world->buildingInfo->BuildingItemDataList.size());
    SingletonRegistry::ResetAllForTests();
}
BENCHMARK(BM_FactoryUpdate_LargestWorld);

}  // namespace
