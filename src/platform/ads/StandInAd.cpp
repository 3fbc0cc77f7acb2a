/*
 * Takes a card from spawning to its single answer. Show stores the callback in cb_ and ties the
 * button to Finish; Finish and OnDestroy both empty cb_ before calling it, so whichever comes
 * first answers and the other finds nothing.
 */
#include "platform/ads/StandInAd.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "platform/ads/PlatformUi.h"

StandInAd* StandInAd::Show(const std::string& name, engine::Transform* parent, AdapterBase::AdCallback cb,
                           const std::string& closedMessage) {
    engine::GameObject* go = PlatformUi::Spawn(name, parent);
    if (!go) {
        if (cb) cb(2, "no stand-in " + name + " in this build");
        return nullptr;
    }
    auto* ad = go->AddComponent<StandInAd>();
    ad->cb_ = std::move(cb);
    ad->closedMessage_ = closedMessage;
    engine::Ref<StandInAd> self(ad);
    if (engine::ui::Button* close = PlatformUi::ButtonAt(go, "Card/BtnClose")) {
        close->onClick.AddListener([self] {
            if (StandInAd* a = self.Get()) a->Finish(0, a->closedMessage_);
        });
    } else {
        // Without the button the player could not close the card, so it is answered and removed
        // here, and the caller gets null.
        engine::Log::Error("StandInAd: " + name + " has no Card/BtnClose; it answers at once");
        ad->Finish(0, closedMessage);
        return nullptr;
    }
    engine::Log::Info("StandInAd: showing " + name);
    return ad;
}

void StandInAd::Finish(int code, const std::string& message) {
    // Taken out before Destroy so that OnDestroy cannot answer again; the explicit null is needed
    // because a moved-from std::function has no specified state.
    AdapterBase::AdCallback cb = std::move(cb_);
    cb_ = nullptr;
    if (!IsDestroying()) gameObject().scene().Destroy(&gameObject());
    if (cb) cb(code, message);
}

void StandInAd::OnDestroy() {
    // Still set only when the card goes without Finish, for example along with its parent.
    if (cb_) {
        AdapterBase::AdCallback cb = std::move(cb_);
        cb_ = nullptr;
        cb(goneCode, "the stand-in ad was taken away");
    }
}
