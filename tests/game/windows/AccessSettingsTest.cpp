// The accessibility settings: chosen in the settings window, applied at once, kept between runs in the
// settings file beside the save (next to the window's place), and a damaged file gives the defaults with
// one line. Reduced motion changes nothing of the game's own timing.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "MinorWindowsFixture.h"
#include "app/autoplay/AutoPlayer.h"
#include "engine/core/Motion.h"
#include "engine/json/Json.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "framework/lang/AccessMgr.h"
#include "model/factory/FactoryMgr.h"
#include "windows/GoldItemWindow.h"
#include "windows/MaterialMarks.h"
#include "windows/SettingsWindow.h"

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
    EXPECT_GE(720 / larger, 649.0f) << "but never so far that the windows would not fit";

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
