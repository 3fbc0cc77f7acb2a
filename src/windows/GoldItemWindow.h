#pragma once
// GoldItemWindow: the abandoned satellite's cargo: a handful of each raw material, sized from the lifts'
// capacities, that the ship brings in when the player collects it.

#include <cstdint>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "framework/window/BaseWindowWrapper.h"

class FacilityStorageData;

class GoldItemWindow : public BaseWindowWrapper<GoldItemWindow> {
public:
    std::string TypeName() const override { return "GoldItemWindow"; }

    engine::Ref<engine::ui::Button> btnSell;                               // "Root/btnOK"
    engine::Ref<engine::ui::Text> txtTitle;                                // "Root/title/txtTitle"
    engine::Ref<engine::ui::Text> txtDesc;                                 // "Root/txtTip"
    engine::Ref<engine::ui::Text> txtCountAlloy;                           // "Root/Item/txtCount (1)"
    engine::Ref<engine::ui::Image> imgAlloy;                               // "Root/Item/txtCount (1)/imgM"
    engine::Ref<engine::ui::Text> txtCountChip;                            // "Root/Item/txtCount"
    engine::Ref<engine::ui::Image> imgChip;                                // "Root/Item/txtCount/imgM"
    engine::Ref<engine::ui::Text> txtCountEnergy;                          // "Root/Item/txtCount (2)"
    engine::Ref<engine::ui::Image> imgEnergy;                              // "Root/Item/txtCount (2)/imgM"
    engine::Ref<engine::ui::HorizontalLayoutGroup> horizontalLayoutGroup;  // "Root/Item"
    float metalMul = 0.4f, glassMul = 0.4f, energyMul = 0.4f;
    int32_t rewardIron = 0, rewardGlass = 0, rewardEnergy = 0;
    FacilityStorageData* facilityDataAlloy = nullptr;
    FacilityStorageData* facilityDataChip = nullptr;
    FacilityStorageData* facilityDataEnergy = nullptr;
    bool isShow = false;

    // max(floor(mul x capacity) + r, 1), r from -3 to 2; exactly 1 for a capacity of 0.
    static int32_t RewardFor(float mul, int32_t maxNum);

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnPreClose() override;
    void InitMsg() override;
    void ClearMsg() override;
    void CollectResource();
};
