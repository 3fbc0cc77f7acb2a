/*
 * Runs the guide window's hints, from showing a text to the callback after it is closed. The talk
 * hints go through StartTyping, which starts a text tween and clears isShowOver; the tween's end
 * sets it, and from then on Update turns a press into Hide. The button hint has no typing phase
 * and calls Hide from its click. Every path ends in GuideHintView::Hide, which also closes the
 * owning window.
 */
#include "windows/GuideHintView.h"

#include <utility>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/tween/TextTween.h"
#include "framework/lang/UtilUi.h"
#include "framework/refdata/RefLanguage.h"
#include "framework/util/Util.h"
#include "windows/GuideWindow.h"
#include "windows/WindowControls.h"

GuideHintView::GuideHintView(engine::GameObject* go, GuideWindow* owner) : gameObject(go), owner_(owner) {
    if (go) transform = &go->transform();
}

bool GuideHintView::IsShown() const {
    auto* go = gameObject.Get();
    return go && go->activeSelf();
}

void GuideHintView::Show(std::function<void()> callBack) {
    closeCallBack = std::move(callBack);
    if (auto* go = gameObject.Get()) go->SetActive(true);
}

void GuideHintView::Hide() {
    if (auto* go = gameObject.Get()) go->SetActive(false);
    if (owner_) owner_->CloseWindow();
    // The callback is taken out of the field before it runs. It may therefore show this hint again
    // with a new callback without that one being lost or the running one being destroyed.
    if (auto run = std::exchange(closeCallBack, nullptr)) run();
}

GuideHintTalkView::GuideHintTalkView(engine::GameObject* go, GuideWindow* owner) : GuideHintView(go, owner) {
    txtTitle = Util::GetChildControl<engine::ui::Text>(go, "Hint_bg/txtTitle");
    txtDesc = Util::GetChildControl<engine::ui::Text>(go, "Hint_bg/txtDesc");
    if (go && !txtDesc) engine::Log::Error("GuideWindow: the hint " + go->name() + " has no Hint_bg/txtDesc");
}

// The tween's completion handler holds a plain pointer to this object, so the tween must not
// outlive it.
GuideHintTalkView::~GuideHintTalkView() { txtTw.Kill(); }

// Only three results are possible: 49 characters give 1.5, 50 to 74 give 2, and from 75 on the
// limit of 2.5 applies.
float GuideHintTalkView::TypeDuration(size_t characters) {
    if (characters < 50) return 1.5f;
    return std::min(std::floor(static_cast<float>(characters) / 25.0f), 2.5f);
}

void GuideHintTalkView::ShowLine(engine::ui::Text* text, const std::string& key) {
    if (!text) return;
    if (key.empty()) {
        text->gameObject().SetActive(false);
        return;
    }
    WindowControls::CheckTextKey(key);
    Util::SetText(text, key);
    text->gameObject().SetActive(true);
}

void GuideHintTalkView::Show(const std::string& desc, const std::string& title,
                             std::function<void()> callBack) {
    ShowLine(txtTitle.Get(), title);
    StartTyping(desc, std::move(callBack));
}

// Restarts the bubble with the translated text of the key. strDesc keeps the full text so that
// Hide can put it in whole.
void GuideHintTalkView::StartTyping(const std::string& key, std::function<void()> callBack) {
    WindowControls::CheckTextKey(key);
    strDesc = RefLanguage::GetValue(key);
    // A tween left from the previous text would go on writing into the same field and could mark
    // the new text as complete too early.
    txtTw.Kill();
    if (auto* t = txtDesc.Get()) {
        t->SetText("");
        t->supportRichText = true;
        t->gameObject().SetActive(true);
        engine::Ref<engine::ui::Text> ref = t;
        // The length is counted in characters, not bytes: 60 two-byte letters take 2 seconds,
        // where 120 would take 2.5. The setter goes through a Ref and checks it, since the text
        // object can be destroyed while the tween runs.
        txtTw = engine::Tween::Text(strDesc, TypeDuration(engine::Utf8Length(strDesc)),
                                    [ref](const std::string& s) {
                                        if (auto* txt = ref.Get()) txt->SetText(s);
                                    })
                    .SetEase(engine::Ease::Linear)
                    .OnComplete([this] { isShowOver = true; });
    }
    // The base class has to be named, because the three-argument Show of this class hides the one
    // with only a callback.
    GuideHintView::Show(std::move(callBack));
    // The previous Hide left this true, and a tap would otherwise close the new text while it is
    // still being typed.
    isShowOver = false;
    if (!txtDesc) isShowOver = true;  // nothing to type; a tap closes it
}

void GuideHintTalkView::Update() {
    // A press during typing is dropped; it neither speeds up the text nor is remembered for later.
    if (!IsShown() || !isShowOver) return;
    bool pressed = engine::Input::GetMouseButtonDown(0);
    // On a phone the primary pointer is the first finger.
    for (const engine::Touch& t : engine::Input::pointerTouches())
        pressed |= t.phase == engine::TouchPhase::Began;
    if (pressed) Hide();
}

// Can also be called before the typing is done, so it stops the tween and sets the full text
// itself before the base class closes the window.
void GuideHintTalkView::Hide() {
    txtTw.Kill();
    if (auto* t = txtDesc.Get()) t->SetText(strDesc);
    isShowOver = true;
    GuideHintView::Hide();
}

GuideHintTalkEndView::GuideHintTalkEndView(engine::GameObject* go, GuideWindow* owner)
    : GuideHintTalkView(go, owner) {
    txtEnd = Util::GetChildControl<engine::ui::Text>(go, "Hint_bg/txtEnd");
}

// Sets the closing line before the typing starts, so it is visible from the beginning and not only
// once the text is complete.
void GuideHintTalkEndView::ShowEnd(const std::string& desc, const std::string& end,
                                   std::function<void()> callBack) {
    ShowLine(txtEnd.Get(), end);
    StartTyping(desc, std::move(callBack));
}

GuideHintFuncView::GuideHintFuncView(engine::GameObject* go, GuideWindow* owner) : GuideHintView(go, owner) {
    btnClick = Util::GetChildControl<engine::ui::Button>(go, "BtnOk");
    if (go && !btnClick) engine::Log::Error("GuideWindow: the hint " + go->name() + " has no BtnOk");
    // Update stays the empty base version here, so this button is the only input with which the
    // hint closes itself.
    if (auto* b = btnClick.Get()) b->onClick.AddListener([this] { Hide(); }, {this, 1});
}

GuideHintFuncView::~GuideHintFuncView() {
    if (auto* b = btnClick.Get()) b->onClick.RemoveListener({this, 0});
}
