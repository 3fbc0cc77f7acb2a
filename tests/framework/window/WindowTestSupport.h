/*
 * Gives window tests a clean engine and a small set of window assets, and lets them drive time and
 * taps by hand. SetUp wipes the process-wide state, registers the component types, writes the
 * prefabs and then points the asset store at them. A test opens windows through Mgr, moves time on
 * with Step or StepSeconds, and reads the hook counters and the captured log. A window's class
 * name, its registered name and the type in its prefab must be the same text, because the prefab
 * finds its class by that name.
 */
#pragma once
// A headless scene for window tests: the shipped UI root, mask and catcher prefabs plus small test
// windows written to a temporary asset folder, counting windows that record every hook, and frame steps
// that run the engine's frame and lay out the canvases.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/core/FrameTime.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Ui.h"
#include "framework/base/ISingleton.h"
#include "framework/window/BaseWindowWrapper.h"
#include "framework/window/UIRootTwoD.h"
#include "framework/window/WindowInfo.h"
#include "framework/window/WindowMgr.h"
#include "framework/window/ZoGraphicRaycaster.h"

namespace window_test {

// Nothing here sets the counters back, so a test that opens the same window object twice reads the
// sum.
struct HookCounts {
    int initCtrl = 0, preOpen = 0, open = 0, preClose = 0, close = 0, initMsg = 0, clearMsg = 0;
};

template <class Self>
class CountingWindow : public BaseWindowWrapper<Self> {
public:
    HookCounts n;
    void InitCtrl() override { ++n.initCtrl; }
    void OnPreOpen() override { ++n.preOpen; }
    void OnOpen() override { ++n.open; }
    void OnPreClose() override { ++n.preClose; }
    void OnClose() override {
        ++n.close;
        // The one hook that passes on to the base, so the base's own closing work still runs; in
        // the others the override takes its place.
        BaseWindow::OnClose();
    }
    void InitMsg() override { ++n.initMsg; }
    void ClearMsg() override { ++n.clearMsg; }
};

// Each use makes a separate class, and so a separate Instance. The semicolon comes from the line
// that uses the macro.
#define SW_TEST_WINDOW(Name) \
    class Name : public CountingWindow<Name> {}
SW_TEST_WINDOW(WinA);
SW_TEST_WINDOW(WinB);
SW_TEST_WINDOW(WinC);
SW_TEST_WINDOW(WinMask1);
SW_TEST_WINDOW(WinMask2);
SW_TEST_WINDOW(WinEmpty);
SW_TEST_WINDOW(WinScaleAlpha);
SW_TEST_WINDOW(WinPos);
SW_TEST_WINDOW(WinCustom);
#undef SW_TEST_WINDOW

class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        engine::Log::EnableConsole(false);
        // The sink holds this fixture's address, so TearDown must remove it before the fixture is
        // gone.
        sink_ = engine::Log::AddSink([this](engine::LogLevel, std::string_view m) { logs.emplace_back(m); });
        engine::ui::RegisterUiComponents();
        using engine::ComponentRegistry;
        ComponentRegistry::Register<WindowInfo>("WindowInfo");
        ComponentRegistry::Register<UIRootTwoD>("UIRootTwoD");
        ComponentRegistry::Register<ZoGraphicRaycaster>("ZoGraphicRaycaster");
        ComponentRegistry::Register<WinA>("WinA");
        ComponentRegistry::Register<WinB>("WinB");
        ComponentRegistry::Register<WinC>("WinC");
        ComponentRegistry::Register<WinMask1>("WinMask1");
        ComponentRegistry::Register<WinMask2>("WinMask2");
        ComponentRegistry::Register<WinEmpty>("WinEmpty");
        ComponentRegistry::Register<WinScaleAlpha>("WinScaleAlpha");
        ComponentRegistry::Register<WinPos>("WinPos");
        ComponentRegistry::Register<WinCustom>("WinCustom");

        namespace fs = std::filesystem;
        // The process id keeps test programs that run side by side out of each other's folders; a
        // leftover folder with the same id is emptied first.
        root_ = fs::temp_directory_path() / ("sw_window_test_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "UI/Prefab");
        const char* src = std::getenv("SW_SOURCE_DIR");
        fs::path shipped = fs::path(src ? src : ".") / "assets/UI/Prefab";
        // Copied, not read in place, because some tests delete one of these files. copy_file
        // throws if a shipped prefab isn't found, which fails the test in SetUp.
        for (const char* f : {"UIRoot", "WindowMask", "WindowClose"})
            fs::copy_file(shipped / (std::string(f) + ".prefab.json"),
                          root_ / "UI/Prefab" / (std::string(f) + ".prefab.json"));
        WriteWindow("WinA", R"("group": 3, "closeAnimType": "Alpha", "animTime": 0.2)");
        WriteWindow("WinB", R"("group": 3)");
        WriteWindow("WinC", R"("group": 0)");
        WriteWindow("WinMask1", R"("mask": true)");
        WriteWindow("WinMask2", R"("mask": true, "windowType": "Modal")");
        WriteWindow("WinEmpty", R"("closeOnEmpty": true, "mask": true)");
        WriteWindow("WinScaleAlpha",
                    R"("openAnimType": "ScaleAndAlpha", "closeAnimType": "Alpha", "animTime": 0.3)");
        WriteWindow("WinPos",
                    R"("openAnimType": "Position", "closeAnimType": "Position", "animTime": 0.2,
                       "defaultPos": [0, -1400, 0], "openPos": [0, 20, 0])");
        WriteWindow("WinCustom", R"("openAnimType": "Custom", "closeAnimType": "Custom")");
        // An asset without a window behaviour.
        Write("UI/Win_NoScript.prefab.json", R"({ "name": "NoScript", "components": [
            { "type": "RectTransform" }, { "type": "WindowInfo" } ] })");
        engine::AssetStore::SetRoot(root_.string());
        // Makes (375, 667) the screen centre, the point at which the tests hit a window's panel.
        engine::Screen::SetSize(750, 1334);
    }

    // Reset runs while the sink and the asset folder still exist, so whatever is logged during the
    // clearing still reaches a live list.
    void TearDown() override {
        Reset();
        engine::Log::RemoveSink(sink_);
        engine::Log::EnableConsole(true);
        std::filesystem::remove_all(root_);
    }

    // Run both before and after a test, since what it clears is shared by all tests in the
    // process.
    static void Reset() {
        engine::Scene::Current().Clear();
        engine::RoutineScheduler::Clear();
        engine::TweenManager::KillAll();
        engine::ui::EventSystem::ResetPointers();
        engine::Runtime::ClearStages();
        SingletonRegistry::ResetAllForTests();
        engine::AssetStore::ClearCache();
        engine::FrameTime::Reset();
        engine::FrameTime::SetTimeScale(1.0f);
    }

    // The folder must already exist, as an ofstream doesn't create one and fails silently. The
    // temporary stream closes at the end of the statement, so the file is complete on return.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(root_ / rel) << text; }

    // A full-screen window with a 300 × 300 panel in its middle.
    void WriteWindow(const std::string& name, const std::string& info) {
        // The info text is pasted after a comma, so it must hold at least one field and no
        // trailing comma. The name serves as file name, object name and component type.
        Write("UI/Win_" + name + ".prefab.json", R"({ "name": ")" + name + R"(", "layer": 5, "components": [
            { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
            { "type": "WindowInfo", )" + info + R"( },
            { "type": ")" + name + R"(" } ],
          "children": [ { "name": "Panel", "layer": 5, "components": [
            { "type": "RectTransform", "sizeDelta": [300, 300] },
            { "type": "Image", "color": "#336699" } ] } ] })");
    }

    // Frames of `dt` seconds through the engine's frame, then the canvas layout (for hit tests).
    void Step(int frames = 1, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i) {
            engine::Runtime::Frame(dt);
            // Comes after the frame, so that a tap or raycast that follows sees what the frame
            // moved.
            engine::ui::UpdateCanvases();
        }
    }
    // The cast drops a part frame, so two are added to be sure the time has passed: 0.3 s at 1/60
    // gives 18 + 2 = 20 frames.
    void StepSeconds(float seconds, float dt = 1.0f / 60.0f) { Step(static_cast<int>(seconds / dt) + 2, dt); }

    // A tap (press and release) at a screen point.
    void Tap(engine::Vec2 p) {
        engine::ui::EventSystem::PointerDown(0, p);
        engine::ui::EventSystem::PointerUp(0, p);
    }

    bool HasLog(const std::string& part) const { return CountLog(part) > 0; }
    // Counts log lines, not occurrences: a line that holds the text twice adds 1. The level is not
    // looked at.
    int CountLog(const std::string& part) const {
        int n = 0;
        for (const auto& l : logs) n += l.find(part) != std::string::npos ? 1 : 0;
        return n;
    }

    static WindowMgr& Mgr() { return WindowMgr::Instance(); }

    std::vector<std::string> logs;

private:
    std::filesystem::path root_;
    int sink_ = 0;
};

}  // namespace window_test
