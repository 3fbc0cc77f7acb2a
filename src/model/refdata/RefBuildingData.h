#pragma once
// RefBuildingData: one row of the building table: a building of one map.

#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "framework/refdata/RefBase.h"
#include "framework/refdata/RefCache.h"
#include "model/ModelEnums.h"

class RefBuildingData : public RefBase {
public:
    static constexpr const char* kClassName = "RefBuildingData";
    RefBuildingData() : RefBase(kClassName) {}

    std::string GetFirstKeyName() const override { return "Index"; }
    bool LoadByLine(const RowMap& _value, int _line) override;

    int32_t Index = 0;
    ::BuildingType BuildingType = ::BuildingType::None;
    int32_t WorldID = 0;
    // Column "PreFacility": the facility that must have finished its current build first.
    FacilityType Prebuilding = FacilityType::None;
    std::string Name;
    int32_t BuildingGrade = 0;

    // Not a column: the building's centre in the world scene, filled in by its view.
    engine::Vec3 midPos{0.0f, 0.0f, 0.0f};

    static RefCache<int32_t, RefBuildingData> cacheMap;
};
