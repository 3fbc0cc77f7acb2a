// The accessibility settings: chosen in the settings window, applied at once, kept between runs in the
// settings file beside the save (next to the window's place), and a damaged file gives the defaults with
// one line. Reduced motion changes nothing of the game's own timing.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>

#include "MinorWindowsFixture.h"
#include "app/autoplay/AutoPlayer.h"
#include "engine/core/Motion.h"
#include "engine/json/Json.h"
#include "engine/platform/Screen.h"
#include "engine/render/Projection.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "framework/lang/AccessMgr.h"
#include "framework/refdata/EnumNames.h"
#include "model/building/BuildingInfo.h"
#include "model/building/BuildingItemData.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"
#include "windows/FigureMarks.h"
#include "windows/GoldItemWindow.h"
#include "windows/MaterialMarks.h"
#include "windows/SettingsWindow.h"
#include "workers/WorkerBagProxy.h"
#include "workers/WorkerMgr.h"
#include "workers/WorkerView.h"

using namespace minorfix;

namespace {
const std::string kWin = "UIRoot/ModalPanel/Win_SettingsWindow/Root/";

std::string SettingsFile(const TestGame& game) { return game.dataDir() + "/settings.json"; }

void WriteFile(const std::string& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

std::string ReadFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The scale of the canvas the windows are drawn on, as the last frame laid it out.
float RootCanvasScale() {
    auto* w = WindowMgr::Instance().GetWindow("SettingsWindow");
    for (engine::Transform* t = w ? &w->transform() : nullptr; t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<engine::ui::Canvas>(); c && c->isRootCanvas()) {
            engine::ui::UpdateCanvases();
            return c->scaleFactor();
        }
    return 0;
}
}  // namespace

TEST(AccessSettings, TheSettingsWindowChangesThemAtOnceAndTheyAreKeptBetweenRuns) {
    struct RestoreScreen {
        int w = engine::Screen::width(), h = engine::Screen::height();
        ~RestoreScreen() { engine::Screen::SetSize(w, h); }
    } restore;
    // A landscape window has room above the phone-shaped layout's height for a larger interface.
    engine::Screen::SetSize(1280, 720);
    TestGame game;
    ASSERT_TRUE(BootMinor(game));
    // The window's place is in the same file: choosing a setting keeps it.
    WriteFile(SettingsFile(game), R"({"window": {"width": 800, "height": 900, "fullscreen": false}})");
    EXPECT_FALSE(engine::Motion::Reduced());
    const float before = RootCanvasScale();
    ASSERT_GT(before, 0);

    WindowMgr::Instance().OpenWindow("SettingsWindow");
    game.StepSeconds(0.5);
    SettingsWindow* w = SettingsWindow::Instance();
    ASSERT_TRUE(w && w->mBtnMotion && w->mBtnMarks && w->mBtnScaleUp && w->mBtnScaleDown && w->mTxtScale);
    EXPECT_EQ(w->mTxtScale->text(), "100%");
    ASSERT_TRUE(game.TapUI(kWin + "Motion/btnMotion"));
    ASSERT_TRUE(game.TapUI(kWin + "Marks/btnMarks"));
    EXPECT_TRUE(engine::Motion::Reduced());
    EXPECT_TRUE(AccessMgr::Instance().ColourMarks());
    EXPECT_TRUE(w->mImgMotionOn->gameObject().activeSelf());
    EXPECT_FALSE(w->mImgMarksOff->gameObject().activeSelf());
    // Up to the top of the range, one step at a time; taps beyond it change nothing.
    for (int i = 0; i < 7; ++i) ASSERT_TRUE(game.TapUI(kWin + "Scale/btnScaleUp"));
    EXPECT_EQ(AccessMgr::Instance().UiScale(), AccessMgr::kMaxScale);
    EXPECT_EQ(w->mTxtScale->text(), "150%");
    EXPECT_FALSE(w->mBtnScaleUp->IsInteractable());
    const float larger = RootCanvasScale();
    EXPECT_GT(larger, before * 1.1f) << "the canvases follow at once";
    EXPECT_NEAR(larger, before * 1.5f, 1e-3f) << "the whole of it: the windows fit";
    // Where the main screen has no room for all of it (a short landscape window), the window says what it
    // allows; a phone-shaped window has room for the whole of it.
    for (auto [sw, sh, capped] : {std::tuple{1280, 720, true}, std::tuple{1280, 520, true},
                                  std::tuple{540, 960, false}, std::tuple{1080, 1920, false}}) {
        engine::Screen::SetSize(sw, sh);
        game.Step(2);
        const int allowed = w->ScaleOnThisScreen();
        SCOPED_TRACE(std::to_string(sw) + "x" + std::to_string(sh) + ": " + std::to_string(allowed));
        EXPECT_EQ(allowed < 150, capped);
        EXPECT_GE(sh / RootCanvasScale(), 499.0f) << "never so far that the windows would not fit";
        ASSERT_EQ(w->mTxtScaleNote->gameObject().activeSelf(), capped);
        if (capped)
            EXPECT_NE(w->mTxtScaleNote->text().find(std::to_string(allowed) + "%"), std::string::npos)
                << w->mTxtScaleNote->text();
    }
    engine::Screen::SetSize(1280, 720);
    game.Step(2);
    ASSERT_TRUE(RestartMinor(game));
    EXPECT_EQ(AccessMgr::Instance().UiScale(), 150);
    EXPECT_TRUE(AccessMgr::Instance().ReducedMotion());
    EXPECT_TRUE(AccessMgr::Instance().ColourMarks());
    EXPECT_TRUE(engine::Motion::Reduced());
    EXPECT_NEAR(RootCanvasScale(), larger, 1e-3f);
    EXPECT_NE(ReadFile(SettingsFile(game)).find("\"width\": 800"), std::string::npos) << "the window's place";

    // Down to the bottom of the range.
    WindowMgr::Instance().OpenWindow("SettingsWindow");
    game.StepSeconds(0.5);
    for (int i = 0; i < 9; ++i) ASSERT_TRUE(game.TapUI(kWin + "Scale/btnScaleDown"));
    EXPECT_EQ(AccessMgr::Instance().UiScale(), AccessMgr::kMinScale);
    EXPECT_FALSE(SettingsWindow::Instance()->mBtnScaleDown->IsInteractable());
    EXPECT_TRUE(SettingsWindow::Instance()->mBtnScaleUp->IsInteractable());
    EXPECT_NEAR(RootCanvasScale(), before * 0.8f, 1e-3f);
    EXPECT_FALSE(game.HasLog("damaged"));
}

TEST(AccessSettings, ASettingsFileTheGameDidNotWriteGivesDefaultsWithOneLine) {
    struct Case {
        const char* what;
        std::string text;
        int scale;
        bool motion;
    };
    const Case cases[] = {
        {"garbage", "\x01\xff{{not json", 100, false},
        {"huge", "{\"access\": {\"uiScale\": 120}, \"pad\": \"" + std::string(200 * 1024, 'x') + "\"}", 100,
         false},
        {"not an object", "[1, 2, 3]", 100, false},
        {"section not an object", R"({"access": "big"})", 100, false},
        {"wrong types", R"({"access": {"uiScale": "150", "reducedMotion": 1, "colourMarks": null}})", 100,
         false},
        {"out of range, the rest kept", R"({"access": {"uiScale": 4000, "reducedMotion": true}})", 100, true},
        {"fraction, the rest kept", R"({"access": {"uiScale": 1.2e300, "reducedMotion": true}})", 100, true},
        {"below the range, the rest kept", R"({"access": {"uiScale": -90, "reducedMotion": true}})", 100,
         true},
    };
    TestGame game;
    ASSERT_TRUE(BootMinor(game));
    for (const Case& c : cases) {
        WriteFile(SettingsFile(game), c.text);
        game.ClearLogs();
        ASSERT_TRUE(RestartMinor(game)) << c.what;
        EXPECT_EQ(AccessMgr::Instance().UiScale(), c.scale) << c.what;
        EXPECT_EQ(AccessMgr::Instance().ReducedMotion(), c.motion) << c.what;
        EXPECT_FALSE(AccessMgr::Instance().ColourMarks()) << c.what;
        EXPECT_EQ(game.CountLog("accessibility settings"), 1) << c.what;
    }
    // The next choice writes a good file over the damaged one.
    AccessMgr::Instance().SetUiScale(130);
    game.ClearLogs();
    ASSERT_TRUE(RestartMinor(game));
    EXPECT_EQ(AccessMgr::Instance().UiScale(), 130);
    EXPECT_EQ(game.CountLog("accessibility settings"), 0);
    // A run's own scale (--ui-scale) is applied but leaves the player's in the file, whatever else changes.
    AccessMgr::Instance().OverrideUiScale(90);
    EXPECT_EQ(AccessMgr::Instance().UiScale(), 90);
    EXPECT_NEAR(engine::ui::CanvasScaler::UserScale(), 0.9f, 1e-6f);
    AccessMgr::Instance().SetColourMarks(false);
    ASSERT_TRUE(RestartMinor(game));
    EXPECT_EQ(AccessMgr::Instance().UiScale(), 130);
    // A folder in the file's place: defaults, one line, and the game plays on.
    std::filesystem::remove(SettingsFile(game));
    std::filesystem::create_directories(SettingsFile(game));
    ASSERT_TRUE(RestartMinor(game));
    EXPECT_EQ(AccessMgr::Instance().UiScale(), 100);
    EXPECT_EQ(game.CountLog("accessibility settings"), 1);
}

// The bot plays the first world twice from a fresh start, once with reduced motion. Its taps follow what
// it sees (a window that fades in place is tappable at other moments than one that grows), so the runs
// may drift apart by a tap; the game's own clock must not: the same station is built in the same order,
// and every part and facility takes the same time from its last material to its completion.
TEST(AccessSettings, ReducedMotionLeavesTheGamesTimingUnchanged) {
    auto play = [](bool reduced) {
        TestGame game(1'800'000'000.0, 1.0f / 15.0f);
        const std::string report = game.dataDir() + "/report.json";
        WriteFile(game.dataDir() + "/settings.json",
                  std::string("{\"access\": {\"reducedMotion\": ") + (reduced ? "true" : "false") + "}}");
        EXPECT_TRUE(game.Boot({"--autoplay", "--ads", "off", "--seed", "7", "--report", report}));
        EXPECT_EQ(engine::Motion::Reduced(), reduced);
        AutoPlayer* bot = AutoPlayer::Current();
        double played = 0;
        while (bot && FactoryMgr::Instance().CurWorldID() < 2 && !bot->stuck() && played < 90 * 60) {
            game.StepSeconds(10);
            played += 10;
        }
        engine::Json doc;
        std::string error;
        EXPECT_TRUE(engine::ParseJson(ReadFile(report), doc, error)) << error;
        return doc.is_object() ? doc["worlds"][0] : engine::Json();
    };
    const engine::Json moving = play(false), still = play(true);
    ASSERT_TRUE(moving.is_object() && still.is_object());
    const engine::Json &a = moving["build_order"], &b = still["build_order"];
    ASSERT_TRUE(a.is_array() && b.is_array());
    ASSERT_EQ(a.size(), b.size());
    ASSERT_GT(a.size(), 20u);
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i]["name"], b[i]["name"]) << i;
        EXPECT_EQ(a[i].value("level", 0), b[i].value("level", 0)) << i;
        EXPECT_NEAR(a[i]["done"].get<double>() - a[i]["materials_in"].get<double>(),
                    b[i]["done"].get<double>() - b[i]["materials_in"].get<double>(), 0.11)
            << a[i]["name"];
    }
    EXPECT_EQ(moving["workers"].size(), still["workers"].size());
    EXPECT_NEAR(moving["seconds"].get<double>(), still["seconds"].get<double>(), 60.0);
}

TEST(AccessSettings, MaterialIconsCarryTheirOwnShapeWhileTheMarksAreOn) {
    for (auto [path, material] :
         {std::pair{"Atlas/UI/Material_w1/Chip", "Chip"},
          std::pair{"Atlas/UI/Material_w12/AlloyS.png", "AlloyS"}, std::pair{"Atlas/UI/Material_w/Chip", ""},
          std::pair{"Atlas/UI/Material_w1/", ""}, std::pair{"Atlas/UI/Material_w1/a/b", ""},
          std::pair{"Atlas/UI/Machine/MAlloyPoint", ""}})
        EXPECT_EQ(MaterialMarks::MaterialOf(path), material) << path;

    TestGame game;
    ASSERT_TRUE(BootMinor(game));
    WindowMgr::Instance().OpenWindow("GoldItemWindow");
    game.StepSeconds(0.5);
    GoldItemWindow* w = GoldItemWindow::Instance();
    ASSERT_TRUE(w && w->imgAlloy && w->imgChip && w->imgEnergy);
    auto mark = [](engine::ui::Image* icon) -> engine::ui::Image* {
        engine::Transform* t = icon->transform().Find(MaterialMarks::kMarkName);
        return t ? t->gameObject().GetComponent<engine::ui::Image>() : nullptr;
    };
    auto shown = [&](engine::ui::Image* icon) {
        engine::ui::Image* m = mark(icon);
        return m && m->gameObject().activeSelf();
    };
    EXPECT_FALSE(shown(w->imgAlloy.Get()));
    AccessMgr::Instance().SetColourMarks(true);
    game.Step();
    for (engine::ui::Image* icon : {w->imgAlloy.Get(), w->imgChip.Get(), w->imgEnergy.Get()}) {
        ASSERT_TRUE(shown(icon)) << icon->spritePath();
        EXPECT_EQ(mark(icon)->spritePath(),
                  "Atlas/UI/Marks/" + MaterialMarks::MaterialOf(icon->spritePath()));
        EXPECT_NE(mark(icon)->sprite(), nullptr);
        EXPECT_FALSE(mark(icon)->raycastTarget) << "a mark never takes the icon's taps";
    }
    // An icon given another sprite loses its mark; a material again, it gets that one's.
    w->imgChip->SetSprite("Atlas/UI/Machine/MAlloyPoint");
    game.Step();
    EXPECT_FALSE(shown(w->imgChip.Get()));
    w->imgChip->SetSprite("Atlas/UI/Material_w1/SmartChip");
    game.Step();
    ASSERT_TRUE(shown(w->imgChip.Get()));
    EXPECT_EQ(mark(w->imgChip.Get())->spritePath(), "Atlas/UI/Marks/SmartChip");
    AccessMgr::Instance().SetColourMarks(false);
    game.Step();
    EXPECT_FALSE(shown(w->imgAlloy.Get()));
    EXPECT_FALSE(game.HasLog("missing sprite"));
}

// The world's figures carry the same shapes: over every stack shown (a worker's load, a lift's rack) the
// shape of its material, drawn where the stack is on the screen; none while the marks are off.
TEST(AccessSettings, TheWorldsMaterialFiguresCarryTheirShapeWhileTheMarksAreOn) {
    TestGame game;
    ASSERT_TRUE(game.Boot());
    ASSERT_TRUE(game.StepUntilReady());
    FactoryInfo* world = FactoryMgr::Instance().curFactoryInfo;
    ASSERT_NE(world, nullptr);
    for (BuildingItemData* p : world->buildingInfo->BuildingItemDataList)
        if (p->IsCanBuild() && p->StartBuild()) break;
    // Until a worker walks with a load.
    WorkerView* carrier = nullptr;
    for (int i = 0; i < 240 && !carrier; ++i) {
        game.StepSeconds(0.5);
        for (auto& v : WorkerMgr::Instance().itemViewList)
            if (v->workerBagProxy && v->workerBagProxy->BagNum > 1 && !v->workerBagProxy->ListBag.empty())
                carrier = v.get();
    }
    ASSERT_NE(carrier, nullptr) << "no worker picked anything up";
    EXPECT_EQ(FigureMarks::Current(), nullptr) << "nothing of it while the marks were never on";

    AccessMgr::Instance().SetColourMarks(true);
    game.Step(2);
    ASSERT_NE(FigureMarks::Current(), nullptr);
    std::vector<FigureMarks::Shown> shown = FigureMarks::Current()->ShownMarks();
    EXPECT_GE(shown.size(), 2u) << "the load and at least a lift's rack";
    for (const auto& m : shown) EXPECT_EQ(m.sprite.rfind("Atlas/UI/Marks/", 0), 0u) << m.sprite;
    // The carrier's: its material's shape just over its top figure.
    engine::Transform* top = carrier->workerBagProxy->ListBag.back().Get();
    ASSERT_NE(top, nullptr);
    const int sw = engine::Screen::width(), sh = engine::Screen::height();
    const engine::Vec3 s =
        engine::WorldToScreenPoint(*engine::Camera::main(), top->position(), engine::Vec2(sw, sh));
    const std::string want = "Atlas/UI/Marks/" + EnumName(carrier->workerBagProxy->enumCurrencyTypeNow);
    bool found = false;
    for (const auto& m : shown)
        if (m.sprite == want && std::abs(m.at.x - s.x) < 4 && m.at.y > s.y && m.at.y < s.y + 80) found = true;
    EXPECT_TRUE(found) << want << " over (" << s.x << ", " << s.y << ")";

    AccessMgr::Instance().SetColourMarks(false);
    game.Step(2);
    EXPECT_TRUE(FigureMarks::Current()->ShownMarks().empty());
    EXPECT_FALSE(game.HasLog("missing sprite"));
}
