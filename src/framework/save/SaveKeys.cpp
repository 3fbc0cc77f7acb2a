#include "framework/save/SaveKeys.h"

namespace SaveKeys {

namespace {
std::string Join(std::string_view a, std::string_view b) {
    std::string out;
    out.reserve(a.size() + b.size() + 1);
    out.append(a).append("_").append(b);
    return out;
}
std::string Num(int n) { return std::to_string(n); }
}  // namespace

std::string WorldKey(std::string_view name, int worldId) { return Join(name, Num(worldId)); }

std::string FactoryInfoKey(std::string_view name, int worldId) {
    return Join(Join(name, "FactoryInfo"), Num(worldId));
}

std::string BuildingItemDataKey(std::string_view name, int index, int worldId) {
    return Join(Join(Join(name, "BuildingItemData"), Num(index)), Num(worldId));
}

std::string FacilityDataKey(std::string_view name, int index, int worldId) {
    return Join(Join(Join(name, "FacilityData"), Num(index)), Num(worldId));
}

std::string BuildCurrencyDataKey(std::string_view first, std::string_view second) {
    return Join(Join("BuildCurrencyData", first), second);
}

std::string StepTypeKey(std::string_view name, std::string_view stepType) { return Join(name, stepType); }

std::string FactoryInfo::UnlockKey(int worldId) { return FactoryInfoKey(ISUNLOCK_KEY, worldId); }

std::string BuildingInfo::GradeKey(int worldId) { return WorldKey(str_Building_Grade, worldId); }
std::string BuildingInfo::RecordListKey(int worldId) { return WorldKey(BUILDING_RECORD_LIST, worldId); }
std::string BuildingInfo::BuildIdKey(int worldId) { return WorldKey(BUILDING_BUILDID, worldId); }
std::string BuildingInfo::LeftTimeKey(int worldId) { return WorldKey(BUILDING_LEFTTIME, worldId); }

std::string FacilityInfo::RecordListKey(int worldId) { return WorldKey(FACILITY_RECORD_LIST, worldId); }
std::string FacilityInfo::BuildIdKey(int worldId) { return WorldKey(FACILITY_BUILDID, worldId); }
std::string FacilityInfo::LeftTimeKey(int worldId) { return WorldKey(FACILITY_LEFTTIME, worldId); }

std::string BuildItemData::PartStateKey(int index, int worldId) {
    return BuildingItemDataKey(Building_BuildItem, index, worldId);
}
std::string BuildItemData::FacilityStateKey(int index, int worldId) {
    return FacilityDataKey(FACILITY_STATE, index, worldId);
}

std::string BuildCurrencyData::PartCurrencyKey(int index, int worldId, std::string_view material) {
    return BuildCurrencyDataKey(Join(BuildItemData::PartStateKey(index, worldId), material), material);
}
std::string BuildCurrencyData::FacilityCurrencyKey(int index, int worldId, std::string_view material) {
    return BuildCurrencyDataKey(FacilityDataKey(Facility, index, worldId), material);
}

std::string FacilityData::LevelKey(int index, int worldId) {
    return FacilityDataKey(FACILITY_LEVEL, index, worldId);
}

std::string FacilityStorageData::StorageKey(int index, int worldId) {
    return FacilityDataKey(STORAGE_KEY, index, worldId);
}

std::string FacilityViewItem::FirstShowKey(int index, int worldId) {
    return FacilityDataKey(FacilityViewItem, index, worldId);
}

std::string BuildingViewItem::FirstShowKey(int index, int worldId) {
    return BuildingItemDataKey(BuildingViewItem, index, worldId);
}

std::string BaseTutorial::FeaturesOpenIDKey(std::string_view stepType) {
    return StepTypeKey(FeaturesOpenID, stepType);
}
std::string BaseTutorial::IsEndKey(std::string_view stepType) { return StepTypeKey(IsEnd, stepType); }

}  // namespace SaveKeys
