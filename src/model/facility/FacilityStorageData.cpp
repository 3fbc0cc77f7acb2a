/*
 * Keeps a facility's stock in memory and in the local save in step, and derives capacity and
 * production time from its level. The constructor loads the stock under a key made of row index
 * and world, and later changes pass through SetStorage, which writes the same key.
 */
#include "model/facility/FacilityStorageData.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "framework/save/LocalSave.h"
#include "model/builditem/CountMath.h"
#include "model/facility/FacilityRules.h"
#include "model/factory/FactoryInfo.h"
#include "model/refdata/RefFacilityData.h"

FacilityStorageData::FacilityStorageData(const RefFacilityData* RefData, FacilityInfo* facilityInfo)
    : FacilityData(RefData, facilityInfo) {
    const std::string key = SaveKeys::FacilityStorageData::StorageKey(RowIndex(), factoryInfo->WorldID);
    m_Storage = LocalSave::GetInt(key, 0);
    // A damaged save must not leave a store owing units: the lift would refill for ages before anyone
    // could take from it.
    if (m_Storage < 0) {
        engine::Log::Error("Saved store " + std::to_string(m_Storage) + " under " + key +
                           " is negative; using 0");
        // Only the member is corrected; the save keeps the negative number until the next
        // SetStorage.
        m_Storage = 0;
    }
    EnumCurrencyType = RefData->ProdctionType_1;
}

void FacilityStorageData::SetLevelData() {
    FacilityData::SetLevelData();
    CreateTime = FacilityRules::CreateTime(RefData->FacilityType, Level(), RefData->MaxLevel, 20.0f);
    maxNum = FacilityRules::Capacity(RefData->FacilityType, Level());
}

void FacilityStorageData::SetStorage(int32_t value) {
    m_Storage = value;
    LocalSave::SetInt(SaveKeys::FacilityStorageData::StorageKey(RowIndex(), factoryInfo->WorldID), value);
}

void FacilityStorageData::AddStorage(int32_t num, bool useMax) {
    // With 53 of 54 in stock, adding 5 gives 58 and the next increase is refused. Withdrawals pass
    // even when the store is full.
    if (num > 0 && useMax && m_Storage >= maxNum) return;
    SetStorage(CountMath::Add(m_Storage, num));
}

// Releasing 5 when 2 are reserved leaves 0, not -3.
void FacilityStorageData::AddTaskStorage(int32_t num) { taskNum = std::max(CountMath::Add(taskNum, num), 0); }
