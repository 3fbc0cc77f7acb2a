/*
 * Tracks one material of a build: how much it costs, how much has been delivered, how much is
 * reserved by tasks and how much is still free to reserve. Only the delivered count is saved; it
 * is loaded in the constructor, and a change to it is stored and announced in SetBuildCount. The
 * other methods adjust cost or reservations and then recompute the free amount.
 */
#include "model/build/BuildCurrencyData.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "framework/msg/Send.h"
#include "framework/save/LocalSave.h"
#include "framework/save/SaveKeys.h"

BuildCurrencyData::BuildCurrencyData(const ::ConsumableData& data, ::BuildType buildType, std::string SaveKey,
                                     BuildItemData* buildItemData)
    : ConsumableData(data),
      buildType(buildType),
      CurrencyType(data.EnumCurrencyType),
      BaseCount(data.ConsumableBase),
      AddCount(data.ConsumableAdd),
      buildItemData(buildItemData),
      SaveKey(std::move(SaveKey)) {
    storeKey_ = SaveKeys::BuildCurrencyDataKey(this->SaveKey, EnumName(CurrencyType));
    int32_t stored = LocalSave::GetInt(storeKey_, 0);
    if (stored < 0) {
        engine::Log::Error("Saved delivered count " + std::to_string(stored) + " under " + storeKey_ +
                           " is negative; using 0");
        stored = 0;
    }
    // Loading goes through the setter, so a stored count that differs from the current one is also
    // written back and announced.
    SetBuildCount(stored);
    SetLeftCount();
}

std::string BuildCurrencyData::GetSaveKey() const { return storeKey_; }

void BuildCurrencyData::SetCost(int32_t level) {
    CostCount = BaseCount + level * AddCount;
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
    TaskCount = std::max(TaskCount + count, 0);
    SetLeftCount();
}

void BuildCurrencyData::AddBuildCount(int32_t count) {
    // A delivery uses up its reservation. With cost 10, 8 delivered and 5 reserved, a delivery of
    // 3 leaves 2 reserved and caps the delivered count at 10 rather than 11.
    TaskCount = std::max(TaskCount - count, 0);
    int32_t next = m_buildCount + count;
    if (next > CostCount) next = CostCount;
    if (next < 0) next = 0;
    SetBuildCount(next);
    // Needed although SetBuildCount does this too: that method returns early when the count is
    // unchanged, and the reservation may still have moved.
    SetLeftCount();
}

void BuildCurrencyData::MaxCount() {
    TaskCount = 0;
    SetBuildCount(CostCount);
    SetLeftCount();
}

void BuildCurrencyData::SetLeftCount() { TaskLeftCount = std::max(CostCount - m_buildCount - TaskCount, 0); }

std::string BuildCurrencyData::GetProgressDes() const {
    return std::to_string(m_buildCount) + "/" + std::to_string(CostCount);
}
