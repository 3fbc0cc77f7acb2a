#pragma once
// UIRootTwoD: the root of the user interface, with the four layered canvases windows live on (normal,
// modal, tips, system, drawn in that order). It survives scene changes. A canvas missing from the asset
// is built in code, so windows always have somewhere to go.

#include "engine/scene/Component.h"
#include "engine/ui/Canvas.h"
#include "framework/base/SingletonMonoBehavior.h"
#include "framework/window/WindowInfo.h"

class UIRootTwoD : public SingletonMonoBehavior<UIRootTwoD> {
public:
    std::string TypeName() const override { return "UIRootTwoD"; }

    // Sort orders of the four layers.
    static constexpr int kNormalOrder = 0;
    static constexpr int kModalOrder = 100;
    static constexpr int kTipsOrder = 200;
    static constexpr int kSystemOrder = 300;

    engine::Ref<engine::ui::Canvas> normalCanvas;  // "NormalPanel"
    engine::Ref<engine::ui::Canvas> modalCanvas;   // "ModalPanel"
    engine::Ref<engine::ui::Canvas> tipCanvas;     // "TipsPanel"
    engine::Ref<engine::ui::Canvas> systemCanvas;  // "SystemPanel"

    // The root in the scene; when there is none, the one of the asset "UI/Prefab/UIRoot", else a bare one.
    static UIRootTwoD* Get();

    // Parents the window under the canvas of its type (not keeping its world position); any other value
    // leaves it where it is.
    void SortWindow(engine::Transform* winTransform, WindowType winType);
    engine::ui::Canvas* CanvasOf(WindowType winType);

protected:
    void CreationStep() override;
    // The back key (Escape, Android back) goes to the window manager.
    void Update() override;

private:
    void FindCanvases();
    engine::ui::Canvas* FindOrBuild(const char* name, int order);
};
