#include "model/facility/FacilityStorageData.h"

#include <algorithm>

#include "framework/save/LocalSave.h"
#include "model/builditem/CountMath.h"
#include "model/factory/FactoryInfo.h"
#include "model/refdata/RefFacilityData.h"

FacilityStorageData::FacilityStorageData(const RefFacilityData* RefData, FacilityInfo* facilityInfo)
    : FacilityData(RefData, facilityInfo) {
    m_Storage =
        LocalSave::GetInt(SaveKeys::FacilityStorageData::StorageKey(RowIndex(), factoryInfo->WorldID), 0);
    EnumCurrencyType = RefData->ProdctionType_1;
}

void FacilityStorageData::SetLevelData() {
    FacilityData::SetLevelData();
    CreateTime = 20.0f;
    switch (RefData->FacilityType) {
        case FacilityType::AlloyPoint: maxNum = CountMath::Mul(Level(), 54); break;
        case FacilityType::ChipPoint: maxNum = CountMath::Mul(Level(), 33); break;
        case FacilityType::EnergyBarPoint: maxNum = CountMath::Mul(Level(), 30); break;
        default: maxNum = 0; break;
    }
}

void FacilityStorageData::SetStorage(int32_t value) {
    m_Storage = value;
    LocalSave::SetInt(SaveKeys::FacilityStorageData::StorageKey(RowIndex(), factoryInfo->WorldID), value);
}

void FacilityStorageData::AddStorage(int32_t num, bool useMax) {
    if (num > 0 && useMax && m_Storage >= maxNum) return;
    SetStorage(CountMath::Add(m_Storage, num));
}

void FacilityStorageData::AddTaskStorage(int32_t num) { taskNum = std::max(CountMath::Add(taskNum, num), 0); }
