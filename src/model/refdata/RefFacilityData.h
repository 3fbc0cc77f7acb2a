#pragma once
// RefFacilityData: one row of the facility table; the same rows serve every world.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framework/refdata/RefBase.h"
#include "framework/refdata/RefCache.h"
#include "model/ModelEnums.h"
#include "model/refdata/ConsumableData.h"
#include "model/refdata/ProdctionData.h"
#include "model/refdata/RawMaterialData.h"

class RefFacilityData : public RefBase {
public:
    static constexpr const char* kClassName = "RefFacilityData";
    RefFacilityData() : RefBase(kClassName) {}

    std::string GetFirstKeyName() const override { return "Index"; }
    bool LoadByLine(const RowMap& _value, int _line) override;

    int32_t Index = 0;
    ::FacilityType FacilityType = ::FacilityType::None;
    // Exists from the start: level 1, build complete, on a fresh world.
    bool DefUnlock = false;
    EnumCurrencyType RawMaterialType_1 = EnumCurrencyType::None;
    int32_t RawMaterialNum_1 = 0;
    EnumCurrencyType ProdctionType_1 = EnumCurrencyType::None;
    int32_t ProductNum_1 = 0;
    int32_t MaxLevel = 0;
    std::string Icon;
    std::string Tittle;
    std::string Content;
    float BuildTime = 0.0f;
    // The building whose structural parts must all be complete before this can be built or upgraded.
    BuildingType Prebuilding = BuildingType::None;
    // Read and kept; nothing uses it.
    ::FacilityType PreFacility = ::FacilityType::None;

    // Cost of the next level: base + level x add, per material, in column order.
    std::vector<ConsumableData> ListConsumable;
    std::map<EnumCurrencyType, ConsumableData> DicConsumable;
    std::vector<RawMaterialData> ListRawMaterial;
    std::map<EnumCurrencyType, RawMaterialData> DicRawMaterial;
    std::vector<ProdctionData> ListProdction;
    std::map<EnumCurrencyType, ProdctionData> DicProdction;

    static RefCache<int32_t, RefFacilityData> cacheMap;
};
