/*
 * Offers the player a one-off delivery of the three raw materials. OnPreOpen looks up the current
 * world's storages, rolls an amount for each from its capacity and fills in the counters; the
 * button then leads to CollectResource, which hands over those same amounts and closes the window.
 * The amounts live in the reward fields between the two steps, so what is shown is what is
 * delivered.
 */
#include "windows/GoldItemWindow.h"

#include <cmath>

#include "engine/core/Random.h"
#include "framework/lang/UtilUi.h"
#include "framework/msg/Send.h"
#include "model/ModelEnums.h"
#include "model/facility/FacilityInfo.h"
#include "model/facility/FacilityStorageData.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"
#include "windows/WindowControls.h"
#include "workers/FighterCtrl.h"

int32_t GoldItemWindow::RewardFor(float mul, int32_t maxNum) {
    // A lift with no room offers the one token unit, never a random extra.
    if (maxNum <= 0) return 1;
    // Worked in 64 bits so that the random offset cannot overflow before the clamp. With mul 0.4 a
    // capacity of 30 gives a base of 12, and an offset of -3 makes it 9; a capacity of 5 gives 2,
    // and the same offset gives -1, which is raised to 1.
    int64_t base = static_cast<int64_t>(std::floor(mul * static_cast<float>(maxNum)));
    int64_t v = base + engine::Random::Range(-3, 2);
    return static_cast<int32_t>(std::clamp<int64_t>(v, 1, INT32_MAX));
}

void GoldItemWindow::InitCtrl() {
    using WindowControls::Find;
    btnSell = Find<engine::ui::Button>(*this, "Root/btnOK");
    txtTitle = Find<engine::ui::Text>(*this, "Root/title/txtTitle");
    txtDesc = Find<engine::ui::Text>(*this, "Root/txtTip");
    txtCountAlloy = Find<engine::ui::Text>(*this, "Root/Item/txtCount (1)");
    imgAlloy = Find<engine::ui::Image>(*this, "Root/Item/txtCount (1)/imgM");
    txtCountChip = Find<engine::ui::Text>(*this, "Root/Item/txtCount");
    imgChip = Find<engine::ui::Image>(*this, "Root/Item/txtCount/imgM");
    txtCountEnergy = Find<engine::ui::Text>(*this, "Root/Item/txtCount (2)");
    imgEnergy = Find<engine::ui::Image>(*this, "Root/Item/txtCount (2)/imgM");
    horizontalLayoutGroup = Find<engine::ui::HorizontalLayoutGroup>(*this, "Root/Item");
}

void GoldItemWindow::OnPreOpen() {
    FactoryMgr& factory = FactoryMgr::Instance();
    FacilityInfo* facilities = factory.curFactoryInfo ? factory.curFactoryInfo->facilityInfo.get() : nullptr;
    facilityDataAlloy = facilities ? facilities->GetStorage(EnumCurrencyType::Alloy) : nullptr;
    facilityDataChip = facilities ? facilities->GetStorage(EnumCurrencyType::Chip) : nullptr;
    facilityDataEnergy = facilities ? facilities->GetStorage(EnumCurrencyType::EnergyBar) : nullptr;
    // A missing world or storage counts as capacity 0, for which RewardFor returns 1.
    auto cap = [](FacilityStorageData* s) { return s ? s->maxNum : 0; };
    rewardIron = RewardFor(metalMul, cap(facilityDataAlloy));
    rewardGlass = RewardFor(glassMul, cap(facilityDataChip));
    rewardEnergy = RewardFor(energyMul, cap(facilityDataEnergy));

    const std::string world = std::to_string(factory.CurFactoryID());
    Util::SetSprite(imgAlloy.Get(), "Material_w" + world + "/Alloy", "UI");
    Util::SetSprite(imgChip.Get(), "Material_w" + world + "/Chip", "UI");
    Util::SetSprite(imgEnergy.Get(), "Material_w" + world + "/EnergyBar", "UI");
    if (auto* t = txtCountAlloy.Get()) t->SetText(std::to_string(rewardIron));
    if (auto* t = txtCountChip.Get()) t->SetText(std::to_string(rewardGlass));
    if (auto* t = txtCountEnergy.Get()) t->SetText(std::to_string(rewardEnergy));

    const bool energy = cap(facilityDataEnergy) != 0;
    if (auto* t = txtCountEnergy.Get()) t->gameObject().SetActive(energy);
    // The left padding depends on how many counters the row shows: -100 with three, -17 with two.
    if (auto* row = horizontalLayoutGroup.Get()) {
        row->padding.left = energy ? -100 : -17;
    }
    isShow = true;
}

// MainWindow reads isShow every frame and holds its satellite timer while it is true.
void GoldItemWindow::OnPreClose() { isShow = false; }

void GoldItemWindow::InitMsg() {
    WindowControls::OnClick(btnSell.Get(), this, [this] { CollectResource(); });
}

void GoldItemWindow::ClearMsg() { WindowControls::ClearClicks(btnSell.Get(), this); }

void GoldItemWindow::CollectResource() {
    if (!hasOpen) return;
    // Without energy storage rewardEnergy is still 1 although its counter is hidden, so the
    // capacity is checked again and 0 is delivered.
    const bool energy = facilityDataEnergy && facilityDataEnergy->maxNum != 0;
    const float alloy = static_cast<float>(rewardIron), chip = static_cast<float>(rewardGlass);
    const float bars = energy ? static_cast<float>(rewardEnergy) : 0.0f;
    FighterCtrl::Deliver(alloy, chip, bars);
    Send::SendMsg(SendType::RefreshResourcesCount);
    CloseWindow();
}
