/*
 * Binds three authored hint objects to view objects and drives them by type. InitCtrl fills
 * DicGuide, ShowGuide picks a view from it and hands over the texts and the callback, and Update
 * passes each frame on to the views. InitCtrl has to run first, because with an empty map
 * ShowGuide can only take its error path.
 */
#include "windows/GuideWindow.h"

#include "windows/WindowControls.h"

void GuideWindow::InitCtrl() {
    // A path that isn't found leaves its type out of DicGuide; ShowGuide and HideGuide both allow
    // for that.
    auto make = [this](GuideHintType type, const char* path) -> GuideHintView* {
        engine::Transform* t = WindowControls::FindObject(*this, path);
        if (!t) return nullptr;
        engine::GameObject* go = &t->gameObject();
        std::unique_ptr<GuideHintView> view;
        switch (type) {
            case GuideHintType::Talk: view = std::make_unique<GuideHintTalkView>(go, this); break;
            case GuideHintType::TalkEnd: view = std::make_unique<GuideHintTalkEndView>(go, this); break;
            case GuideHintType::Func: view = std::make_unique<GuideHintFuncView>(go, this); break;
        }
        go->SetActive(false);
        return (DicGuide[type] = std::move(view)).get();
    };
    make(GuideHintType::Talk, "Root/Hints/Hint01");
    make(GuideHintType::TalkEnd, "Root/Hints/Hint02");
    make(GuideHintType::Func, "Root/Hints/Hint03");
}

void GuideWindow::ShowGuide(GuideHintType type, const std::string& strDesc, const std::string& strTitle,
                            const std::string& strEnd, std::function<void()> closeCallBack) {
    auto it = DicGuide.find(type);
    if (it == DicGuide.end() || !it->second) {
        engine::Log::Error("GuideWindow: no hint of type " + std::to_string(static_cast<int>(type)));
        if (closeCallBack) closeCallBack();  // whoever waits on the hint must not wait for ever
        return;
    }
    GuideHintView* view = it->second.get();
    // The casts are unchecked and rely on make pairing each type with the same class, so change
    // both switches together. strTitle reaches only Talk and strEnd only TalkEnd, while Func takes
    // none of the texts.
    switch (type) {
        case GuideHintType::Talk:
            static_cast<GuideHintTalkView*>(view)->Show(strDesc, strTitle, std::move(closeCallBack));
            break;
        case GuideHintType::TalkEnd:
            static_cast<GuideHintTalkEndView*>(view)->ShowEnd(strDesc, strEnd, std::move(closeCallBack));
            break;
        case GuideHintType::Func: view->Show(std::move(closeCallBack)); break;
    }
    WindowMgr::Instance().OpenWindow<GuideWindow>();
}

void GuideWindow::HideGuide(GuideHintType type) {
    if (auto it = DicGuide.find(type); it != DicGuide.end() && it->second) it->second->Hide();
}

void GuideWindow::Update() {
    // The map never changes after creation, so a callback that shows another hint is safe here.
    for (auto& [type, view] : DicGuide)
        if (view) view->Update();
}
