/*
 * Runs the tapping game from show to hand-back. BeginBox resets the round and stores the callback,
 * taps raise `value`, Step drains it and eases the slider towards it, and reaching `videoTimes`
 * asks for a video whose answer ends in Finish. `value` is the real score; the slider only trails
 * behind it. Awake has to find the parts before the first BeginBox, because the tap is bound only
 * once.
 */
#include "platform/privacy/VideoBox.h"

#include <algorithm>

#include "engine/core/FrameTime.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "platform/PlatformManager.h"

namespace {

// The part named `name` anywhere below `root`.
engine::Transform* Part(engine::Transform& root, const std::string& name) {
    // Depth first: a match deep inside an earlier child wins over a direct child further on.
    // `root` itself is not tested.
    for (engine::Transform* c : root.children()) {
        if (c->gameObject().name() == name) return c;
        if (engine::Transform* t = Part(*c, name)) return t;
    }
    return nullptr;
}

}  // namespace

void VideoBox::Awake() {
    engine::Transform& self = gameObject().transform();
    if (engine::Transform* models = Part(self, "Models")) {
        for (engine::Transform* child : models->children()) modelList.emplace_back(&child->gameObject());
        animChicken = models->gameObject().GetComponent<engine::Animator>();
    }
    if (engine::Transform* bar = Part(self, "Bar"))
        scrollbar = bar->gameObject().GetComponent<engine::ui::Slider>();
    if (engine::Transform* tap = Part(self, "Click"))
        click = tap->gameObject().GetComponent<engine::ui::Button>();
    if (modelList.empty() || !scrollbar.Get() || !click.Get())
        engine::Log::Error("VideoBox: the box lacks its looks, its bar or its tap area");
}

void VideoBox::BeginBox(int index, std::function<void()> doneCallback) {
    gameObject().SetActive(true);
    // Later rounds skip this block; a second listener would make one tap count twice.
    if (!bound_) {
        // Once per box, when it first shows.
        bound_ = true;
        if (engine::ui::Slider* s = scrollbar.Get()) {
            s->minValue = 0;
            s->maxValue = 10;
        }
        if (engine::ui::Button* b = click.Get()) {
            engine::Ref<VideoBox> self(this);
            b->onClick.AddListener([self] {
                if (VideoBox* box = self.Get()) box->ClickBox();
            });
        }
    }
    // An index that matches no look hides them all.
    for (size_t i = 0; i < modelList.size(); ++i)
        if (engine::GameObject* m = modelList[i].Get()) m->SetActive(static_cast<int>(i) == index);
    videoTimes = static_cast<float>(engine::Random::Range(5, 7));
    time = 0;
    value = 0;
    asking_ = false;
    if (engine::ui::Slider* s = scrollbar.Get()) s->SetValueWithoutNotify(0);
    cb = std::move(doneCallback);
}

void VideoBox::ClickBox() {
    time = 0;
    // Without pauses the values run 0.8, 1.6, 2.4, 3.2, 3.7, 4.2, 4.7, 5.2, so a threshold of 5
    // falls on the eighth tap.
    value += value < 3 ? 0.8f : 0.5f;
    value = std::min(value, 10.0f);
    if (engine::Animator* a = animChicken.Get()) a->SetTrigger("Birth");
    if (value >= videoTimes && !asking_) {
        asking_ = true;
        engine::Ref<VideoBox> self(this);
        auto done = [self] {
            if (VideoBox* box = self.Get()) box->Finish();
        };
        PlatformManager::Instance()->showAd("hideBox", {"rewardedAd"}, done,
                                            [done](const std::string&) { done(); });
    }
}

void VideoBox::Finish() {
    asking_ = false;
    gameObject().SetActive(false);
    // The callback is moved out before it runs, so it may call BeginBox again without its new `cb`
    // being wiped here.
    std::function<void()> done = std::move(cb);
    cb = nullptr;
    if (done) done();
}

void VideoBox::Step(float dt) {
    time += dt;
    // A tap and a drop both restart the timer, so at 0.2 s a pause of 0.6 s costs about 3.
    if (time >= autoReduceTime) {
        time = 0;
        value = std::clamp(value - 1.0f, 0.0f, 10.0f);
    }
    if (engine::ui::Slider* s = scrollbar.Get()) {
        const float v = s->value();
        // Covers a share of the remaining gap: a tenth at dt 0.05. The clamp keeps a long frame
        // from overshooting.
        s->SetValueWithoutNotify(v + (value - v) * std::clamp(2.0f * dt, 0.0f, 1.0f));
    }
}

void VideoBox::Update() { Step(engine::FrameTime::Delta()); }
