#pragma once
// SimulatedVideo: the stand-in for a rewarded video on desktop (--ads simulate), so every answer can be
// tried by hand: a full-screen panel counts five seconds down and answers 0 (watched); "Close" answers 1
// (closed early) and "Fail" 2 (failed). Built in code from plain UI pieces; it counts real time, so a
// paused or slowed game does not hold it.

#include <string>

#include "engine/scene/Component.h"
#include "framework/service/AdPlacement.h"

namespace engine::ui {
class Text;
}

class SimulatedVideo : public engine::Component {
public:
    static constexpr float kSeconds = 5.0f;
    static constexpr int kSortOrder = 32000;  // above every window
    static constexpr const char* kObjectName = "SimulatedVideo";

    // Shows the panel; `result` gets exactly one answer. A video already playing answers 2 to the new one.
    static void Play(IAdPlacement::VideoResult result);

    std::string TypeName() const override { return "SimulatedVideo"; }
    void Update() override;
    void OnDestroy() override;

    // Answers once and takes the panel away.
    void Finish(int code, const std::string& error);

    float timeLeft = kSeconds;

private:
    IAdPlacement::VideoResult result_;
    engine::ui::Text* countdown_ = nullptr;
    int shownSeconds_ = -1;
};
