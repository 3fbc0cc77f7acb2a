/*
 * Connects the buttons of the privacy panel to PlatformManager. Awake finds each button by object
 * name and adds a listener that calls the matching handler; agreeing, disagreeing and closing also
 * destroy the panel, while the two document buttons leave it open.
 */
#include "platform/privacy/PrivacyPolicy.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "platform/PlatformManager.h"

namespace {

// The first button with the name wins; null if there is none, and bind then skips that action.
engine::ui::Button* FindButton(engine::GameObject& root, const std::string& name) {
    for (engine::ui::Button* b : root.GetComponentsInChildren<engine::ui::Button>(true))
        if (b->gameObject().name() == name) return b;
    return nullptr;
}

}  // namespace

void PrivacyPolicy::Awake() {
    engine::Ref<PrivacyPolicy> self(this);
    auto bind = [&](const char* name, void (PrivacyPolicy::*action)()) {
        if (engine::ui::Button* b = FindButton(gameObject(), name)) {
            b->onClick.AddListener([self, action] {
                if (PrivacyPolicy* p = self.Get()) (p->*action)();
            });
        }
    };
    bind("BtnAgree", &PrivacyPolicy::OnClickAgree);
    bind("BtnDisagree", &PrivacyPolicy::OnClickDisagree);
    bind("BtnUserAgreement", &PrivacyPolicy::OnClickUserAgreement);
    bind("BtnPrivacyPolicy", &PrivacyPolicy::OnClickPrivacyPolicy);
    bind("BtnClose", &PrivacyPolicy::OnClickClose);
}

void PrivacyPolicy::OnClickUserAgreement() { PlatformManager::Instance()->ShowUserAgreement(); }
void PrivacyPolicy::OnClickPrivacyPolicy() { PlatformManager::Instance()->ShowPrivacyPolicy(); }

void PrivacyPolicy::OnClickAgree() {
    // The answer is passed on before the panel that carries this handler is destroyed.
    PlatformManager::Instance()->agreeAgreement();
    gameObject().scene().Destroy(&gameObject());
}

void PrivacyPolicy::OnClickDisagree() {
    PlatformManager::Instance()->exitGame();
    gameObject().scene().Destroy(&gameObject());
}

// Removes the panel without reporting either answer.
void PrivacyPolicy::OnClickClose() { gameObject().scene().Destroy(&gameObject()); }
