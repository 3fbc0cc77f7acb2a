/*
 * Provides the root of the user interface: four canvases, one for each window type, and the
 * polling of the back key. Get finds the root in the scene or brings it in; its creation step then
 * keeps it across scene loads and binds the canvases. SortWindow relies on that binding and
 * repeats it when a canvas has gone.
 */
#include "framework/window/UIRootTwoD.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/Prefab.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "framework/window/WindowMgr.h"
#include "framework/window/ZoGraphicRaycaster.h"

using engine::ui::Canvas;

UIRootTwoD* UIRootTwoD::Get() {
    engine::Scene& scene = engine::Scene::Current();
    if (UIRootTwoD* found = scene.FindObjectOfType<UIRootTwoD>(true)) return found;
    // Not in the start scene: bring in the authored root (canvases and event system).
    if (auto prefab =
            engine::AssetStore::LoadAs<engine::Prefab>("UI/Prefab/UIRoot", engine::AssetKind::Prefab))
        engine::Instantiate(*prefab);
    if (UIRootTwoD* found = scene.FindObjectOfType<UIRootTwoD>(true)) return found;
    // Last resort when the prefab is missing or holds no such component; FindOrBuild then supplies
    // the canvases.
    return Instance();
}

void UIRootTwoD::CreationStep() {
    SingletonMonoBehavior<UIRootTwoD>::CreationStep();
    // The base step may have marked this object for destruction; such a root must neither be kept
    // across scenes nor build canvases.
    if (IsDestroying()) return;
    gameObject().scene().DontDestroyOnLoad(&gameObject());
    FindCanvases();
}

void UIRootTwoD::FindCanvases() {
    normalCanvas = FindOrBuild("NormalPanel", kNormalOrder);
    modalCanvas = FindOrBuild("ModalPanel", kModalOrder);
    tipCanvas = FindOrBuild("TipsPanel", kTipsOrder);
    systemCanvas = FindOrBuild("SystemPanel", kSystemOrder);
}

Canvas* UIRootTwoD::FindOrBuild(const char* name, int order) {
    // A child of the right name counts only if it carries a Canvas. An authored canvas keeps its
    // own sorting order, as `order` is applied only to a built one.
    if (engine::Transform* t = transform().Find(name))
        if (auto* c = t->gameObject().GetComponent<Canvas>()) return c;
    engine::Log::Warning(std::string("UIRootTwoD: no canvas ") + name + "; one is built");
    engine::GameObject* go = gameObject().scene().CreateObject(name, &transform());
    go->SetLayer(gameObject().layer());
    auto* rt = go->AddComponent<engine::ui::RectTransform>();
    // Anchors from 0 to 1 on both axes tie the panel to all four edges of its parent.
    rt->SetAnchors(engine::Vec2(0), engine::Vec2(1));
    auto* c = go->AddComponent<Canvas>();
    c->sortingOrder = order;
    go->AddComponent<engine::ui::CanvasScaler>();
    go->AddComponent<ZoGraphicRaycaster>();
    return c;
}

Canvas* UIRootTwoD::CanvasOf(WindowType winType) {
    switch (winType) {
        case WindowType::Normal: return normalCanvas.Get();
        case WindowType::Modal: return modalCanvas.Get();
        case WindowType::Tips: return tipCanvas.Get();
        case WindowType::System: return systemCanvas.Get();
    }
    // Reached only by a value outside the four types; SortWindow then leaves the window under its
    // present parent.
    return nullptr;
}

void UIRootTwoD::SortWindow(engine::Transform* winTransform, WindowType winType) {
    if (!winTransform) return;
    // One missing canvas is enough to look up all four again; those still present are simply found
    // anew.
    if (!normalCanvas || !modalCanvas || !tipCanvas || !systemCanvas) FindCanvases();
    if (Canvas* c = CanvasOf(winType)) winTransform->SetParent(&c->transform(), false);
}

void UIRootTwoD::Update() {
    if (engine::Input::backPressed()) WindowMgr::Instance().BackPressed();
}
