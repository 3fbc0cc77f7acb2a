#pragma once
// RefBuildingItemData: one row of the building part table.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framework/refdata/RefBase.h"
#include "framework/refdata/RefCache.h"
#include "model/ModelEnums.h"
#include "model/refdata/ConsumableData.h"

class RefBuildingItemData : public RefBase {
public:
    static constexpr const char* kClassName = "RefBuildingItemData";
    RefBuildingItemData() : RefBase(kClassName) {}

    std::string GetFirstKeyName() const override { return "Index"; }
    bool LoadByLine(const RowMap& _value, int _line) override;

    int32_t Index = 0;
    ::BuildingUnlockedItem BuildingUnlockedItem = ::BuildingUnlockedItem::None;
    int32_t WorldID = 0;
    // Visible build steps; every material amount is multiplied by it.
    int32_t BuildCount = 0;
    ::BuildingType BuildingType = ::BuildingType::None;
    ::BuildSegmType BuildSegmType = ::BuildSegmType::Other;
    ::BuildViewCompType BuildViewCompType = ::BuildViewCompType::Normal;
    // Structural parts are built strictly in row order; equipment once the structure stands.
    bool IsInfrastructure = false;
    float BuildTime = 0.0f;
    std::string Icon;
    std::string Tittle;

    // From "ConsumableType" / "ConsumableBase": amount per build step, in column order.
    std::vector<ConsumableData> ListConsumable;
    std::map<EnumCurrencyType, ConsumableData> DicConsumable;

    static RefCache<int32_t, RefBuildingItemData> cacheMap;
};
