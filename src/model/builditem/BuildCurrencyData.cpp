/*
 * Keeps the delivered, reserved and still needed amounts of one material of a build, with the
 * arithmetic guarded against 32-bit overflow. SetCost must run before deliveries are booked,
 * because AddBuildCount caps the delivered count at the cost. Changes to that count pass through
 * SetBuildCount, which saves and announces them, while reservations live in memory only.
 */
#include "model/builditem/BuildCurrencyData.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "framework/msg/Send.h"
#include "framework/save/LocalSave.h"
#include "model/ModelSaveKeys.h"

BuildCurrencyData::BuildCurrencyData(const ::ConsumableData& data, ::BuildType buildType, std::string SaveKey,
                                     BuildItemData* buildItemData)
    : ConsumableData(data),
      buildType(buildType),
      CurrencyType(data.EnumCurrencyType),
      BaseCount(data.ConsumableBase),
      AddCount(data.ConsumableAdd),
      buildItemData(buildItemData),
      SaveKey(std::move(SaveKey)) {
    // Reads the member through this, because the parameter of the same name has already been moved
    // from.
    storeKey_ = SaveKeys::BuildCurrencyDataKey(this->SaveKey, EnumName(CurrencyType));
    int32_t stored = LocalSave::GetInt(storeKey_, 0);
    if (stored < 0) {
        engine::Log::Error("Saved delivered count " + std::to_string(stored) + " under " + storeKey_ +
                           " is negative; using 0");
        stored = 0;
    }
    SetBuildCount(stored);
    SetLeftCount();
}

std::string BuildCurrencyData::GetSaveKey() const { return storeKey_; }

// With base 10 and 5 per level, level 3 costs 25; with -4 per level the result would be -2 and
// becomes 0.
void BuildCurrencyData::SetCost(int32_t level) {
    // Never below 0: a cost that falls with the level must not read as material owed back.
    CostCount = std::max(CountMath::Saturate(BaseCount + static_cast<int64_t>(level) * AddCount), 0);
    SetLeftCount();
}

void BuildCurrencyData::SetBuildCount(int32_t value) {
    if (value == m_buildCount) return;
    m_buildCount = value;
    SetLeftCount();
    LocalSave::SetInt(storeKey_, value);
    Send::SendMsg(SendType::BuildCurrencyChange, {MsgArg(buildItemData)});
}

void BuildCurrencyData::AddTaskCount(int32_t count) {
    TaskCount = std::max(CountMath::Add(TaskCount, count), 0);
    SetLeftCount();
}

void BuildCurrencyData::AddBuildCount(int32_t count) {
    // Widened before negating, since the lowest 32-bit value has no positive counterpart in 32
    // bits.
    TaskCount = std::max(CountMath::Add(TaskCount, -static_cast<int64_t>(count)), 0);
    // The inner max keeps the upper bound from dropping below 0, as std::clamp requires ordered
    // bounds.
    const int32_t next = std::clamp(CountMath::Add(m_buildCount, count), 0, std::max(CostCount, 0));
    SetBuildCount(next);
    SetLeftCount();
}

void BuildCurrencyData::MaxCount() {
    TaskCount = 0;
    SetBuildCount(CostCount);
    SetLeftCount();
}

void BuildCurrencyData::SetLeftCount() {
    // With cost 10, 4 delivered and 3 reserved, 3 units are left to reserve.
    const int64_t left = static_cast<int64_t>(CostCount) - m_buildCount - TaskCount;
    TaskLeftCount = std::max(CountMath::Saturate(left), 0);
}

std::string BuildCurrencyData::GetProgressDes() const {
    return std::to_string(m_buildCount) + "/" + std::to_string(CostCount);
}
