/*
 * Builds one button for each entry of the language list and turns a tap into a language change.
 * InitCtrl makes the copies, each LangBtnView labels its copy and wires the click, and the click
 * comes back to OnLanguage on the owning window.
 */
#include "windows/LanguageWindow.h"

#include "windows/WindowControls.h"

LangBtnView::LangBtnView(engine::GameObject* obj, SystemLanguage language, const std::string& name,
                         LanguageWindow* owner)
    : go(obj), lang(language) {
    if (!obj) return;
    button = obj->GetComponent<engine::ui::Button>();
    txtDesc = Util::GetChildControl<engine::ui::Text>(obj, "Text");
    if (auto* t = txtDesc.Get())
        t->SetText(name);  // the language's own name, never translated
    else
        engine::Log::Error("LanguageWindow: a language button has no Text child");
    obj->SetActive(true);
    if (auto* b = button.Get())
        b->onClick.AddListener([owner, language] { owner->OnLanguage(language); }, {this, 1});
}

LangBtnView::~LangBtnView() {
    if (auto* b = button.Get()) b->onClick.RemoveListener({this, 0});
}

void LanguageWindow::InitCtrl() {
    btnClose = WindowControls::Find<engine::ui::Button>(*this, "Root/BG/Top/btnClose");
    engine::Transform* temp = WindowControls::FindObject(*this, "Root/BG/Bg/Layout/Button");
    if (!temp) return;
    viewPrefab = &temp->gameObject();
    // The authored button only lends its parent and layer; the copies come from kButtonPrefab.
    temp->gameObject().SetActive(false);
    for (const auto& [lang, name] : LanguageMgr::Instance().languageDic()) {
        engine::GameObject* copy = WindowControls::CopyTemplate(kButtonPrefab, temp->parent());
        // Each pass asks for the same prefab, so one failed copy ends the loop; buttons already
        // made stay.
        if (!copy) break;
        copy->SetLayer(temp->gameObject().layer());
        copy->SetName(std::string("Lang_") + SystemLanguageName(lang));
        btnViewList.push_back(std::make_unique<LangBtnView>(copy, lang, name, this));
    }
}

void LanguageWindow::InitMsg() {
    WindowControls::OnClick(btnClose.Get(), this, [this] { CloseWindow(); });
}

void LanguageWindow::ClearMsg() { WindowControls::ClearClicks(btnClose.Get(), this); }

void LanguageWindow::OnLanguage(SystemLanguage lang) {
    // A tap that arrives while hasOpen is false changes nothing.
    if (!hasOpen) return;
    LanguageMgr::Instance().SetCurLang(lang);
    CloseWindow();
}
