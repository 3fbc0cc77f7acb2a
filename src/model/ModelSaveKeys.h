#pragma once
// The text of every key the construction model saves under, and the one composition of each: the game
// and its tests build keys only through these functions. The texts are the save format: changing one
// loses that value for every player. W is a world id, I the Index of a reference row, C a material's
// name ("Alloy").

#include <string>
#include <string_view>

namespace SaveKeys {

// The compositions the owners' GetSaveKey use.
std::string WorldKey(std::string_view name, int worldId);        // "{name}_{W}"
std::string FactoryInfoKey(std::string_view name, int worldId);  // "{name}_FactoryInfo_{W}"
std::string BuildingItemDataKey(std::string_view name, int index,
                                int worldId);  // "{name}_BuildingItemData_{I}_{W}"
std::string FacilityDataKey(std::string_view name, int index, int worldId);  // "{name}_FacilityData_{I}_{W}"
// The base a building part's material key is made from: "{stateKey}_{C}".
std::string PartCurrencyBase(std::string_view stateKey, std::string_view material);
std::string BuildCurrencyDataKey(std::string_view base,
                                 std::string_view material);  // "BuildCurrencyData_{0}_{1}"

namespace FactoryMgr {
inline constexpr const char* CUR_WORLD_ID_KEY = "CUR_WORLD_ID_KEY";              // int, default 1
inline constexpr const char* CURRENT_FACTORY_ID_KEY = "CURRENT_FACTORY_ID_KEY";  // int, default 1
}  // namespace FactoryMgr

namespace FactoryInfo {
inline constexpr const char* ISUNLOCK_KEY = "ISUNLOCK_KEY";
std::string UnlockKey(int worldId);  // bool, default false
}  // namespace FactoryInfo

namespace BuildingInfo {
inline constexpr const char* str_Building_Grade = "str_Building_Grade";
inline constexpr const char* BUILDING_RECORD_LIST = "BUILDING_RECORD_LIST";
inline constexpr const char* BUILDING_BUILDID = "BUILDING_BUILDID";
inline constexpr const char* BUILDING_LEFTTIME = "BUILDING_LEFTTIME";
std::string GradeKey(int worldId);       // int, default 0
std::string RecordListKey(int worldId);  // int list: queued part row indices
std::string BuildIdKey(int worldId);     // int list: their build ids
std::string LeftTimeKey(int worldId);    // float list: time left per queue slot
}  // namespace BuildingInfo

namespace FacilityInfo {
inline constexpr const char* FACILITY_RECORD_LIST = "FACILITY_RECORD_LIST";
inline constexpr const char* FACILITY_BUILDID = "FACILITY_BUILDID";
inline constexpr const char* FACILITY_LEFTTIME = "FACILITY_LEFTTIME";
std::string RecordListKey(int worldId);
std::string BuildIdKey(int worldId);
std::string LeftTimeKey(int worldId);
}  // namespace FacilityInfo

namespace BuildItemData {
inline constexpr const char* Building_BuildItem = "Building_BuildItem";
inline constexpr const char* FACILITY_STATE = "FACILITY_STATE";
std::string PartStateKey(int index, int worldId);      // BuildingState, default Lock
std::string FacilityStateKey(int index, int worldId);  // BuildingState, default from DefUnlock
}  // namespace BuildItemData

namespace BuildCurrencyData {
inline constexpr const char* Facility = "Facility";
// The part's state key, "_" and the material form the base, so the material occurs twice.
std::string PartCurrencyKey(int index, int worldId, std::string_view material);
// A facility's materials share one base: "Facility_FacilityData_{I}_{W}".
std::string FacilityCurrencyBase(int index, int worldId);
std::string FacilityCurrencyKey(int index, int worldId, std::string_view material);
}  // namespace BuildCurrencyData

namespace FacilityData {
inline constexpr const char* FACILITY_LEVEL = "FACILITY_LEVEL";
std::string LevelKey(int index, int worldId);  // int, default DefUnlock
}  // namespace FacilityData

namespace FacilityStorageData {
inline constexpr const char* STORAGE_KEY = "STORAGE_KEY";
std::string StorageKey(int index, int worldId);  // int, default 0
}  // namespace FacilityStorageData

namespace OfflineMgr {
inline constexpr const char* OfflineDate = "OfflineDate";  // text of seconds since 1970, default "0"
}

}  // namespace SaveKeys
