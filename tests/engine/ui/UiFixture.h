#pragma once
// A scene with one overlay canvas at the reference resolution (scale 1), and a helper for UI objects.

#include <gtest/gtest.h>

#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Ui.h"

namespace engine::ui::testing {

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Scene::Current().Clear();
        EventSystem::ResetPointers();
        EventSystem::SetWorldRaycaster(nullptr);
        Screen::SetSize(750, 1334);
        canvas = MakeCanvas("Canvas", 0);
    }
    void TearDown() override {
        EventSystem::ResetPointers();
        EventSystem::SetWorldRaycaster(nullptr);
        Scene::Current().Clear();
    }

    Canvas* MakeCanvas(const std::string& name, int order) {
        GameObject* go = Scene::Current().CreateObject(name);
        go->AddComponent<RectTransform>();
        auto* c = go->AddComponent<Canvas>();
        c->sortingOrder = order;
        go->AddComponent<CanvasScaler>();
        go->AddComponent<GraphicRaycaster>();
        return c;
    }

    // A UI object under `parent` (the canvas when null): anchors, anchored position, size delta, pivot.
    GameObject* Make(const std::string& name, Transform* parent = nullptr, Vec2 anchorMin = Vec2(0.5f),
                     Vec2 anchorMax = Vec2(0.5f), Vec2 pos = Vec2(0), Vec2 size = Vec2(100),
                     Vec2 pivot = Vec2(0.5f)) {
        GameObject* go = Scene::Current().CreateObject(name, parent ? parent : &canvas->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchors(anchorMin, anchorMax);
        rt->SetPivot(pivot);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return go;
    }

    static RectTransform* R(GameObject* go) { return go->GetComponent<RectTransform>(); }
    // Screen-space rect of an object on an overlay canvas.
    static Rect ScreenRect(GameObject* go) {
        Vec3 c[4];
        R(go)->GetWorldCorners(c);
        return Rect{c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
    }

    Canvas* canvas = nullptr;
};

}  // namespace engine::ui::testing
