#pragma once
// FacilityStorageData: a facility that holds material: a raw-material point, or the base of a machine.
// Its stock is saved; what workers have reserved is not.

#include <cstdint>

#include "model/builditem/CountMath.h"
#include "model/facility/FacilityData.h"

class FacilityStorageData : public FacilityData {
public:
    static constexpr const char* STORAGE_KEY = SaveKeys::FacilityStorageData::STORAGE_KEY;

    FacilityStorageData(const RefFacilityData* RefData, FacilityInfo* facilityInfo);

    // Capacity and production time of its type at its level (FacilityRules).
    void SetLevelData() override;

    // Adds to the stock, unless it is an increase with useMax while the stock is already full. One
    // addition may go above the capacity; nothing is clamped.
    void AddStorage(int32_t num, bool useMax);
    // Reservations by workers (positive) and their release (negative); never below 0.
    void AddTaskStorage(int32_t num);
    // Stock not promised to anyone.
    int32_t GetStorageNum() const { return CountMath::Saturate(static_cast<int64_t>(m_Storage) - taskNum); }

    int32_t Storage() const { return m_Storage; }
    void SetStorage(int32_t value);

    // The material held: the row's product.
    ::EnumCurrencyType EnumCurrencyType = ::EnumCurrencyType::None;
    int32_t taskNum = 0;
    int32_t maxNum = 0;

private:
    int32_t m_Storage = 0;
};
