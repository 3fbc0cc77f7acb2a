#pragma once
// BuildCurrencyData: one material requirement of a build: how much is needed (cost), delivered
// (build count, saved), on its way (task count, reserved by workers) and still free to reserve.

#include <cstdint>
#include <string>

#include "model/ModelEnums.h"
#include "model/builditem/CountMath.h"
#include "model/refdata/ConsumableData.h"

class BuildItemData;

class BuildCurrencyData {
public:
    BuildCurrencyData(const ::ConsumableData& data, ::BuildType buildType, std::string SaveKey,
                      BuildItemData* buildItemData);
    virtual ~BuildCurrencyData() = default;

    // "BuildCurrencyData_{SaveKey}_{material}".
    virtual std::string GetSaveKey() const;
    // Cost of a level: base + level x add.
    virtual void SetCost(int32_t level);
    virtual bool IsBuildComplete() const { return m_buildCount >= CostCount; }

    int32_t BuildCount() const { return m_buildCount; }
    // Stores a changed count (and what is left to reserve) and sends BuildCurrencyChange with the owner;
    // an unchanged one does nothing.
    void SetBuildCount(int32_t value);

    // Reservation by a worker; negative counts release, never below 0.
    void AddTaskCount(int32_t count);
    // Delivery: moves units from reserved to delivered; the delivered count never exceeds the cost.
    void AddBuildCount(int32_t count);
    // Delivered = cost, nothing reserved.
    void MaxCount();
    void SetLeftCount();
    void AddConsumableData(const ::ConsumableData& data) {
        BaseCount = CountMath::Add(BaseCount, data.ConsumableBase);
    }
    // "12/20".
    std::string GetProgressDes() const;

    ::ConsumableData ConsumableData;
    ::BuildType buildType;
    EnumCurrencyType CurrencyType;
    int32_t CostCount = 0;
    int32_t TaskCount = 0;
    int32_t TaskLeftCount = 0;
    int32_t BaseCount = 0;
    int32_t AddCount = 0;
    BuildItemData* buildItemData;
    std::string SaveKey;

private:
    int32_t m_buildCount = 0;
    std::string storeKey_;
};
