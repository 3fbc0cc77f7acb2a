/*
 * Gives a machine its materials, capacity and production time on top of the stock it inherits. The
 * time falls evenly with the level, from the base of its type to a quarter of it at the highest
 * level.
 */
#include "model/facility/MachineStorageData.h"

#include "model/builditem/CountMath.h"
#include "model/refdata/RefFacilityData.h"

namespace {
// Production time at level 0, and how much of it the highest level takes away.
struct CycleTime {
    float base;
    float gain;
};
CycleTime MachineCycle(FacilityType type) {
    switch (type) {
        case FacilityType::PressingMachine: return {0.8f, 0.6f};
        case FacilityType::PunchingMachine: return {1.2f, 0.9f};
        case FacilityType::FortifyMachine: return {1.6f, 1.2f};
        case FacilityType::PackagingMachine: return {2.0f, 1.5f};
        case FacilityType::UpdaterMachine: return {2.4f, 1.8f};
        // A base of 0 marks a type that is no machine; SetLevelData then keeps the inherited
        // values.
        default: return {0.0f, 0.0f};
    }
}
}  // namespace

MachineStorageData::MachineStorageData(const RefFacilityData* RefData, FacilityInfo* facilityInfo)
    : FacilityStorageData(RefData, facilityInfo) {
    // Only the first entry of each list counts; an empty list gives None here and 0 in the two
    // getters below.
    EnumCurrencyTypeRaw = RefData->ListRawMaterial.empty()
                              ? ::EnumCurrencyType::None
                              : RefData->ListRawMaterial.front().EnumCurrencyType;
    EnumCurrencyTypeProduct = RefData->ListProdction.empty()
                                  ? ::EnumCurrencyType::None
                                  : RefData->ListProdction.front().EnumCurrencyType;
}

void MachineStorageData::SetLevelData() {
    // Must come first: it sets 20 s and a capacity of 0, which the lines below replace.
    FacilityStorageData::SetLevelData();
    const CycleTime cycle = MachineCycle(RefData->FacilityType);
    if (cycle.base <= 0.0f) return;
    // Level 0 already holds 5, level 4 holds 25.
    maxNum = CountMath::Add(CountMath::Mul(5, Level()), 5);
    // Without a highest level the time stays at its level-0 value.
    if (RefData->MaxLevel <= 0) {
        CreateTime = cycle.base;
        return;
    }
    // A PressingMachine with 10 levels takes 0.8 - 0.06 x 5 = 0.5 s at level 5 and 0.2 s at level
    // 10.
    CreateTime =
        cycle.base - cycle.gain / static_cast<float>(RefData->MaxLevel) * static_cast<float>(Level());
}

int32_t MachineStorageData::GetRawMatNum() const {
    return RefData->ListRawMaterial.empty() ? 0 : RefData->ListRawMaterial.front().num;
}

int32_t MachineStorageData::GetProductionNum() const {
    return RefData->ListProdction.empty() ? 0 : RefData->ListProdction.front().num;
}
