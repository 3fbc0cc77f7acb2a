// UI costs: filling the glyph atlas with 3,000 CJK characters, and a frame of layout and geometry for a
// list of 300 elements.

#include <benchmark/benchmark.h>

#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"

namespace {
using namespace engine;
using namespace engine::ui;

std::u32string CjkChars(int n) {
    std::u32string s;
    for (int i = 0; i < n; ++i) s.push_back(static_cast<char32_t>(0x4E00 + i * 3));  // spread over the block
    return s;
}

// Rasterising and packing 3,000 distinct CJK glyphs at 32 px into an empty atlas.
void BM_GlyphAtlasFillCjk3000(benchmark::State& state) {
    std::vector<ShapedGlyph> glyphs;
    FontLibrary::Shape(CjkChars(3000), 32, glyphs);
    for (auto _ : state) {
        FontLibrary::Atlas().Clear();
        int packed = 0;
        for (const ShapedGlyph& g : glyphs)
            if (FontLibrary::Glyph(g.face, g.glyph, 32)) ++packed;
        benchmark::DoNotOptimize(packed);
    }
    state.counters["pages"] = FontLibrary::Atlas().pageCount();
    state.SetItemsProcessed(state.iterations() * 3000);
}
BENCHMARK(BM_GlyphAtlasFillCjk3000)->Unit(benchmark::kMillisecond);

// Shaping and laying out 3,000 CJK characters as one wrapped text (glyphs already in the atlas).
void BM_TextLayoutCjk3000(benchmark::State& state) {
    std::u32string text = CjkChars(3000);
    TextLayout layout;
    for (auto _ : state) {
        layout.Build(text, 24, 700, 1.0f);
        benchmark::DoNotOptimize(layout.lines.size());
    }
}
BENCHMARK(BM_TextLayoutCjk3000)->Unit(benchmark::kMillisecond);

struct ListScene {
    Canvas* canvas = nullptr;
    std::vector<Text*> texts;

    ListScene() {
        Scene::Current().Clear();
        Screen::SetSize(540, 960);
        GameObject* root = Scene::Current().CreateObject("Canvas");
        root->AddComponent<RectTransform>();
        canvas = root->AddComponent<Canvas>();
        root->AddComponent<CanvasScaler>();
        GameObject* list = Scene::Current().CreateObject("List", &root->transform());
        auto* lrt = list->AddComponent<RectTransform>();
        lrt->SetAnchors(Vec2(0, 1), Vec2(1, 1));
        lrt->SetPivot(Vec2(0.5f, 1));
        auto* v = list->AddComponent<VerticalLayoutGroup>();
        v->spacing = 4;
        v->childForceExpandHeight = false;
        list->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
        // 100 rows of (row, icon, label) = 300 elements.
        for (int i = 0; i < 100; ++i) {
            GameObject* row = Scene::Current().CreateObject("Row", &list->transform());
            row->AddComponent<RectTransform>();
            row->AddComponent<Image>();
            auto* h = row->AddComponent<HorizontalLayoutGroup>();
            h->spacing = 8;
            h->childForceExpandWidth = false;
            GameObject* icon = Scene::Current().CreateObject("Icon", &row->transform());
            icon->AddComponent<RectTransform>();
            icon->AddComponent<Image>();
            auto* le = icon->AddComponent<LayoutElement>();
            le->preferredWidth = le->preferredHeight = 48;
            GameObject* label = Scene::Current().CreateObject("Label", &row->transform());
            label->AddComponent<RectTransform>();
            auto* t = label->AddComponent<Text>();
            t->SetFontSize(24);
            t->SetText("Row " + std::to_string(i) + " 合金 Alloy");
            texts.push_back(t);
        }
        UpdateCanvases();
    }
    ~ListScene() { Scene::Current().Clear(); }
};

// A steady frame: layout passes, rect placement and draw-list building for 300 elements.
void BM_UiLayout300(benchmark::State& state) {
    ListScene scene;
    for (auto _ : state) {
        UpdateCanvases();
        benchmark::DoNotOptimize(scene.canvas->drawList().vertices.size());
    }
    state.counters["vertices"] = static_cast<double>(scene.canvas->drawList().vertices.size());
}
BENCHMARK(BM_UiLayout300)->Unit(benchmark::kMicrosecond);

// The same with every label's text changing each frame (re-shaping and new geometry).
void BM_UiLayout300TextsChanging(benchmark::State& state) {
    ListScene scene;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (size_t i = 0; i < scene.texts.size(); ++i)
            scene.texts[i]->SetText(std::to_string(frame + i) + " 合金 Alloy");
        UpdateCanvases();
        benchmark::DoNotOptimize(scene.canvas->drawList().vertices.size());
    }
}
BENCHMARK(BM_UiLayout300TextsChanging)->Unit(benchmark::kMicrosecond);

}  // namespace
