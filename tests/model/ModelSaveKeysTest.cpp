// The model's save keys: the exact texts (the save format) and no two values sharing a key.

#include "model/ModelSaveKeys.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

namespace K = SaveKeys;

// Expected texts are written out in full rather than composed, so a change to a key builder cannot
// alter both sides at once. A changed text would leave values in existing saves under a key that
// is no longer read.
TEST(ModelSaveKeysTest, EveryKeyHasItsExactText) {
    // Row and world get different numbers, such as 17 and 3, so swapped arguments would show. The
    // part currency key ends with the currency twice and the facility one with it once; both forms
    // are part of the format.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {K::FactoryMgr::CUR_WORLD_ID_KEY, "CUR_WORLD_ID_KEY"},
        {K::FactoryMgr::CURRENT_FACTORY_ID_KEY, "CURRENT_FACTORY_ID_KEY"},
        {K::FactoryInfo::UnlockKey(3), "ISUNLOCK_KEY_FactoryInfo_3"},
        {K::BuildingInfo::GradeKey(3), "str_Building_Grade_3"},
        {K::BuildItemData::PartStateKey(17, 3), "Building_BuildItem_BuildingItemData_17_3"},
        {K::BuildCurrencyData::PartCurrencyKey(17, 3, "Alloy"),
         "BuildCurrencyData_Building_BuildItem_BuildingItemData_17_3_Alloy_Alloy"},
        {K::FacilityData::LevelKey(2, 3), "FACILITY_LEVEL_FacilityData_2_3"},
        {K::BuildItemData::FacilityStateKey(2, 3), "FACILITY_STATE_FacilityData_2_3"},
        {K::BuildCurrencyData::FacilityCurrencyKey(2, 3, "SmartChip"),
         "BuildCurrencyData_Facility_FacilityData_2_3_SmartChip"},
        {K::FacilityStorageData::StorageKey(2, 3), "STORAGE_KEY_FacilityData_2_3"},
        {K::BuildingInfo::RecordListKey(3), "BUILDING_RECORD_LIST_3"},
        {K::BuildingInfo::BuildIdKey(3), "BUILDING_BUILDID_3"},
        {K::BuildingInfo::LeftTimeKey(3), "BUILDING_LEFTTIME_3"},
        {K::FacilityInfo::RecordListKey(3), "FACILITY_RECORD_LIST_3"},
        {K::FacilityInfo::BuildIdKey(3), "FACILITY_BUILDID_3"},
        {K::FacilityInfo::LeftTimeKey(3), "FACILITY_LEFTTIME_3"},
        // The views' first-appearance flags are made by the owners' compositions.
        {K::FacilityDataKey("FacilityViewItem", 2, 3), "FacilityViewItem_FacilityData_2_3"},
        {K::BuildingItemDataKey("BuildingViewItem", 17, 3), "BuildingViewItem_BuildingItemData_17_3"},
        {K::OfflineMgr::OfflineDate, "OfflineDate"},
        // Numbers in plain decimal, however many digits.
        {K::BuildItemData::PartStateKey(0, 12), "Building_BuildItem_BuildingItemData_0_12"},
        {K::FacilityData::LevelKey(105, 1), "FACILITY_LEVEL_FacilityData_105_1"},
    };
    // A mismatch does not stop the loop, so one run reports every key that differs.
    for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

TEST(ModelSaveKeysTest, KeysOfDifferentWorldsAndRowsNeverCollide) {
    // Each builder takes the row first and the world second. The currency builders appear with two
    // currencies, so keys that differ in nothing but the currency are compared as well.
    const std::vector<std::function<std::string(int, int)>> perRow = {
        K::BuildItemData::PartStateKey,
        K::BuildItemData::FacilityStateKey,
        K::FacilityData::LevelKey,
        K::FacilityStorageData::StorageKey,
        [](int i, int w) { return K::FacilityDataKey("FacilityViewItem", i, w); },
        [](int i, int w) { return K::BuildingItemDataKey("BuildingViewItem", i, w); },
        [](int i, int w) { return K::BuildCurrencyData::PartCurrencyKey(i, w, "Alloy"); },
        [](int i, int w) { return K::BuildCurrencyData::PartCurrencyKey(i, w, "Chip"); },
        [](int i, int w) { return K::BuildCurrencyData::FacilityCurrencyKey(i, w, "Alloy"); },
        [](int i, int w) { return K::BuildCurrencyData::FacilityCurrencyKey(i, w, "Chip"); },
    };
    // These keys depend on the world alone, so they are made once per world instead of once per
    // row.
    const std::vector<std::function<std::string(int)>> perWorld = {
        K::FactoryInfo::UnlockKey,   K::BuildingInfo::GradeKey,    K::BuildingInfo::RecordListKey,
        K::BuildingInfo::BuildIdKey, K::BuildingInfo::LeftTimeKey, K::FacilityInfo::RecordListKey,
        K::FacilityInfo::BuildIdKey, K::FacilityInfo::LeftTimeKey,
    };
    std::set<std::string> seen;
    size_t made = 0;
    // Twelve worlds and rows 0 to 25 mix one-digit and two-digit numbers. Row 1 in world 12 and
    // row 11 in world 2 would both read 112 if the numbers were joined without a separator.
    for (int w = 1; w <= 12; ++w) {
        const std::string worldPart = "_" + std::to_string(w);
        // The substring test shows that the world number is present, but "_1" is also found in
        // "_12". Telling worlds apart therefore rests on the set comparison at the end.
        auto add = [&](const std::string& key) {
            ++made;
            seen.insert(key);
            EXPECT_NE(key.find(worldPart), std::string::npos) << key;
        };
        for (auto& f : perWorld) add(f(w));
        // Each world adds 8 world keys and 26 rows of 10 keys, 268 in all, which makes 3,216 over
        // the twelve worlds.
        for (int i = 0; i <= 25; ++i)
            for (auto& f : perRow) add(f(i, w));
    }
    // The set drops repeats, so a single collision leaves it one short of the number made.
    EXPECT_EQ(seen.size(), made);  // every (kind, row, world) has its own key
}

}  // namespace
