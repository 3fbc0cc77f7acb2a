// The recycling list: one frame of a 10,000-line log viewer being scrolled (the list's work, binding the
// lines that come into view, layout and geometry of the visible rows).

#include <benchmark/benchmark.h>

#include "engine/assets/Prefab.h"
#include "engine/core/FrameTime.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/ScrollRectEx.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"

namespace {
using namespace engine;
using namespace engine::ui;

// A scene object builds a canvas with a masked scroll view, gives its list a row prefab, a setter
// and a total, and lays it out once. The benchmark loop then moves the scroll position, advances
// the clock, runs the scene's update passes and rebuilds the canvas. Both halves work on the
// global current scene, so only one such scene can exist at a time.
constexpr int kLines = 10000;

// The scene owns the objects behind these pointers; they are good only until the destructor clears
// it.
struct LogViewScene {
    ScrollRect* scroll = nullptr;
    ScrollRectEx* list = nullptr;
    Canvas* canvas = nullptr;
    std::vector<std::string> lines;

    LogViewScene() {
        RegisterUiComponents();
        Scene::Current().Clear();
        Screen::SetSize(750, 1334);
        GameObject* root = Scene::Current().CreateObject("Canvas");
        root->AddComponent<RectTransform>();
        canvas = root->AddComponent<Canvas>();
        root->AddComponent<CanvasScaler>();
        GameObject* view = Scene::Current().CreateObject("Log", &root->transform());
        auto* vr = view->AddComponent<RectTransform>();
        vr->SetSizeDelta(Vec2(700, 1100));
        view->AddComponent<Image>();
        view->AddComponent<RectMask2D>();
        scroll = view->AddComponent<ScrollRect>();
        scroll->horizontal = false;
        GameObject* content = Scene::Current().CreateObject("Content", &view->transform());
        scroll->SetContent(content->AddComponent<RectTransform>());
        list = view->AddComponent<ScrollRectEx>();
        // Each row hangs from the content's top left corner at 700 × 40, and its text stretches to
        // fill it.
        list->CellPrefab = Prefab::Parse(R"({"name": "Line", "components": [
            {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "sizeDelta": [700, 40]},
            {"type": "Image"}],
            "children": [{"name": "Text", "components": [
              {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
              {"type": "Text", "fontSize": 20}]}]})",
                                         "line");
        for (int i = 0; i < kLines; ++i)
            lines.push_back("[12:" + std::to_string(10 + i % 50) + ":07]:worker " + std::to_string(i) +
                            " delivered 合金 to the build");
        // Captures this, so the struct must stay where it was built. It is set after the lines are
        // filled and before SetTotal, so a row can be bound as soon as there is a total.
        list->ItemSetter = [this](CustomScrollRectIndex* row) {
            if (auto* t = row->gameObject().GetComponentInChildren<Text>())
                t->SetText(lines[size_t(row->Index())]);
        };
        list->SetTotal(kLines);
        UpdateCanvases();
    }
    ~LogViewScene() { Scene::Current().Clear(); }
};

// A drag through the whole log, 900 units a second (a steady flick), one frame per iteration; at the end
// it turns back.
void BM_LogView10000Scrolling(benchmark::State& state) {
    LogViewScene scene;
    RectTransform* content = scene.scroll->content();
    // The scrollable distance: content height less the view's 1100.
    float maxY = content->sizeDelta().y - 1100;
    float y = 0, step = 15;
    for (auto _ : state) {
        y += step;
        // Turning back undoes the overshoot and takes one step the other way: from maxY - 10, y
        // reaches maxY + 5, then becomes maxY - 25.
        if (y > maxY || y < 0) {
            step = -step;
            y += 2 * step;
        }
        // Normalized position runs from 1 at the top to 0 at the bottom, the reverse of y.
        scene.scroll->SetVerticalNormalizedPosition(1 - y / maxY);
        FrameTime::Advance(1.0f / 60);
        Scene::Current().RunUpdate();
        Scene::Current().RunLateUpdate();
        UpdateCanvases();
        benchmark::DoNotOptimize(scene.canvas->drawList().vertices.size());
    }
    state.counters["row_objects"] = double(content->transform().childCount());
}
BENCHMARK(BM_LogView10000Scrolling)->Unit(benchmark::kMicrosecond);

}  // namespace
