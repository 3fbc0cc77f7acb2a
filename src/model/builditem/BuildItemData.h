#pragma once
// BuildItemData: everything that is built (a building part or one facility level) as a build state, a
// finishing wait and one BuildCurrencyData per material. Workers reserve and deliver through it; when
// every material is in, it waits out its build time and is complete.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/refdata/OrderedMap.h"
#include "model/ModelEnums.h"
#include "model/builditem/BuildCurrencyData.h"
#include "model/refdata/ConsumableData.h"

class IBuildData;

class BuildItemData {
public:
    // The state is read from the store under `stateSaveKey`, `defaultStateValue` when absent.
    BuildItemData(std::string stateSaveKey, ::BuildType BuildType, float buildTime,
                  int32_t defaultStateValue);

    BuildingState State() const { return m_state; }
    // Stores the state; sends nothing.
    void SetState(BuildingState state);

    void ClearBuildCurrencyData();
    // A building part's material: an existing one grows its base, a new one is saved under
    // "{stateSaveKey}_{material}".
    void AddBuildCurrencyData(const ConsumableData& data);
    // A facility's material, saved under `saveKeyBase`; a material already present is refused.
    void AddBuildCurrencyData(const ConsumableData& data, const std::string& saveKeyBase);

    // A delivery of `count` units, ignored unless Building and the material is needed. `action` runs
    // when this delivery completed the last material.
    void AddCurrency(EnumCurrencyType type, int32_t count, const std::function<void()>& action);
    // Every material in while Building: moves to WaitBuildOver and sends CheckBuildStart.
    bool CheckCount();
    // The first material, in material order, not complete and with units free to reserve.
    BuildCurrencyData* GetCanUseCurrencyData();
    BuildCurrencyData* GetCurrencyData(EnumCurrencyType type) const;
    bool IsAllBuildComplete() const;
    bool IsAllTaskComplete() const;
    // Fills every material, BuildOver, sends CheckBuildEnd.
    void BuildComplete();
    void DataMax();
    // Progress of the finishing wait.
    float GetBuildProgress() const;
    // Delivered over needed, summed over the materials (1 when nothing is needed).
    float GetProgress() const;
    // "12/20" for a needed material; nothing otherwise.
    std::optional<std::string> GetProgressDes(EnumCurrencyType type) const;
    // The finishing wait, `dt` seconds on; every frame for the current world.
    void Update(float dt);

    std::string stateSaveKey;
    ::BuildType BuildType;
    Tallow::OrderedMap<EnumCurrencyType, std::unique_ptr<BuildCurrencyData>> BuildDataDic;
    std::vector<EnumCurrencyType> BuildCurrencyTypeList;
    float curBuildTime = 0.0f;
    float tempBuildTime = 0.0f;
    float buildTime = 1.0f;
    // The part or facility this item belongs to (set by the owner).
    IBuildData* owner = nullptr;

private:
    BuildingState m_state = BuildingState::Lock;
};
