#pragma once
// MachineStorageData: a processing machine: input material loaded and not yet processed, and a
// stock of its product.

#include <cstdint>

#include "model/builditem/CountMath.h"
#include "model/facility/FacilityStorageData.h"

class MachineStorageData : public FacilityStorageData {
public:
    MachineStorageData(const RefFacilityData* RefData, FacilityInfo* facilityInfo);

    // Capacity and production time come from its type's rule, as for every store (FacilityRules).

    void AddTempStorage(int32_t num) { TempStorage = CountMath::Add(TempStorage, num); }
    // Input and output amounts of one cycle.
    int32_t GetRawMatNum() const;
    int32_t GetProductionNum() const;

    int32_t TempStorage = 0;
    ::EnumCurrencyType EnumCurrencyTypeRaw = ::EnumCurrencyType::None;
    ::EnumCurrencyType EnumCurrencyTypeProduct = ::EnumCurrencyType::None;
};
