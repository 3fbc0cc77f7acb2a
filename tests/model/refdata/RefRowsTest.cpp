// The construction model's reference rows: every column read, list cells paired by position, and the
// rows a table must not contain dropped with a message.

#include <gtest/gtest.h>

#include "model/ModelTestSupport.h"
#include "model/refdata/RefBuildingData.h"
#include "model/refdata/RefBuildingItemData.h"
#include "model/refdata/RefFacilityData.h"
#include "model/refdata/RefLimits.h"
#include "model/refdata/RefMap.h"
#include "model/refdata/RefUnits.h"
#include "support/TestProcess.h"

namespace {

class RefRowsTest : public ::testing::Test {
protected:
    TestProcess game;  // a clean process and captured log lines
    TempTables tables;
};

TEST_F(RefRowsTest, PartRowsReadEveryColumn) {
    tables.Write("buildingitemdata", kPartColumns,
                 {{"1", "Cloister_Frame", "1", "4", "Cloister", "Frame", "WallGround", "true", "Alloy,Chip",
                   "5,3", "2.5", "icon_a", "Frame"},
                  {"2", "Cloister_Floor", "1", "2", "cloister", "floor", "Ground", "TRUE", "Alloy,Chip", "5",
                   "1", "icon_b", "Floor"},
                  {"3", "Cloister_Wall", "1", "2", "Cloister", "Wall", "Wall", "false", "Alloy,Alloy", "1,1",
                   "1", "", ""}});
    tables.Load();
    ASSERT_EQ(RefBuildingItemData::cacheMap.size(), 1u) << "short amount list and repeated material drop";
    const RefBuildingItemData* row = RefBuildingItemData::cacheMap.Get(1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->BuildingUnlockedItem, BuildingUnlockedItem::Cloister_Frame);
    EXPECT_EQ(row->WorldID, 1);
    EXPECT_EQ(row->BuildCount, 4);
    EXPECT_EQ(row->BuildingType, BuildingType::Cloister);
    EXPECT_EQ(row->BuildSegmType, BuildSegmType::Frame);
    EXPECT_EQ(row->BuildViewCompType, BuildViewCompType::WallGround);
    EXPECT_TRUE(row->IsInfrastructure);
    EXPECT_FLOAT_EQ(row->BuildTime, 2.5f);
    EXPECT_EQ(row->Icon, "icon_a");
    EXPECT_EQ(row->Tittle, "Frame");
    // The two cells "Alloy,Chip" and "5,3" are paired by position, giving Alloy 5 and Chip 3. The
    // list keeps the order of the cell, and DicConsumable gives the same entries by material.
    ASSERT_EQ(row->ListConsumable.size(), 2u);
    EXPECT_EQ(row->ListConsumable[0].EnumCurrencyType, EnumCurrencyType::Alloy);
    EXPECT_EQ(row->ListConsumable[0].ConsumableBase, 5);
    EXPECT_EQ(row->ListConsumable[1].EnumCurrencyType, EnumCurrencyType::Chip);
    EXPECT_EQ(row->ListConsumable[1].ConsumableBase, 3);
    EXPECT_EQ(row->DicConsumable.at(EnumCurrencyType::Chip).ConsumableBase, 3);
    EXPECT_TRUE(game.HasLog("buildingitemdata表第4行解析错误"));
    EXPECT_TRUE(game.HasLog("buildingitemdata表第5行解析错误"));
    EXPECT_TRUE(game.HasLog("ConsumableBase has fewer items than ConsumableType"));
    EXPECT_TRUE(game.HasLog("material Alloy appears twice in ConsumableType"));
}

TEST_F(RefRowsTest, FacilityRowsAndTheirDerivedLists) {
    // PreFacility is the last column, so leaving off the last name gives a table that lacks just
    // that one.
    std::vector<std::string> noPreFacility(kFacilityColumns.begin(), kFacilityColumns.end() - 1);
    tables.Write("facilitydata", kFacilityColumns,
                 {{"1", "PressingMachine", "false", "Alloy,Chip", "10,4", "6,2", "Alloy", "2", "AlloyPlate",
                   "1", "5", "Press", "Pressing", "Makes plates", "8", "Cloister", "None"},
                  {"2", "Teleporter", "true", "Alloy", "1", "1", "", "0", "", "0", "3", "", "", "", "1",
                   "None", "None"}});
    tables.Load();
    // The second row stays although its facility type is unknown: an unreadable enum value falls
    // back to None with a message, while a missing column, tested further down, costs the whole
    // row.
    ASSERT_EQ(RefFacilityData::cacheMap.size(), 2u);
    const RefFacilityData* press = RefFacilityData::cacheMap.Get(1);
    EXPECT_EQ(press->FacilityType, FacilityType::PressingMachine);
    EXPECT_FALSE(press->DefUnlock);
    ASSERT_EQ(press->ListConsumable.size(), 2u);
    // Three cells are paired here: Alloy has base 10 and increment 6, Chip has 4 and 2. Raw
    // materials and products have no such lists in the table; theirs are built from the single
    // type and number columns.
    EXPECT_EQ(press->ListConsumable[0].ConsumableBase, 10);
    EXPECT_EQ(press->ListConsumable[0].ConsumableAdd, 6);
    EXPECT_EQ(press->ListRawMaterial.at(0).EnumCurrencyType, EnumCurrencyType::Alloy);
    EXPECT_EQ(press->ListRawMaterial.at(0).num, 2);
    EXPECT_EQ(press->ListProdction.at(0).EnumCurrencyType, EnumCurrencyType::AlloyPlate);
    EXPECT_EQ(press->DicProdction.at(EnumCurrencyType::AlloyPlate).num, 1);
    EXPECT_EQ(press->MaxLevel, 5);
    EXPECT_EQ(press->Content, "Makes plates");
    EXPECT_FLOAT_EQ(press->BuildTime, 8.0f);
    EXPECT_EQ(press->Prebuilding, BuildingType::Cloister);
    // An unknown facility type reads as None, with the message naming the column and the value.
    EXPECT_EQ(RefFacilityData::cacheMap.Get(2)->FacilityType, FacilityType::None);
    EXPECT_TRUE(
        game.HasLog("字段名FacilityType:填写错误 FacilityType枚举不存在Teleporter这个值, 将返回一个默认值"));

    // The same row without the PreFacility column is not loaded.
    SingletonRegistry::ResetAllForTests();
    tables.Write("facilitydata", noPreFacility,
                 {{"1", "PressingMachine", "false", "Alloy", "10", "6", "Alloy", "2", "AlloyPlate", "1", "5",
                   "", "", "", "8", "None"}});
    tables.Load();
    EXPECT_TRUE(RefFacilityData::cacheMap.empty());
    EXPECT_TRUE(game.HasLog("facilitydata表第3行解析错误"));
}

TEST_F(RefRowsTest, BuildingAndMapRows) {
    tables.Write("buildingdata", kBuildingColumns,
                 {{"1", "WorkRoom", "2", "PressingMachine", "Work room", "3"}});
    tables.Write("map", kMapColumns, {{"1", "Factory_1_1"}, {"2", "Factory_2_1"}});
    tables.Load();
    const RefBuildingData* b = RefBuildingData::cacheMap.Get(1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->BuildingType, BuildingType::WorkRoom);
    EXPECT_EQ(b->WorldID, 2);
    EXPECT_EQ(b->Prebuilding, FacilityType::PressingMachine);
    EXPECT_EQ(b->Name, "Work room");
    EXPECT_EQ(b->BuildingGrade, 3);
    ASSERT_NE(RefMap::GetRef(2), nullptr);
    EXPECT_EQ(RefMap::GetRef(2)->MapName, "Factory_2_1");
    // A missing key is not fatal: GetRef logs the table and key and returns null, so callers have
    // to test the result. RefUnits has no table here and answers in the same way.
    EXPECT_EQ(RefMap::GetRef(9), nullptr);
    EXPECT_TRUE(game.HasLog("error RefMap key:9"));
    EXPECT_EQ(RefUnits::GetRef(1), nullptr);
    EXPECT_TRUE(game.HasLog("error RefUnits key:1"));
}

TEST_F(RefRowsTest, AbsurdNumbersAreClampedOrRefusedNamingTableAndLine) {
    // Row 1 has bad amounts alone, so it survives with BuildCount 1000, amounts 1000000 and 0, and
    // a build time of 0. Rows 2 and 3 have a bad world number and a bad index. Clamping world 0 to
    // 1 would put the part into a real world where it does not belong.
    tables.Write(
        "buildingitemdata", kPartColumns,
        {{"1", "Cloister_Frame", "1", "1073741824", "Cloister", "Frame", "Normal", "true", "Alloy,Chip",
          "2147483647,-4", "-5", "", ""},
         {"2", "Cloister_Floor", "0", "1", "Cloister", "Floor", "Ground", "true", "Alloy", "1", "1", "", ""},
         {"-3", "Cloister_Wall", "1", "1", "Cloister", "Wall", "Wall", "true", "Alloy", "1", "1", "", ""}});
    tables.Write("facilitydata", kFacilityColumns,
                 {{"1", "PressingMachine", "false", "Alloy", "2147483647", "2147483647", "Alloy", "-1",
                   "AlloyPlate", "99999", "99999", "", "", "", "1e40", "None", "None"}});
    tables.Write("buildingdata", kBuildingColumns, {{"1", "Cloister", "1", "None", "Cloister", "-2"}});
    tables.Load();

    const RefBuildingItemData* part = RefBuildingItemData::cacheMap.Get(1);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->BuildCount, RefLimits::kMaxBuildCount);
    EXPECT_EQ(part->ListConsumable.at(0).ConsumableBase, RefLimits::kMaxAmount);
    EXPECT_EQ(part->ListConsumable.at(1).ConsumableBase, 0);
    EXPECT_FLOAT_EQ(part->BuildTime, 0.0f);
    // The message gives the text of the cell, the permitted range and the value used, so a table
    // error can be found without a debugger.
    EXPECT_TRUE(game.HasLog(
        "refdata/buildingitemdata line 3: BuildCount 1073741824 is outside 1..1000; 1000 is used"));
    EXPECT_TRUE(
        game.HasLog("refdata/buildingitemdata line 3: ConsumableBase 2147483647 is outside 0..1000000"));
    // A map or row number is not clamped into another one: those rows are left out.
    EXPECT_EQ(RefBuildingItemData::cacheMap.size(), 1u);
    EXPECT_TRUE(
        game.HasLog("refdata/buildingitemdata line 4: WorldID 0 is outside 1..2147483647; row left out"));
    EXPECT_TRUE(
        game.HasLog("refdata/buildingitemdata line 5: Index -3 is outside 0..2147483647; row left out"));

    const RefFacilityData* press = RefFacilityData::cacheMap.Get(1);
    ASSERT_NE(press, nullptr);
    EXPECT_EQ(press->ListConsumable.at(0).ConsumableBase, RefLimits::kMaxAmount);
    EXPECT_EQ(press->ListConsumable.at(0).ConsumableAdd, RefLimits::kMaxAmount);
    // The raw material number -1 rises to 0, while the product number 99999 falls to the limit for
    // one production cycle, which is a separate constant from the one for building costs.
    EXPECT_EQ(press->RawMaterialNum_1, 0);
    EXPECT_EQ(press->ProductNum_1, RefLimits::kMaxCycleAmount);
    EXPECT_EQ(press->MaxLevel, RefLimits::kMaxLevel);
    // 1e40 is beyond what a float can hold, about 3.4e38. The result must still be the limit of
    // 86400 and not infinity, and the message must show the number as it was written.
    EXPECT_FLOAT_EQ(press->BuildTime, RefLimits::kMaxBuildTime);
    EXPECT_TRUE(
        game.HasLog("refdata/facilitydata line 3: BuildTime 1e40 is outside 0..86400; 86400 is used"));
    EXPECT_EQ(RefBuildingData::cacheMap.Get(1)->BuildingGrade, 0);
    EXPECT_TRUE(game.HasLog("refdata/buildingdata line 3: BuildingGrade -2 is outside 0..1000; 0 is used"));
}

TEST_F(RefRowsTest, UnreadableKeysAndBrokenFilesAreReportedWithFileAndLine) {
    // The bad key is in the middle row, so the count of 2 further down shows that reading goes on
    // after it.
    tables.Write(
        "buildingitemdata", kPartColumns,
        {{"1", "Cloister_Frame", "1", "1", "Cloister", "Frame", "Normal", "true", "Alloy", "1", "1", "", ""},
         {"x2", "Cloister_Floor", "1", "1", "Cloister", "Floor", "Ground", "true", "Alloy", "1", "1", "", ""},
         {"3", "Cloister_Wall", "1", "1", "Cloister", "Wall", "Wall", "true", "Alloy", "1", "1", "", ""}});
    // WriteRaw sets the exact bytes, which is needed for files that Write would not produce: one
    // that ends after its column names, one with bare carriage returns, and one with no content.
    // They are loaded together, so a broken file must not keep the others from being read.
    tables.WriteRaw("buildingdata",
                    "Buildings\nIndex\tBuildingType\tWorldID\tPreFacility\tName\tBuildingGrade\n");
    tables.WriteRaw("map", "Maps\rIndex\tMapName\r1\tFactory_1_1\r2\tFactory_2_1\r");
    tables.WriteRaw("facilitydata", "");
    tables.Load();
    EXPECT_EQ(RefBuildingItemData::cacheMap.size(), 2u);
    EXPECT_TRUE(game.HasLog(
        "refdata/buildingitemdata line 4: key \"x2\" of column Index is not valid; row left out"));
    EXPECT_TRUE(game.HasLog("refdata/buildingdata line 2: the table has column names but no rows"));
    EXPECT_TRUE(game.HasLog("refdata/facilitydata line 1: the table is empty"));
    EXPECT_EQ(RefMap::cacheMap.size(), 2u) << "CR-only line ends are read as line ends";
    EXPECT_EQ(RefMap::GetRef(2)->MapName, "Factory_2_1");
}

TEST_F(RefRowsTest, MissingTablesLeaveEmptyRegistries) {
    // Nothing was written, so each table fails to open. Load must still go through the whole list,
    // leaving empty registries and a message instead of stopping at the first failure.
    tables.Load();
    EXPECT_TRUE(RefFacilityData::cacheMap.empty());
    EXPECT_TRUE(RefBuildingItemData::cacheMap.empty());
    EXPECT_TRUE(RefBuildingData::cacheMap.empty());
    EXPECT_TRUE(RefMap::cacheMap.empty());
    EXPECT_TRUE(game.HasLog("Failed Load_RefData from refdata/map"));
    // Facility, part, building and map tables load in this order after the language table.
    std::vector<std::string> order;
    // rfind with position 0 can match at the start of the line alone, so it works as a prefix
    // test. The search for "start" then leaves one line per table and skips other LoadTable lines.
    for (const auto& line : game.Logs())
        if (line.text.rfind("LoadTable:<", 0) == 0 && line.text.find("start") != std::string::npos)
            order.push_back(line.text);
    const std::vector<std::string> expected = {
        "LoadTable:<language> start ...", "LoadTable:<facilitydata> start ...",
        "LoadTable:<buildingitemdata> start ...", "LoadTable:<buildingdata> start ...",
        "LoadTable:<map> start ..."};
    // The whole list is compared, so an extra, missing or moved table fails the test. A table
    // added to the loader has to be added here in its place.
    EXPECT_EQ(order, expected);
}

}  // namespace
