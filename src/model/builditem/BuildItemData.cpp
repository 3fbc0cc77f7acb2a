/*
 * Carries one build through its saved state: deliveries count only in Building, the last one moves
 * it to WaitBuildOver, Update runs the wait, and BuildComplete ends in BuildOver. The owner learns
 * of this through messages that carry the item. Of the state and the wait timers only the state is
 * stored here, so an item loaded in WaitBuildOver starts its wait again from 0.
 */
#include "model/builditem/BuildItemData.h"

#include "engine/core/Log.h"
#include "framework/msg/Send.h"
#include "framework/save/LocalSave.h"
#include "model/ModelSaveKeys.h"

BuildItemData::BuildItemData(std::string stateSaveKey, ::BuildType BuildType, float buildTime,
                             int32_t defaultStateValue)
    : stateSaveKey(std::move(stateSaveKey)), BuildType(BuildType), buildTime(buildTime) {
    // The parameter of the same name has been moved from by now, so the key has to be read through
    // this->.
    int32_t stored = LocalSave::GetInt(this->stateSaveKey, defaultStateValue);
    if (!IsDefinedEnum(static_cast<BuildingState>(stored))) {
        engine::Log::Error("Saved build state " + std::to_string(stored) + " under " + this->stateSaveKey +
                           " is not a state; using " + std::to_string(defaultStateValue));
        stored = defaultStateValue;
    }
    m_state = static_cast<BuildingState>(stored);
}

void BuildItemData::SetState(BuildingState state) {
    m_state = state;
    LocalSave::SetInt(stateSaveKey, static_cast<int32_t>(state));
}

void BuildItemData::ClearBuildCurrencyData() {
    BuildDataDic.clear();
    BuildCurrencyTypeList.clear();
}

void BuildItemData::AddBuildCurrencyData(const ConsumableData& data) {
    // Growing the base leaves CostCount as it was; the cost follows at the next SetCost, so
    // materials are added before costs are set.
    if (auto* existing = BuildDataDic.Find(data.EnumCurrencyType)) {
        (*existing)->AddConsumableData(data);
        return;
    }
    std::string saveKey = SaveKeys::PartCurrencyBase(stateSaveKey, EnumName(data.EnumCurrencyType));
    BuildDataDic.Set(data.EnumCurrencyType,
                     std::make_unique<BuildCurrencyData>(data, BuildType, std::move(saveKey), this));
    BuildCurrencyTypeList.push_back(data.EnumCurrencyType);
}

void BuildItemData::AddBuildCurrencyData(const ConsumableData& data, const std::string& saveKeyBase) {
    if (BuildDataDic.Contains(data.EnumCurrencyType)) {
        engine::Log::Error("Material " + EnumName(data.EnumCurrencyType) + " is listed twice for " +
                           stateSaveKey);
        return;
    }
    BuildDataDic.Set(data.EnumCurrencyType,
                     std::make_unique<BuildCurrencyData>(data, BuildType, saveKeyBase, this));
    BuildCurrencyTypeList.push_back(data.EnumCurrencyType);
}

BuildCurrencyData* BuildItemData::GetCurrencyData(EnumCurrencyType type) const {
    const auto* data = BuildDataDic.Find(type);
    return data ? data->get() : nullptr;
}

void BuildItemData::AddCurrency(EnumCurrencyType type, int32_t count, const std::function<void()>& action) {
    if (m_state != BuildingState::Building) return;
    BuildCurrencyData* data = GetCurrencyData(type);
    if (!data) return;
    data->AddBuildCount(count);
    // CheckCount stands on the left so that the state moves on even when no action was given.
    if (CheckCount() && action) action();
}

bool BuildItemData::CheckCount() {
    if (m_state != BuildingState::Building) return false;
    for (const auto& [type, data] : BuildDataDic)
        if (!data->IsBuildComplete()) return false;
    // Leaving Building first makes a repeated call return false, so CheckBuildStart goes out once
    // per build. An item without materials passes the loop and moves on at its first check.
    SetState(BuildingState::WaitBuildOver);
    Send::SendMsg(SendType::CheckBuildStart, {MsgArg(this)});
    curBuildTime = 0.0f;
    tempBuildTime = 0.0f;
    return true;
}

BuildCurrencyData* BuildItemData::GetCanUseCurrencyData() {
    for (const auto& [type, data] : BuildDataDic)
        if (!data->IsBuildComplete() && data->TaskLeftCount > 0) return data.get();
    return nullptr;
}

bool BuildItemData::IsAllBuildComplete() const {
    // A facility clears its deliveries for the next level while it stays in BuildOver, so the
    // state decides before the counts do.
    if (m_state == BuildingState::BuildOver) return true;
    for (const auto& [type, data] : BuildDataDic)
        if (!data->IsBuildComplete()) return false;
    return true;
}

bool BuildItemData::IsAllTaskComplete() const {
    if (m_state == BuildingState::BuildOver) return true;
    for (const auto& [type, data] : BuildDataDic)
        if (data->TaskLeftCount > 0) return false;
    return true;
}

void BuildItemData::BuildComplete() {
    // FacilityInfo::CheckBuildEnd completes a level only with nothing left to reserve, so the
    // materials are filled before the message is sent.
    DataMax();
    SetState(BuildingState::BuildOver);
    Send::SendMsg(SendType::CheckBuildEnd, {MsgArg(this)});
}

void BuildItemData::DataMax() {
    for (const auto& [type, data] : BuildDataDic) data->MaxCount();
}

float BuildItemData::GetBuildProgress() const { return buildTime > 0.0f ? curBuildTime / buildTime : 1.0f; }

float BuildItemData::GetProgress() const {
    // Summed in 64 bits, as several saturated counts would overflow 32. Units are weighed, not
    // materials: 12/20 and 5/30 give 17/50 = 0.34.
    int64_t built = 0, cost = 0;
    for (const auto& [type, data] : BuildDataDic) {
        built += data->BuildCount();
        cost += data->CostCount;
    }
    if (cost <= 0) return 1.0f;
    return static_cast<float>(built) / static_cast<float>(cost);
}

std::optional<std::string> BuildItemData::GetProgressDes(EnumCurrencyType type) const {
    if (const BuildCurrencyData* data = GetCurrencyData(type)) return data->GetProgressDes();
    return std::nullopt;
}

void BuildItemData::Update(float dt) {
    if (m_state != BuildingState::WaitBuildOver) return;
    curBuildTime += dt;
    // Limits the message to about ten a second: at 0.016 s a frame it goes out on the 7th frame,
    // at 0.112 s.
    if (curBuildTime - tempBuildTime >= 0.1f) {
        tempBuildTime = curBuildTime;
        Send::SendMsg(SendType::WaitBuildTimeChange, {MsgArg(this)});
    }
    if (curBuildTime >= buildTime) {
        curBuildTime = 0.0f;
        tempBuildTime = 0.0f;
        BuildComplete();
    }
}
