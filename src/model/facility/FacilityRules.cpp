/*
 * Answers which facility makes a material, and from what, by searching the loaded facility rows,
 * and works out store capacity and production time from a constant table of types. The lookups by
 * material all go through RowMaking, so with no rows loaded they answer None or false. Capacity
 * and CreateTime use RuleOf instead and need no row.
 */
#include "model/facility/FacilityRules.h"

#include <array>

#include "model/builditem/CountMath.h"
#include "model/refdata/RefFacilityData.h"

namespace {
// type rules begin
constexpr std::array<FacilityRules::TypeRule, 8> kTypeRules = {{
    {FacilityType::AlloyPoint, 0, 54, 20.0f, 0.0f},
    {FacilityType::ChipPoint, 0, 33, 20.0f, 0.0f},
    {FacilityType::EnergyBarPoint, 0, 30, 20.0f, 0.0f},
    {FacilityType::PressingMachine, 5, 5, 0.8f, 0.6f},
    {FacilityType::PunchingMachine, 5, 5, 1.2f, 0.9f},
    {FacilityType::FortifyMachine, 5, 5, 1.6f, 1.2f},
    {FacilityType::PackagingMachine, 5, 5, 2.0f, 1.5f},
    {FacilityType::UpdaterMachine, 5, 5, 2.4f, 1.8f},
}};
// type rules end
}  // namespace

std::span<const FacilityRules::TypeRule> FacilityRules::TypeRules() { return kTypeRules; }

const FacilityRules::TypeRule* FacilityRules::RuleOf(FacilityType type) {
    for (const TypeRule& r : kTypeRules)
        if (r.type == type) return &r;
    return nullptr;
}

bool FacilityRules::IsMaterial(EnumCurrencyType type) {
    const int v = static_cast<int>(type);
    return v >= 1 && v <= 8;
}

const RefFacilityData* FacilityRules::RowMaking(EnumCurrencyType type) {
    if (!IsMaterial(type)) return nullptr;
    // The first matching row in map order wins, so two rows with the same product would leave the
    // later one unseen here.
    for (const auto& [index, row] : RefFacilityData::cacheMap)
        if (row && row->ProdctionType_1 == type) return row.get();
    return nullptr;
}

FacilityType FacilityRules::StoreOf(EnumCurrencyType type) {
    const RefFacilityData* row = RowMaking(type);
    return row ? row->FacilityType : FacilityType::None;
}

EnumCurrencyType FacilityRules::RawOf(EnumCurrencyType type) {
    const RefFacilityData* row = RowMaking(type);
    // A row that names its own product as raw material also yields None.
    if (!row || row->RawMaterialType_1 == type || !IsMaterial(row->RawMaterialType_1))
        return EnumCurrencyType::None;
    return row->RawMaterialType_1;
}

bool FacilityRules::IsRaw(EnumCurrencyType type) {
    const RefFacilityData* row = RowMaking(type);
    return row && !IsMaterial(row->RawMaterialType_1);
}

int32_t FacilityRules::Capacity(FacilityType type, int32_t level) {
    const TypeRule* r = RuleOf(type);
    // A PressingMachine at level 3 holds 3 x 5 + 5 = 20; an AlloyPoint has no base, so at level 0
    // it holds nothing.
    return r ? CountMath::Add(CountMath::Mul(level, r->capacityPerLevel), r->capacityBase) : 0;
}

float FacilityRules::CreateTime(FacilityType type, int32_t level, int32_t maxLevel, float fallback) {
    const TypeRule* r = RuleOf(type);
    if (!r) return fallback;
    // Leaving here for maxLevel 0 also keeps the division below from dividing by zero.
    if (r->createTimeGain == 0.0f || maxLevel <= 0) return r->createTime;
    // With createTime 0.8, gain 0.6 and maxLevel 10, level 5 gives 0.8 - 0.06 x 5 = 0.5 s. The
    // level is not clamped.
    return r->createTime - r->createTimeGain / static_cast<float>(maxLevel) * static_cast<float>(level);
}
