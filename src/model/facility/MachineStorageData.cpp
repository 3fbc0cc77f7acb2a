/*
 * Takes a machine's input and output, material and amount per cycle, from the first entry of the
 * row's raw-material and production lists; later entries play no part here.
 */
#include "model/facility/MachineStorageData.h"

#include "model/refdata/RefFacilityData.h"

MachineStorageData::MachineStorageData(const RefFacilityData* RefData, FacilityInfo* facilityInfo)
    : FacilityStorageData(RefData, facilityInfo) {
    // The materials are copied once, at construction, while the amounts below are read from the
    // row on each call. An empty list gives None here and 0 there.
    EnumCurrencyTypeRaw = RefData->ListRawMaterial.empty()
                              ? ::EnumCurrencyType::None
                              : RefData->ListRawMaterial.front().EnumCurrencyType;
    EnumCurrencyTypeProduct = RefData->ListProdction.empty()
                                  ? ::EnumCurrencyType::None
                                  : RefData->ListProdction.front().EnumCurrencyType;
}

int32_t MachineStorageData::GetRawMatNum() const {
    return RefData->ListRawMaterial.empty() ? 0 : RefData->ListRawMaterial.front().num;
}

int32_t MachineStorageData::GetProductionNum() const {
    return RefData->ListProdction.empty() ? 0 : RefData->ListProdction.front().num;
}
