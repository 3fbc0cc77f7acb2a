/*
 * Builds the panel in code and keeps the caller's callback in the component on its root object. A
 * video ends in one of three ways: the countdown in Update runs out, a button is clicked, or the
 * object is destroyed from outside. Each way moves the callback out of result_ before calling it,
 * so an empty result_ means "already answered" and the other ways then do nothing.
 */
#include "ads/layer/SimulatedVideo.h"

#include <cmath>

#include "engine/core/FrameTime.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
namespace ui = engine::ui;

// With anchors 0 to 1 and size zero the rect fills its parent; with both anchors on one point,
// size is its plain width and height around that point.
GameObject* MakeRect(const char* name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 position,
                     Vec2 size) {
    GameObject* go = engine::Scene::Current().CreateObject(name, &parent->transform());
    auto* rect = go->AddComponent<ui::RectTransform>();
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return go;
}

ui::Text* MakeText(GameObject* go, const std::string& text, int size) {
    auto* t = go->AddComponent<ui::Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetAlignment(ui::TextAnchor::MiddleCenter);
    t->SetColor(Color{1, 1, 1, 1});
    return t;
}

// The name is both the object's name and the label. x shifts the button from the middle of the
// parent: at -150 and 150, with a width of 240, the two buttons leave a gap of 60.
ui::Button* MakeButton(const char* name, GameObject* parent, float x, Color colour) {
    GameObject* go = MakeRect(name, parent, Vec2(0.5f, 0.2f), Vec2(0.5f, 0.2f), Vec2(x, 0), Vec2(240, 96));
    go->AddComponent<ui::Image>()->SetColor(colour);
    MakeText(MakeRect("Text", go, Vec2(0), Vec2(1), Vec2(0), Vec2(0)), name, 40);
    return go->AddComponent<ui::Button>();
}

}  // namespace

void SimulatedVideo::Play(IAdPlacement::VideoResult result) {
    if (!result) return;
    // The refusal goes to the new callback at once; the running video keeps its own callback and
    // its remaining time.
    if (engine::Scene::Current().FindObjectOfType<SimulatedVideo>(false)) {
        engine::Log::Warning("SimulatedVideo: a video is already playing");
        result(2, "a video is already playing");
        return;
    }
    engine::Log::Info("SimulatedVideo: playing a stand-in video of 5 s");
    GameObject* root = engine::Scene::Current().CreateObject(kObjectName);
    root->AddComponent<ui::RectTransform>();
    root->AddComponent<ui::Canvas>()->sortingOrder = kSortOrder;
    // Laid out for the whole reference: a larger interface scale grows it only where that stays on screen.
    root->AddComponent<ui::CanvasScaler>()->keepAtLeast = Vec2(750, 1334);
    root->AddComponent<ui::GraphicRaycaster>();

    // The screen behind takes no taps while the video plays.
    GameObject* shade = MakeRect("Shade", root, Vec2(0), Vec2(1), Vec2(0), Vec2(0));
    shade->AddComponent<ui::Image>()->SetColor(Color{0.02f, 0.03f, 0.08f, 0.94f});
    MakeText(MakeRect("Title", shade, Vec2(0.5f, 0.7f), Vec2(0.5f, 0.7f), Vec2(0), Vec2(700, 90)),
             "Rewarded video", 52);
    GameObject* count =
        MakeRect("Countdown", shade, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f), Vec2(0), Vec2(400, 200));

    auto* video = root->AddComponent<SimulatedVideo>();
    // Update and Finish do nothing while result_ is empty, so this is what starts the countdown.
    video->result_ = std::move(result);
    video->countdown_ = MakeText(count, "5", 140);
    ui::Button* close = MakeButton("Close", shade, -150, Color{0.35f, 0.38f, 0.45f, 1});
    ui::Button* fail = MakeButton("Fail", shade, 150, Color{0.75f, 0.22f, 0.2f, 1});
    // The listeners hold a Ref and not the bare pointer, so a click that arrives after the
    // component has gone finds null and is dropped.
    engine::Ref<SimulatedVideo> self(video);
    close->onClick.AddListener([self] {
        if (SimulatedVideo* v = self.Get()) v->Finish(1, "closed early");
    });
    fail->onClick.AddListener([self] {
        if (SimulatedVideo* v = self.Get()) v->Finish(2, "failed");
    });
}

void SimulatedVideo::Update() {
    if (!result_) return;
    timeLeft -= engine::FrameTime::UnscaledDelta();
    if (timeLeft <= 0.0f) {
        Finish(0, "");
        return;
    }
    // Rounded up, so 4.2 s left shows 5 and the last second shows 1. 0 is never shown, because the
    // branch above has ended the video by then.
    const int seconds = static_cast<int>(std::ceil(timeLeft));
    if (seconds != shownSeconds_ && countdown_) {
        shownSeconds_ = seconds;
        countdown_->SetText(std::to_string(seconds));
    }
}

void SimulatedVideo::Finish(int code, const std::string& error) {
    if (!result_) return;
    // The callback leaves the member before Destroy, so OnDestroy finds nothing to answer and
    // cannot add a second answer of 2. It is called last and from a local, so nothing of this
    // component is used after the callback has run.
    IAdPlacement::VideoResult result = std::move(result_);
    result_ = nullptr;
    engine::Log::Info("SimulatedVideo: answers " + std::to_string(code));
    gameObject().scene().Destroy(&gameObject());
    result(code, error);
}

void SimulatedVideo::OnDestroy() {
    // Taken away without an answer (scene change, quit): the caller still hears that it failed.
    if (result_) {
        IAdPlacement::VideoResult result = std::move(result_);
        result_ = nullptr;
        result(2, "the video was taken away");
    }
}
