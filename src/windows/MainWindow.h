#pragma once
// MainWindow: the heads-up display of play: world progress bar and next world's emblem, the station
// and facility buttons with their "new" markers, the next-world button once every building stands,
// settings, the reward-offer panel and the satellite that offers free materials every 120 s. Under
// everything a full-screen touch area drives the camera and passes taps on to the world.

#include <memory>

#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/msg/MsgArgs.h"
#include "framework/proxy/BasePassEventTriggerSend.h"
#include "framework/window/BaseWindowWrapper.h"

class MainWindow : public BaseWindowWrapper<MainWindow> {
public:
    std::string TypeName() const override { return "MainWindow"; }
    ~MainWindow() override;

    engine::Ref<engine::ui::EventTrigger> imgCtrl;
    std::unique_ptr<Tallow::BasePassEventTriggerSend> baseEventTriggerSend;
    engine::Ref<engine::ui::Button> btnFac;
    engine::Ref<engine::GameObject> FacNew;
    engine::Ref<engine::ui::Button> btnSS;
    engine::Ref<engine::GameObject> SSNew;
    engine::Ref<engine::GameObject> rewardTimeProxy;
    engine::Ref<engine::ui::Button> btnSatellite;
    engine::Ref<engine::ui::Button> btnShop;
    engine::Ref<engine::ui::Button> btnMap;
    engine::Ref<engine::ui::Button> btnSet;
    engine::Ref<engine::ui::Image> imgWorld;
    engine::Ref<engine::ui::Image> imgFillWorld;
    engine::Ref<engine::ui::Text> txtFillWorld;
    engine::Ref<engine::ui::Button> btnCheating;

    float curGoldTime = 0.0f;
    float baseGoldTime = 120.0f;
    float goldTime = 120.0f;

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnClose() override;
    // The game's base screen: the back key leaves it alone.
    void OnBackPressed() override {}
    void InitMsg() override;
    void ClearMsg() override;

    void Reset();
    void RefreshNew();
    void RefreshFacNew();
    void RefreshSSNew();
    void RefreshMap();
    void RefreshWorldView();
    void RefreshWorldProgressView();
    void GoldItemToMaxToMax() { curGoldTime = goldTime; }
    void ShowGold() { curGoldTime = goldTime; }
    void RandomGold();
    void OnbtnHomePageClick();

    // The per-frame step, `dt` seconds of play.
    void Step(float dt);

    void OnBtnFacClick();
    void OnBtnSSClick();
    void OnBtnSatelliteClick();
    void OnBtnMapClick();
    void OnBtnSetClick();

    void OnADRewardShow(const MsgArgs& args);
    void OnRefreshMainNew(const MsgArgs& args);
    void OnCheckBuildEnd(const MsgArgs& args);
    void OnRefreshBuildProgress(const MsgArgs& args);
    void OnShowTip(const MsgArgs& args);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    bool msgOn_ = false;
};
