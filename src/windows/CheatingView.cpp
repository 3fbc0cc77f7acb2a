/*
 * Binds a label and a click action to an entry object, tolerating an entry that lacks either
 * control: the constructor logs what is missing and SetData skips it.
 */
#include "windows/CheatingView.h"

#include "engine/core/Log.h"
#include "framework/util/Util.h"

CheatingView::CheatingView(engine::GameObject* go) : gameObject(go) {
    if (!go) return;
    transform = &go->transform();
    txt = Util::GetChildControl<engine::ui::Text>(go, "Text");
    btn = go->GetComponent<engine::ui::Button>();
    if (!txt) engine::Log::Error("CheatingView: the entry " + go->name() + " has no Text child");
    if (!btn) engine::Log::Error("CheatingView: the entry " + go->name() + " has no Button");
}

CheatingView::~CheatingView() {
    if (auto* b = btn.Get()) b->onClick.RemoveListener({this, 0});
}

void CheatingView::SetData(const std::string& strDesc, std::function<void()> acCallBack) {
    if (auto* t = txt.Get()) t->SetText(strDesc);
    if (auto* b = btn.Get()) {
        b->onClick.RemoveListener({this, 0});
        // Calling an empty std::function throws, so an entry without an action gets no listener.
        if (acCallBack) b->onClick.AddListener(std::move(acCallBack), {this, 1});
    }
}
