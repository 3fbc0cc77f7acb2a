#pragma once
// MachineStorageData: a processing machine: input material loaded and not yet processed, and a
// stock of its product.

#include <cstdint>

#include "model/builditem/CountMath.h"
#include "model/facility/FacilityStorageData.h"

class MachineStorageData : public FacilityStorageData {
public:
    MachineStorageData(const RefFacilityData* RefData, FacilityInfo* facilityInfo);

    // Capacity 5 x level + 5; production time falling from its level-0 value to a quarter of it at the
    // highest level.
    void SetLevelData() override;

    void AddTempStorage(int32_t num) { TempStorage = CountMath::Add(TempStorage, num); }
    // Input and output amounts of one cycle.
    int32_t GetRawMatNum() const;
    int32_t GetProductionNum() const;

    int32_t TempStorage = 0;
    ::EnumCurrencyType EnumCurrencyTypeRaw = ::EnumCurrencyType::None;
    ::EnumCurrencyType EnumCurrencyTypeProduct = ::EnumCurrencyType::None;
};
