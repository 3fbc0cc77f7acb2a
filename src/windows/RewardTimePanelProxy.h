#pragma once
// RewardTimePanelProxy: the reward panel of the main window ("Root/ADRewardTime"). One button per timed
// offer while it is on offer, with the time left to take it (a tap opens the ads window), and one display
// per running boost with the time it still runs. It listens to the boost messages only while the main
// window is open; the main window drives its clocks outside tutorials.

#include <map>
#include <memory>
#include <string>

#include "ads/ADRewardInfo.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/msg/MsgArgs.h"

// One offer button.
class ADRewardBtnView {
public:
    ADRewardBtnView(ADRewardType type, engine::GameObject& go);
    ~ADRewardBtnView();
    void Show(bool on);
    void Step(float dt);
    void RefreshTime();

    ADRewardType type;
    engine::Ref<engine::GameObject> go;
    engine::Ref<engine::ui::Button> button;
    engine::Ref<engine::ui::Text> txtTime;
    engine::Ref<engine::ui::Image> imgIcon;
    ADRewardInfo* info = nullptr;
    float curTime = 0.0f;
    float refreshTime = 1.0f;
};

// One running-boost display.
class ADRewardTimeView {
public:
    ADRewardTimeView(ADRewardType type, engine::GameObject& go);
    // Shown and refreshed while the boost runs, hidden once it waits; left as it is while on offer.
    void Refresh();
    void Step(float dt);
    void RefreshTime();

    ADRewardType type;
    engine::Ref<engine::GameObject> go;
    engine::Ref<engine::ui::Image> imgIcon;
    engine::Ref<engine::ui::Text> txtTime;
    ADRewardInfo* info = nullptr;
    float curTime = 0.0f;
    float refreshTime = 1.0f;
};

class RewardTimePanelProxy : public engine::Component {
public:
    std::string TypeName() const override { return "RewardTimePanelProxy"; }

    // The proxy of `panel`, built on first use.
    static RewardTimePanelProxy& Of(engine::GameObject& panel);
    // "02:05" for 125 s; whole seconds, never below zero.
    static std::string FormatTime(float seconds);

    void SetData();    // Refresh, then listen
    void ClearData();  // stop listening
    void Step(float dt);
    void Refresh();
    ADRewardBtnView* GetBtn(ADRewardType type);
    ADRewardTimeView* GetView(ADRewardType type);

    std::map<ADRewardType, std::unique_ptr<ADRewardBtnView>> btnDic;
    std::map<ADRewardType, std::unique_ptr<ADRewardTimeView>> timeDic;

protected:
    void OnDestroy() override;

private:
    void Build();
    void OnADRewardShow(const MsgArgs& args);
    void OnADRewardShowBtn(const MsgArgs& args);
    void OnAdRewardHide(const MsgArgs& args);
    void OnADRewardStateChange(const MsgArgs& args);

    bool built_ = false;
    bool msgOn_ = false;
};
