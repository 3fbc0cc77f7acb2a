#pragma once
// LanguageWindow: one button per language the game offers, each named in its own language; a tap
// switches the game to it and closes the window.

#include <memory>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/lang/LanguageMgr.h"
#include "framework/window/BaseWindowWrapper.h"

class LanguageWindow;

// One language button.
class LangBtnView {
public:
    LangBtnView(engine::GameObject* go, SystemLanguage lang, const std::string& name, LanguageWindow* owner);
    ~LangBtnView();
    LangBtnView(const LangBtnView&) = delete;
    LangBtnView& operator=(const LangBtnView&) = delete;

    engine::Ref<engine::GameObject> go;
    SystemLanguage lang;
    engine::Ref<engine::ui::Button> button;
    engine::Ref<engine::ui::Text> txtDesc;  // child "Text"
};

class LanguageWindow : public BaseWindowWrapper<LanguageWindow> {
public:
    std::string TypeName() const override { return "LanguageWindow"; }

    static constexpr const char* kButtonPrefab = "UI/Prefab/LanguageButton";

    engine::Ref<engine::ui::Button> btnClose;    // "Root/BG/Top/btnClose"
    engine::Ref<engine::GameObject> viewPrefab;  // "Root/BG/Bg/Layout/Button", hidden template
    std::vector<std::unique_ptr<LangBtnView>> btnViewList;

    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnLanguage(SystemLanguage lang);
};
