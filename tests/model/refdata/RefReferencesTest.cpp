// The references between the model's tables, checked once after loading: each fault named by table and
// line, the game going on with what loaded.

#include <gtest/gtest.h>

#include <functional>

#include "engine/assets/AssetStore.h"
#include "framework/refdata/RefDataMgr.h"
#include "model/ModelTestSupport.h"
#include "model/refdata/ModelRefData.h"
#include "model/refdata/RefFacilityData.h"
#include "support/TestProcess.h"

namespace {

// One way of breaking the small world. `write` replaces a table file that is already in place, and
// `fault` is searched for as a substring, so a case may give only the stable part of a message.
struct Mutation {
    const char* name;
    std::function<void(TempTables&)> write;  // after the small world is written
    std::string fault;                       // a part of one message
};

// The small world's facility rows with `change` applied to the row of `index` (1-based).
void WriteFacilities(TempTables& tables, const std::vector<std::vector<std::string>>& extra,
                     const std::function<void(std::vector<std::vector<std::string>>&)>& change = {}) {
    std::vector<std::vector<std::string>> rows = {
        {"1", "AlloyPoint", "true", "Chip", "10", "6", "None", "0", "Alloy", "1", "5", "A", "A", "", "2",
         "None", "None"},
        {"2", "ChipPoint", "true", "Alloy", "10", "6", "None", "0", "Chip", "1", "5", "C", "C", "", "2",
         "None", "None"},
        {"3", "PressingMachine", "false", "Alloy,Chip", "10,4", "6,2", "Alloy", "2", "AlloyPlate", "1", "5",
         "P", "P", "", "2", "Cloister", "None"}};
    // The extra rows go in before `change` runs, so `change` sees the complete list. An empty
    // std::function tests as false and is skipped.
    rows.insert(rows.end(), extra.begin(), extra.end());
    if (change) change(rows);
    tables.Write("facilitydata", kFacilityColumns, rows);
}

TEST(RefReferences, EachFaultNamesItsTableAndLine) {
    const std::vector<Mutation> cases = {
        {"facility type given twice",
         [](TempTables& t) {
             WriteFacilities(t, {{"9", "ChipPoint", "true", "Alloy", "1", "1", "None", "0", "Chip", "1", "5",
                                  "C", "C", "", "2", "None", "None"}});
         },
         "refdata/facilitydata line 6: FacilityType ChipPoint is given again (first on line 4)"},
        {"building of no map",
         [](TempTables& t) {
             t.Write(
                 "buildingdata", kBuildingColumns,
                 {{"1", "Cloister", "1", "None", "Cloister", "0"}, {"2", "WorkRoom", "7", "None", "W", "0"}});
         },
         "refdata/buildingdata line 4: WorldID 7 names no map of refdata/map"},
        {"part of no map",
         [](TempTables& t) {
             t.Write("buildingitemdata", kPartColumns,
                     {{"1", "Cloister_Frame", "1", "1", "Cloister", "Frame", "Normal", "true", "Alloy", "1",
                       "1", "i", "F"},
                      {"2", "Cloister_Floor", "9", "1", "Cloister", "Floor", "Ground", "true", "Alloy", "1",
                       "1", "i", "F"}});
         },
         "refdata/buildingitemdata line 4: WorldID 9 names no map of refdata/map"},
        {"part of a building its world lacks",
         [](TempTables& t) {
             // World 2 does exist, so the map check passes and only the building check can object:
             // the WorkRoom stands in world 1.
             t.Write("buildingitemdata", kPartColumns,
                     {{"1", "Cloister_Frame", "1", "1", "Cloister", "Frame", "Normal", "true", "Alloy", "1",
                       "1", "i", "F"},
                      {"2", "WorkRoom_Frame", "2", "1", "WorkRoom", "Frame", "Normal", "true", "Alloy", "1",
                       "1", "i", "F"}});
         },
         "refdata/buildingitemdata line 4: BuildingType WorkRoom is no building of world 2"},
        {"more amounts than types",
         [](TempTables& t) { WriteFacilities(t, {}, [](auto& rows) { rows[0][4] = "10,5,7"; }); },
         "refdata/facilitydata line 3: ConsumableBase has more items (3) than ConsumableType (1)"},
        {"prerequisite cycle",
         [](TempTables& t) {
             // PressingMachine waits on the Cloister; make the Cloister wait on the PressingMachine.
             t.Write("buildingdata", kBuildingColumns,
                     {{"1", "Cloister", "1", "PressingMachine", "Cloister", "0"}});
         },
         "prerequisites wait on each other: "},
    };
    for (const Mutation& m : cases) {
        SCOPED_TRACE(m.name);
        // Every case gets a process and a folder of its own, so logs and loaded tables of one case
        // cannot satisfy the next.
        TestProcess game;
        TempTables tables;
        WriteSmallWorld(tables);
        // Runs after the small world is written and before Load. Earlier, its file would be
        // overwritten; later, the change would not be read.
        m.write(tables);
        tables.Load();
        const std::vector<std::string> faults = CheckTableReferences();
        bool found = false;
        // The prerequisite cycle gives only the opening of its message, which leaves open at which
        // member the listing starts.
        for (const auto& f : faults) found |= f.find(m.fault) != std::string::npos;
        // A fault may be returned by CheckTableReferences or already be logged while the tables
        // load, and either one counts.
        bool logged = false;
        for (const auto& line : game.Logs()) logged |= line.text.find(m.fault) != std::string::npos;
        EXPECT_TRUE(found || logged) << (faults.empty() ? "no fault" : faults.front());
        // A fault must not empty the table: the rows that loaded have to remain usable.
        EXPECT_FALSE(RefFacilityData::cacheMap.empty());
    }
}

TEST(RefReferences, TheSmallWorldAndTheShippedTablesHaveNone) {
    {
        // The inner block ends this process and its folder before the second TestProcess is set up
        // for the shipped tables.
        TestProcess game;
        TempTables tables;
        WriteSmallWorld(tables);
        tables.Load();
        EXPECT_EQ(CheckTableReferences(), std::vector<std::string>{});
    }
    TestProcess game;
    engine::AssetStore::SetRoot(std::string(SW_MODEL_SOURCE_DIR) + "/assets");
    // The tables have to be registered before InitBasic, which loads the registered ones.
    RegisterModelTables();
    RefDataMgr::Instance().InitBasic();
    // Guards against an empty success, since tables that failed to load would have no bad
    // references either.
    EXPECT_FALSE(RefFacilityData::cacheMap.empty());
    EXPECT_EQ(CheckTableReferences(), std::vector<std::string>{});
    // The reference check does not cover what the loader itself reports, so any error line in the
    // log fails the test too.
    for (const auto& line : game.Logs()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

}  // namespace
