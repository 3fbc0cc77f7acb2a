// The main window and the station window drawn by the real renderer in Chinese, English and Thai:
// every text a player can see puts glyph pixels inside its box and none outside it. A text's pixels
// are what changes on screen when the texts are switched off for one more drawing of the same frame.
// Needs a display (the test script starts Xvfb); skipped, saying why, without one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShotGame.h"
#include "engine/scene/Scene.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ShapeCache.h"
#include "engine/ui/Text.h"
#include "framework/window/UIRootTwoD.h"
#include "windows/MainWindow.h"
#include "windows/SSWindow.h"

namespace {

struct Box {
    float x0, y0, x1, y1;  // screen pixels, origin bottom-left
    std::string name;
    bool checkInk;
};

class WindowTextRender : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        std::string error;
        if (!shot.Open(540, 960, GetParam(), error)) GTEST_SKIP() << "no display for a GL window: " << error;
        ASSERT_TRUE(shot.StepUntilReady());
        shot.Step(90);
    }

    // The visible texts of the interface with their boxes; those inside a clipped list count only when
    // wholly inside its viewport.
    std::vector<Box> Texts(std::vector<engine::ui::Text*>& all, engine::GameObject* inkFrom) {
        std::vector<Box> boxes;
        UIRootTwoD* root = UIRootTwoD::Get();
        for (auto* t : root->gameObject().GetComponentsInChildren<engine::ui::Text>()) {
            if (!t->enabled() || t->text().empty()) continue;
            all.push_back(t);
            engine::Vec3 k[4];
            engine::ui::RectTransform::Of(t->gameObject())->GetWorldCorners(k);
            // Only the top window's texts must show; those of a window behind it may be covered.
            Box b{k[0].x,
                  k[0].y,
                  k[2].x,
                  k[2].y,
                  t->gameObject().name(),
                  t->transform().IsChildOf(&inkFrom->transform())};
            for (engine::Transform* p = t->transform().parent(); p; p = p->parent())
                if (p->gameObject().name() == "Viewport") {
                    engine::Vec3 v[4];
                    engine::ui::RectTransform::Of(p->gameObject())->GetWorldCorners(v);
                    b.checkInk =
                        b.checkInk && b.x0 >= v[0].x && b.x1 <= v[2].x && b.y0 >= v[0].y && b.y1 <= v[2].y;
                    // Clipped rows draw only inside the viewport.
                    b.x0 = std::max(b.x0, v[0].x), b.y0 = std::max(b.y0, v[0].y);
                    b.x1 = std::min(b.x1, v[2].x), b.y1 = std::min(b.y1, v[2].y);
                }
            boxes.push_back(b);
        }
        return boxes;
    }

    void ExpectTextsInTheirBoxes(const char* what, engine::GameObject* top) {
        std::vector<engine::ui::Text*> all;
        std::vector<Box> boxes = Texts(all, top);
        ASSERT_GT(boxes.size(), 2u) << what;
        std::vector<uint8_t> on = shot.Render();
        // Clear ink rather than disabled texts: a disabled text leaves the layout, and a pill sized to its
        // caption would change too.
        std::vector<engine::Color> colors;
        for (auto* t : all) {
            colors.push_back(t->color());
            t->SetColor(engine::Color{0, 0, 0, 0});
        }
        std::vector<uint8_t> off = shot.Render();
        for (size_t i = 0; i < all.size(); ++i) all[i]->SetColor(colors[i]);
        const int w = shot.width(), h = shot.height();
        std::vector<int> ink(boxes.size(), 0);
        int outside = 0, ox = 0, oy = 0;
        for (int row = 0; row < h; ++row)
            for (int x = 0; x < w; ++x) {
                size_t i = (static_cast<size_t>(row) * w + x) * 4;
                int d = std::abs(on[i] - off[i]) + std::abs(on[i + 1] - off[i + 1]) +
                        std::abs(on[i + 2] - off[i + 2]);
                if (d < 60) continue;
                float px = x + 0.5f, py = h - row - 0.5f;
                bool in = false;
                for (size_t b = 0; b < boxes.size(); ++b)
                    if (px >= boxes[b].x0 - 2 && px <= boxes[b].x1 + 2 && py >= boxes[b].y0 - 2 &&
                        py <= boxes[b].y1 + 2) {
                        ++ink[b];
                        in = true;
                    }
                if (!in && outside++ == 0) ox = x, oy = h - row;
            }
        EXPECT_EQ(outside, 0) << what << ": text pixels outside every text box, first at (" << ox << ", "
                              << oy << ")";
        for (size_t b = 0; b < boxes.size(); ++b)
            if (boxes[b].checkInk && boxes[b].x1 > 0 && boxes[b].x0 < w && boxes[b].y1 > 0 &&
                boxes[b].y0 < h) {
                EXPECT_GT(ink[b], 3) << what << ": no glyphs drawn for " << boxes[b].name;
            }
    }

    ShotGame shot;
};

}  // namespace

TEST_P(WindowTextRender, MainAndStationWindowsDrawTheirTextsInsideTheirBoxes) {
    ASSERT_NE(MainWindow::Instance(), nullptr);
    ASSERT_TRUE(MainWindow::Instance()->hasOpen);
    ExpectTextsInTheirBoxes("main window", &MainWindow::Instance()->gameObject());
    WindowMgr::Instance().OpenWindow<SSWindow>();
    shot.Step(40);
    ASSERT_TRUE(SSWindow::Instance()->hasOpen);
    ASSERT_FALSE(SSWindow::Instance()->buildingUIViews.empty());
    ExpectTextsInTheirBoxes("station window", &SSWindow::Instance()->gameObject());
}

INSTANTIATE_TEST_SUITE_P(Languages, WindowTextRender, ::testing::Values("zh-CN", "en", "th"),
                         [](const auto& info) {
                             std::string s = info.param;
                             for (char& c : s)
                                 if (c == '-') c = '_';
                             return s;
                         });

// Kept shapes draw exactly what shaping afresh draws: the station window, opened a second time so that
// its rows' texts come from the cache, against the same frame with every text shaped anew.
TEST(WindowTextCache, TheStationWindowDrawsTheSamePixelsWithAndWithoutKeptShapes) {
    engine::ui::ShapeCache& shapes = engine::ui::FontLibrary::ShapeRuns();
    const size_t budget = shapes.budget();
    size_t rows = 0;
    auto frame = [&](size_t useBudget, std::string& error, uint64_t& hits) {
        engine::ui::FontLibrary::Reset();  // fresh fonts and atlas, as in a new process
        shapes.SetBudget(useBudget);
        ShotGame shot;
        std::vector<uint8_t> px;
        if (!shot.Open(540, 960, "th", error) || !shot.StepUntilReady()) return px;
        shot.Step(30);
        uint64_t h0 = shapes.hits;
        for (int open = 0; open < 2; ++open) {
            WindowMgr::Instance().OpenWindow<SSWindow>();
            shot.Step(40);
            if (open == 0) SSWindow::Instance()->DoClose(false), shot.Step(5);
        }
        hits = shapes.hits - h0;
        rows = SSWindow::Instance()->buildingUIViews.size();
        return shot.Render();
    };
    std::string error;
    uint64_t hitsOff = 0, hitsOn = 0;
    std::vector<uint8_t> fresh = frame(0, error, hitsOff);
    shapes.SetBudget(budget);
    if (fresh.empty()) GTEST_SKIP() << "no display for a GL window: " << error;
    std::vector<uint8_t> kept = frame(budget, error, hitsOn);
    shapes.SetBudget(budget);
    ASSERT_EQ(kept.size(), fresh.size());
    EXPECT_EQ(hitsOff, 0u);
    ASSERT_GT(rows, 0u);
    EXPECT_GE(hitsOn, rows) << "the reopened rows' texts come from the cache";
    size_t differ = 0, first = 0;
    for (size_t i = 0; i < kept.size(); ++i)
        if (kept[i] != fresh[i] && differ++ == 0) first = i / 4;
    EXPECT_EQ(differ, 0u) << "first at pixel (" << first % 540 << ", " << first / 540 << ") from the top";
}
