/*
 * Glues save keys together from parts separated by underscores. The composers for worlds,
 * factories, building parts and facilities fix the order of the parts, and the functions in the
 * owners' namespaces supply the name constant and pass index and world through. Material keys are
 * layered on top: a base made from a part's or facility's key is wrapped with a prefix and the
 * material's name. Nothing here holds state, so equal arguments give the same key when saving and
 * when loading.
 */
#include "model/ModelSaveKeys.h"

namespace SaveKeys {

namespace {
std::string Join(std::string_view a, std::string_view b) {
    std::string out;
    // The extra 1 is room for the underscore, so the appends below need no second allocation.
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
    // The innermost Join runs first, which puts the index before the world: index 12 on world 3
    // ends in "_BuildingItemData_12_3".
    return Join(Join(Join(name, "BuildingItemData"), Num(index)), Num(worldId));
}

std::string FacilityDataKey(std::string_view name, int index, int worldId) {
    return Join(Join(Join(name, "FacilityData"), Num(index)), Num(worldId));
}

std::string PartCurrencyBase(std::string_view stateKey, std::string_view material) {
    return Join(stateKey, material);
}

std::string BuildCurrencyDataKey(std::string_view base, std::string_view material) {
    return Join(Join("BuildCurrencyData", base), material);
}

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
    // For index 12, world 3 and "Alloy" the base is
    // "Building_BuildItem_BuildingItemData_12_3_Alloy", and the wrapped key ends in
    // "_Alloy_Alloy". The repetition is part of the save format and must stay.
    return BuildCurrencyDataKey(PartCurrencyBase(BuildItemData::PartStateKey(index, worldId), material),
                                material);
}
std::string BuildCurrencyData::FacilityCurrencyBase(int index, int worldId) {
    return FacilityDataKey(Facility, index, worldId);
}
std::string BuildCurrencyData::FacilityCurrencyKey(int index, int worldId, std::string_view material) {
    // Here the material is added only once: index 4 on world 1 gives
    // "BuildCurrencyData_Facility_FacilityData_4_1_Alloy".
    return BuildCurrencyDataKey(FacilityCurrencyBase(index, worldId), material);
}

std::string FacilityData::LevelKey(int index, int worldId) {
    return FacilityDataKey(FACILITY_LEVEL, index, worldId);
}

std::string FacilityStorageData::StorageKey(int index, int worldId) {
    return FacilityDataKey(STORAGE_KEY, index, worldId);
}

}  // namespace SaveKeys
