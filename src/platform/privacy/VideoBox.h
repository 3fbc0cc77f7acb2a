#pragma once
// VideoBox: the reward box, a tapping game shown by a strategy's "box" step. Each tap fills the bar
// (0.8 while below 3, then 0.5) and plays "Birth" on the box's animator; a pause longer than
// autoReduceTime costs 1. A bar at or past videoTimes (drawn 5..7 per box) plays a rewarded video, and
// whatever the video's answer the box goes and the strategy carries on.
//
// Parts it finds by name anywhere below it: "Models" (one child per look) (an Animator on "Models" may carry
// the "Birth" clip), a Slider on "Bar" and a Button on "Click".

#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Animator;
class GameObject;
namespace ui {
class Button;
class Slider;
}  // namespace ui
}  // namespace engine

class VideoBox : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> modelList;
    engine::Ref<engine::ui::Slider> scrollbar;
    engine::Ref<engine::ui::Button> click;
    engine::Ref<engine::Animator> animChicken;
    float videoTimes = 8;
    float autoReduceTime = 0.2f;
    float time = 0;
    float value = 0;
    std::function<void()> cb;

    std::string TypeName() const override { return "VideoBox"; }

    // Shows the box with look `index`, empty, with a new threshold; `doneCallback` runs when it goes.
    void BeginBox(int index, std::function<void()> doneCallback);
    void ClickBox();
    // One frame of `dt` seconds: the drop timer and the bar's easing.
    void Step(float dt);

    void Awake() override;
    void Update() override;

private:
    void Finish();
    bool bound_ = false;
    bool asking_ = false;  // a video is on its way; taps meanwhile ask for no second one
};
