// Every window asset laid out on a phone, a large phone and a short landscape window: what the player
// reads or taps stays on the screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "framework/lang/AccessMgr.h"
#include "framework/window/WindowMgr.h"
#include "support/TestGame.h"
#include "windows/LoadingWindow.h"
#include "windows/WindowLayer.h"

namespace {

// Screen pixels, with x0, y0 the lower and x1, y1 the upper bounds.
struct ScreenRect {
    float x0, y0, x1, y1;
};

// Corners 0 and 2 are diagonal opposites, so they are enough to describe an unrotated rectangle.
ScreenRect RectOf(engine::Component* c) {
    auto* rt = engine::ui::RectTransform::Of(c->gameObject());
    engine::Vec3 corners[4];
    rt->GetWorldCorners(corners);
    return {corners[0].x, corners[0].y, corners[2].x, corners[2].y};
}

// Inside the screen, give or take a pixel of rounding.
::testing::AssertionResult OnScreen(engine::Component* c, int w, int h) {
    ScreenRect r = RectOf(c);
    // The last two conditions reject a rectangle without area, so a text squeezed to nothing fails
    // even though it lies on the screen. On a 540 wide screen x1 = 541 still passes and 541.5 does
    // not.
    if (r.x0 >= -1 && r.y0 >= -1 && r.x1 <= w + 1 && r.y1 <= h + 1 && r.x1 > r.x0 && r.y1 > r.y0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << c->gameObject().name() << " at (" << r.x0 << ", " << r.y0 << ") - (" << r.x1 << ", " << r.y1
           << ") on a " << w << " x " << h << " screen";
}

bool Overlap(const ScreenRect& a, const ScreenRect& b) {
    // A pixel of rounding is not an overlap.
    return a.x0 < b.x1 - 1 && b.x0 < a.x1 - 1 && a.y0 < b.y1 - 1 && b.y0 < a.y1 - 1;
}

// Every active graphic or control under `go`, with its name for the message.
std::vector<std::pair<std::string, ScreenRect>> Parts(engine::GameObject* go) {
    std::vector<std::pair<std::string, ScreenRect>> out;
    if (!go) return out;
    for (auto* g : go->GetComponentsInChildren<engine::ui::Graphic>())
        if (g->color().a > 0.01f) out.push_back({g->gameObject().name(), RectOf(g)});
    return out;
}

// Nothing of `a` lies on anything of `b`.
::testing::AssertionResult Apart(engine::GameObject* a, engine::GameObject* b) {
    if (!a || !b) return ::testing::AssertionFailure() << "missing object";
    for (const auto& [na, ra] : Parts(a))
        for (const auto& [nb, rb] : Parts(b))
            if (Overlap(ra, rb))
                return ::testing::AssertionFailure()
                       << a->name() << "/" << na << " (" << ra.x0 << ", " << ra.y0 << ") - (" << ra.x1 << ", "
                       << ra.y1 << ") covers " << b->name() << "/" << nb << " (" << rb.x0 << ", " << rb.y0
                       << ") - (" << rb.x1 << ", " << rb.y1 << ")";
    return ::testing::AssertionSuccess();
}

engine::GameObject* Child(BaseWindow* w, const std::string& path) {
    engine::Transform* t = w ? w->transform().Find(path) : nullptr;
    return t ? &t->gameObject() : nullptr;
}

// Where a text's lines are drawn inside its box, on the screen.
ScreenRect DrawnRect(engine::ui::Text* t) {
    const ScreenRect box = RectOf(t);
    const auto r = engine::ui::RectTransform::Of(t->gameObject())->rect();
    const float scale = r.width > 0 ? (box.x1 - box.x0) / r.width : 1.0f;
    const float w = t->layout().width * scale, h = t->layout().height * scale;
    const int column = static_cast<int>(t->alignment()) % 3, row = static_cast<int>(t->alignment()) / 3;
    const float x0 = column == 0 ? box.x0 : column == 1 ? (box.x0 + box.x1 - w) / 2 : box.x1 - w;
    const float y1 = row == 0 ? box.y1 : row == 1 ? (box.y0 + box.y1 + h) / 2 : box.y0 + h;
    return {x0, y1 - h, x0 + w, y1};
}

// Every language the game ships.
constexpr const char* kLanguages[] = {"en", "de", "ru", "th", "fr", "es",      "it",     "pt",
                                      "id", "vi", "tr", "ja", "ko", "zh-Hans", "zh-Hant"};

// A game with the window layer wired, as the game binds it.
void WireWindows(TestGame& game) {
    game.SetWiring([] {
        engine::ui::RegisterUiComponents();
        RegisterWindowComponents();
        RegisterWindowLayer();
    });
}

// Remembers the screen size when created and puts it back when destroyed, which also covers an
// ASSERT that leaves the test early.
struct RestoreScreen {
    int w = engine::Screen::width(), h = engine::Screen::height();
    ~RestoreScreen() { engine::Screen::SetSize(w, h); }
};

}  // namespace

TEST(WindowLayout, EveryWindowKeepsItsTextsAndControlsOnPortraitAndLandscapeScreens) {
    RestoreScreen restore;
    TestGame game;
    WireWindows(game);
    ASSERT_TRUE(game.Boot());

    std::vector<BaseWindow*> windows;
    const char* src = std::getenv("SW_SOURCE_DIR");
    ASSERT_NE(src, nullptr) << "run through ctest";
    for (const auto& entry : std::filesystem::directory_iterator(std::string(src) + "/assets/UI")) {
        std::string file = entry.path().filename().string();
        const std::string prefix = "Win_", suffix = ".prefab.json";
        if (file.rfind(prefix, 0) != 0 || file.size() <= prefix.size() + suffix.size()) continue;
        std::string name = file.substr(prefix.size(), file.size() - prefix.size() - suffix.size());
        BaseWindow* w = WindowMgr::Instance().GetWindow(name);
        ASSERT_NE(w, nullptr) << name;
        w->gameObject().SetActive(true);
        windows.push_back(w);
    }
    ASSERT_FALSE(windows.empty());
    LoadingWindow* loading = LoadingWindow::Instance();
    ASSERT_TRUE(loading && loading->imgIcon && loading->txtNum);
    engine::Component* bar =
        engine::ui::RectTransform::Of(loading->imgIcon->transform().parent()->gameObject());

    // What the checks below need shown: every boost on offer and running, the satellite, both hints.
    BaseWindow* mainWin = WindowMgr::Instance().GetWindow("MainWindow");
    engine::GameObject* boosts = Child(mainWin, "Root/ADRewardTime");
    ASSERT_NE(boosts, nullptr);
    for (engine::Transform* c : boosts->transform().children()) c->gameObject().SetActive(true);
    Child(mainWin, "Root/GoldItem/GoldItem")->SetActive(true);
    std::vector<std::pair<BaseWindow*, std::string>> lists = {
        {WindowMgr::Instance().GetWindow("SSWindow"), "Root/Airplane"},
        {WindowMgr::Instance().GetWindow("FacilityWindow"), "Root/Facility"}};
    for (auto& [list, panel] : lists) {
        for (const char* hint : {"Root/MoreUp", "Root/MoreDown"}) Child(list, hint)->SetActive(true);
        // The slots' texts ("Permanent", a bought slot's timer) as a full queue shows them.
        for (auto* t : Child(list, panel + "/Schedule")->GetComponentsInChildren<engine::ui::Text>(true))
            t->gameObject().SetActive(true);
    }

    for (auto [w, h, scale] :
         {std::tuple{540, 960, 100}, std::tuple{1080, 1920, 100}, std::tuple{900, 600, 100},
          std::tuple{1280, 720, 100}, std::tuple{540, 960, 150}, std::tuple{1080, 1920, 150},
          std::tuple{900, 600, 150}, std::tuple{1280, 720, 150}}) {
        AccessMgr::Instance().SetUiScale(scale);
        engine::Screen::SetSize(w, h);
        engine::ui::UpdateCanvases();
        EXPECT_TRUE(OnScreen(bar, w, h));
        EXPECT_TRUE(OnScreen(loading->imgIcon.Get(), w, h));
        EXPECT_TRUE(OnScreen(loading->txtNum.Get(), w, h));
        for (BaseWindow* win : windows) {
            for (auto* t : win->gameObject().GetComponentsInChildren<engine::ui::Text>())
                EXPECT_TRUE(OnScreen(t, w, h)) << win->gameObject().name();
            for (auto* s : win->gameObject().GetComponentsInChildren<engine::ui::Selectable>())
                EXPECT_TRUE(OnScreen(s, w, h)) << win->gameObject().name();
        }
        // Nothing lies on anything else a player reads or taps.
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h) + ", " + std::to_string(scale) + "%");
        for (const char* other : {"Root/Setting", "Root/World Progress", "Root/GoldItem",
                                  "Root/Button/BtnCar", "Root/Button/BtnFac"})
            EXPECT_TRUE(Apart(boosts, Child(mainWin, other)));
        for (auto& [list, panel] : lists)
            for (const char* hint : {"Root/MoreUp", "Root/MoreDown"}) {
                EXPECT_TRUE(Apart(Child(list, hint), Child(list, panel + "/Schedule")));
                EXPECT_TRUE(Apart(Child(list, hint), Child(list, panel + "/Top")));
            }
    }
}

// At the phone's size, in a language that runs long: no text of the HUD, the ads window or the small
// windows is drawn below the readable minimum (24 reference pixels, however hard best fit shrinks it),
// and the waiting list's video slots are finger-sized (88 reference pixels).
TEST(WindowLayout, TextsStayReadableAndTheWaitingListSlotsTakeAFinger) {
    RestoreScreen restore;
    for (const char* lang : kLanguages) {
        TestGame game;
        WireWindows(game);
        ASSERT_TRUE(game.Boot({"--lang", lang}));
        ASSERT_TRUE(game.StepUntilReady());
        engine::Screen::SetSize(540, 960);
        std::vector<BaseWindow*> windows;
        for (const char* name :
             {"MainWindow", "AdsWindow", "SettingsWindow", "RevealWindow", "GoldItemWindow", "NewWorldWindow",
              "LanguageWindow", "RateWindow", "ZoMsgTipWindow", "SSWindow", "FacilityWindow"}) {
            BaseWindow* w = WindowMgr::Instance().GetWindow(name);
            ASSERT_NE(w, nullptr) << name;
            w->gameObject().SetActive(true);
            windows.push_back(w);
        }
        // The station and facility buttons, which the tutorial shows one after another.
        for (engine::Transform* b : Child(windows.front(), "Root/Button")->transform().children())
            b->gameObject().SetActive(true);
        for (int scale : {100, AccessMgr::kMaxScale}) {
            AccessMgr::Instance().SetUiScale(scale);
            engine::ui::UpdateCanvases();
            for (BaseWindow* win : windows) {
                const std::string& name = win->gameObject().name();
                // The list windows' own rows are laid out by their windows (checked on their own).
                if (name == "Win_SSWindow" || name == "Win_FacilityWindow") continue;
                for (auto* t : win->gameObject().GetComponentsInChildren<engine::ui::Text>()) {
                    if (t->text().empty() || !t->gameObject().activeInHierarchy()) continue;
                    const std::string where = std::string(lang) + " " + std::to_string(scale) + "% " + name +
                                              "/" + t->gameObject().name() + ": \"" + t->text() + "\"";
                    // The floor is on the screen: a larger interface scale draws each unit larger.
                    EXPECT_GE(t->appliedFontSize() * scale, 24 * 100) << where;
                    // Whole: no line cut off below the box, nothing running past its sides.
                    const auto r = engine::ui::RectTransform::Of(t->gameObject())->rect();
                    if (t->horizontalOverflow == engine::ui::HorizontalWrapMode::Wrap) {
                        EXPECT_LE(t->layout().width, r.width + 0.5f) << where;
                    }
                    EXPECT_LE(t->layout().height, r.height + 0.5f) << where;
                }
            }
        }
        AccessMgr::Instance().SetUiScale(100);
        engine::ui::UpdateCanvases();
        for (BaseWindow* win : windows) {
            const std::string& name = win->gameObject().name();
            if (name != "Win_SSWindow" && name != "Win_FacilityWindow") continue;
            int slots = 0;
            for (auto* b : win->gameObject().GetComponentsInChildren<engine::ui::Button>()) {
                if (b->gameObject().name() != "button" || !b->transform().parent() ||
                    b->transform().parent()->gameObject().name() != "standby")
                    continue;
                ++slots;
                const auto r = engine::ui::RectTransform::Of(b->gameObject())->rect();
                EXPECT_GE(r.width, 88) << name;
                EXPECT_GE(r.height, 88) << name;
            }
            EXPECT_GT(slots, 0) << name << ": no video slot found";
        }
    }
}

namespace {
bool Within(const engine::Transform* t, const engine::Transform* ancestor) {
    for (; t; t = t->parent())
        if (t == ancestor) return true;
    return false;
}

// What the player reads or taps in a window, outside scrolled lists (their own checks cover those).
std::vector<engine::Component*> Elements(BaseWindow& win) {
    std::vector<engine::Component*> out;
    auto clipped = [&](engine::Component* c) {
        for (const engine::Transform* t = &c->transform(); t && t != &win.transform(); t = t->parent())
            if (t->gameObject().GetComponent<engine::ui::RectMask2D>()) return true;
        return false;
    };
    for (auto* t : win.gameObject().GetComponentsInChildren<engine::ui::Text>())
        if (t->gameObject().activeInHierarchy() && !t->text().empty() && !clipped(t)) out.push_back(t);
    for (auto* s : win.gameObject().GetComponentsInChildren<engine::ui::Selectable>())
        if (s->gameObject().activeInHierarchy() && !clipped(s)) out.push_back(s);
    return out;
}

// Where a text's letters are (its box narrowed to the laid-out lines, by its alignment); a control's box.
ScreenRect InkOf(engine::Component* c) {
    ScreenRect r = RectOf(c);
    auto* text = dynamic_cast<engine::ui::Text*>(c);
    const float boxW = engine::ui::RectTransform::Of(c->gameObject())->rect().width;
    if (!text || boxW <= 0) return r;
    const float k = (r.x1 - r.x0) / boxW;
    const float w = std::min(r.x1 - r.x0, text->layout().width * k);
    const float h = std::min(r.y1 - r.y0, text->layout().height * k);
    const int a = static_cast<int>(text->alignment());
    const float fx = (a % 3) * 0.5f,
                fy = 1.0f - (a / 3) * 0.5f;  // left / centre / right, top / middle / bottom
    const float x0 = r.x0 + (r.x1 - r.x0 - w) * fx, y0 = r.y0 + (r.y1 - r.y0 - h) * fy;
    return {x0, y0, x0 + w, y0 + h};
}

std::string Path(const engine::Component* c) {
    std::string path = c->gameObject().name();
    for (const engine::Transform* t = c->transform().parent(); t && t->parent(); t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}
}  // namespace

// A landscape desktop window and the largest interface scale: every window stays inside the screen and
// nothing it shows covers another of its texts or controls (a text on its own button aside).
TEST(WindowLayout, LandscapeAndTheLargestScaleKeepEveryWindowOnScreenWithNothingOverlapping) {
    RestoreScreen restore;
    TestGame game;
    WireWindows(game);
    ASSERT_TRUE(game.Boot());
    ASSERT_TRUE(game.StepUntilReady());
    game.StepSeconds(1.0);
    std::vector<std::string> names;
    const char* src = std::getenv("SW_SOURCE_DIR");
    ASSERT_NE(src, nullptr) << "run through ctest";
    for (const auto& entry : std::filesystem::directory_iterator(std::string(src) + "/assets/UI")) {
        std::string file = entry.path().filename().string();
        const std::string prefix = "Win_", suffix = ".prefab.json";
        if (file.rfind(prefix, 0) != 0 || file.size() <= prefix.size() + suffix.size()) continue;
        const std::string name = file.substr(prefix.size(), file.size() - prefix.size() - suffix.size());
        ASSERT_NE(WindowMgr::Instance().GetWindow(name), nullptr) << file;
        names.push_back(name);
    }
    // The next-world button too, as a finished world shows it between the other two.
    Child(WindowMgr::Instance().GetWindow("MainWindow"), "Root/Button/BtnMap")->SetActive(true);
    const engine::ui::Canvas* canvas = nullptr;
    for (engine::Transform* t = &WindowMgr::Instance().GetWindow("MainWindow")->transform(); t;
         t = t->parent())
        if (auto* c = t->gameObject().GetComponent<engine::ui::Canvas>(); c && c->isRootCanvas()) canvas = c;
    ASSERT_NE(canvas, nullptr);
    std::map<std::pair<int, int>, float> atFull;
    for (int scale : {100, AccessMgr::kMaxScale}) {
        AccessMgr::Instance().SetUiScale(scale);
        for (auto [w, h] :
             {std::pair{1280, 720}, std::pair{540, 960}, std::pair{1080, 1920}, std::pair{900, 600}}) {
            engine::Screen::SetSize(w, h);
            engine::ui::UpdateCanvases();
            // The largest scale is the whole of it on each of these screens, not a share cut by lack of room.
            if (scale == 100)
                atFull[std::pair{w, h}] = canvas->scaleFactor();
            else
                EXPECT_NEAR(canvas->scaleFactor(), (atFull[std::pair{w, h}] * scale / 100.0f), 1e-3f)
                    << w << "x" << h;
            for (const std::string& name : names) {
                // One window at a time, opened as the game opens it, once its opening has played.
                WindowMgr::Instance().OpenWindow(name);
                game.StepSeconds(0.6);
                BaseWindow* win = WindowMgr::Instance().GetWindow(name);
                win->gameObject().SetActive(true);
                engine::ui::UpdateCanvases();
                const std::string where = win->gameObject().name() + " at " + std::to_string(w) + "x" +
                                          std::to_string(h) + ", " + std::to_string(scale) + "%";
                std::vector<engine::Component*> elements = Elements(*win);
                for (engine::Component* c : elements) EXPECT_TRUE(OnScreen(c, w, h)) << where;
                // A backdrop that closes the window on a tap beside it lies under everything by design.
                std::erase_if(elements, [&](engine::Component* c) {
                    const ScreenRect r = RectOf(c);
                    return r.x0 <= 1 && r.y0 <= 1 && r.x1 >= w - 1 && r.y1 >= h - 1;
                });
                for (size_t i = 0; i < elements.size(); ++i) {
                    for (size_t j = i + 1; j < elements.size(); ++j) {
                        engine::Component *a = elements[i], *b = elements[j];
                        if (Within(&a->transform(), &b->transform()) ||
                            Within(&b->transform(), &a->transform()))
                            continue;
                        const ScreenRect ra = InkOf(a), rb = InkOf(b);
                        const float dx = std::min(ra.x1, rb.x1) - std::max(ra.x0, rb.x0);
                        const float dy = std::min(ra.y1, rb.y1) - std::max(ra.y0, rb.y0);
                        EXPECT_FALSE(dx > 1 && dy > 1) << where << ": " << Path(a) << " overlaps " << Path(b);
                    }
                }
                WindowMgr::Instance().CloseWindow(name);
                game.StepSeconds(0.6);
                win->gameObject().SetActive(false);
            }
        }
    }
}

// The list windows' rows and queue panels in every language at the phone's size: each text a player reads
// is drawn at 24 reference pixels or more and its lines stay inside its box (a long one wraps, never
// shrinks out of sight or spills onto its neighbours).
TEST(WindowLayout, ListRowsAndQueueTextsStayReadableInsideTheirBoxesInEveryLanguage) {
    RestoreScreen restore;
    for (const char* lang : kLanguages) {
        TestGame game;
        WireWindows(game);
        ASSERT_TRUE(game.Boot({"--lang", lang}));
        ASSERT_TRUE(game.StepUntilReady());
        engine::Screen::SetSize(540, 960);
        for (const char* name : {"SSWindow", "FacilityWindow"}) {
            WindowMgr::Instance().OpenWindow(name);
            game.StepSeconds(0.5);
            BaseWindow* w = WindowMgr::Instance().GetWindow(name);
            ASSERT_TRUE(w && w->hasOpen) << name;
            // A bought slot's timer beside "Permanent", as a queue with every slot open shows them.
            engine::GameObject* queue = Child(
                w, name == std::string("SSWindow") ? "Root/Airplane/Schedule" : "Root/Facility/Schedule");
            ASSERT_NE(queue, nullptr) << name;
            for (auto* t : queue->GetComponentsInChildren<engine::ui::Text>(true))
                if (t->gameObject().name() == "continued" && !t->gameObject().activeInHierarchy()) {
                    t->gameObject().SetActive(true);
                    t->SetText("59:59");
                }
            engine::ui::UpdateCanvases();
            int rows = 0;
            std::vector<engine::GameObject*> checked = {queue};
            engine::GameObject* content = Child(w, "Root/Scroll View/Viewport/Content");
            ASSERT_NE(content, nullptr);
            for (engine::Transform* row : content->transform().children())
                if (row->gameObject().activeInHierarchy()) {
                    checked.push_back(&row->gameObject());
                    ++rows;
                }
            EXPECT_GT(rows, 1) << name;
            for (engine::GameObject* go : checked) {
                std::vector<std::pair<std::string, ScreenRect>> boxes;
                const ScreenRect box = RectOf(engine::ui::RectTransform::Of(*go));
                // The build button's padlock and upgrade marks sit beside its label, not on it.
                for (auto* g : go->GetComponentsInChildren<engine::ui::Graphic>())
                    if (g->gameObject().name() == "lock" || g->gameObject().name() == "upgrade")
                        boxes.push_back({g->gameObject().name(), RectOf(g)});
                for (auto* t : go->GetComponentsInChildren<engine::ui::Text>()) {
                    if (t->text().empty() || !t->gameObject().activeInHierarchy()) continue;
                    const std::string where = std::string(lang) + " " + name + "/" + go->name() + "/" +
                                              t->gameObject().name() + ": \"" + t->text() + "\"";
                    EXPECT_GE(t->appliedFontSize(), 24) << where;
                    const auto r = engine::ui::RectTransform::Of(t->gameObject())->rect();
                    EXPECT_LE(t->layout().width, r.width + 0.5f) << where;
                    EXPECT_LE(t->layout().height, r.height + 0.5f) << where;
                    const ScreenRect at = RectOf(t), drawn = DrawnRect(t);
                    for (const auto& [other, b] : boxes)
                        EXPECT_FALSE(Overlap(drawn, b)) << where << " on " << other;
                    boxes.push_back({t->gameObject().name(), drawn});
                    // A row grows to hold its texts; the queue's texts may hang below their slots.
                    if (go != queue) {
                        EXPECT_TRUE(at.x0 >= box.x0 - 1 && at.x1 <= box.x1 + 1 && at.y0 >= box.y0 - 1 &&
                                    at.y1 <= box.y1 + 1)
                            << where << " outside its row";
                    }
                }
            }
            w->CloseWindow();
            game.StepSeconds(0.5);
        }
    }
}
