#pragma once
// PrivacyPolicy: the buttons of the first-start privacy dialog ("FirstStartTip") and of the user
// agreement panel ("UserAgreement"). Found by name on the object it sits on: "BtnAgree", "BtnDisagree",
// "BtnUserAgreement", "BtnPrivacyPolicy", "BtnClose" (anywhere below it; a panel has the ones it needs).

#include "engine/scene/Component.h"

class PrivacyPolicy : public engine::Component {
public:
    std::string TypeName() const override { return "PrivacyPolicy"; }

    void OnClickUserAgreement();
    void OnClickPrivacyPolicy();
    void OnClickAgree();
    void OnClickDisagree();
    void OnClickClose();

    void Awake() override;
};
