#pragma once
// Shared pieces of the small-window and tutorial tests: the game booted with the minor windows, and a
// stand-in main window (its two build buttons at the paths the real one has) for builds without it.

#include <string>
#include <vector>

#include "engine/assets/Prefab.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Ui.h"
#include "framework/core/LaunchSteps.h"
#include "framework/tutorial/TutorialMgr.h"
#include "framework/util/Util.h"
#include "framework/window/BaseWindowWrapper.h"
#include "framework/window/UIRootTwoD.h"
#include "framework/window/WindowMgr.h"
#include "support/TestGame.h"
#include "windows/MinorWindowsLayer.h"
#include "windows/TutorialCtrl.h"

namespace minorfix {

// Reports the two steps as the main window does after opening its list windows.
class StandInMainWindow : public BaseWindowWrapper<StandInMainWindow> {
public:
    std::string TypeName() const override { return "StandInMainWindow"; }
    void InitMsg() override {
        if (auto* b = Util::GetChildControl<engine::ui::Button>(&gameObject(), TutorialCtrl::kStationButton))
            b->onClick.AddListener(
                [] { TutorialMgr::Instance().CheckFeatureNext(BaseTutorialState::BuildBuildingMain); },
                {this, 1});
        if (auto* b = Util::GetChildControl<engine::ui::Button>(&gameObject(), TutorialCtrl::kFacilityButton))
            b->onClick.AddListener(
                [] { TutorialMgr::Instance().CheckFeatureNext(BaseTutorialState::BuildFacilityMain); },
                {this, 1});
    }
};

inline const char* kStandInMain = R"({
  "name": "Win_MainWindow", "layer": 5,
  "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                 {"type": "StandInMainWindow"}],
  "children": [{"name": "Root", "layer": 5,
    "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
    "children": [{"name": "Button", "layer": 5,
      "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
      "children": [
        {"name": "BtnCar", "layer": 5, "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [120, 120],
           "sizeDelta": [112, 112]}, {"type": "Image", "raycastTarget": true}, {"type": "Button"}]},
        {"name": "BtnFac", "layer": 5, "components": [
          {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "anchoredPosition": [-120, 120],
           "sizeDelta": [112, 112]}, {"type": "Image", "raycastTarget": true}, {"type": "Button"}]}]}]}]
})";

// The real main window when this build has it, else the stand-in, opened in the main state as the real
// one is. Returns the path prefix TapUI reaches it by.
inline std::string MainWindowPath() { return "UIRoot/NormalPanel/Win_MainWindow"; }

inline void WireStandInMainWindow() {
    if (engine::ComponentRegistry::Has("MainWindow")) return;
    engine::ComponentRegistry::Register<StandInMainWindow>("StandInMainWindow");
    LaunchSteps::AddStartup(StartupRow::MainState, 7, "StandInMainWindow", [] {
        static std::shared_ptr<engine::Prefab> prefab =
            engine::Prefab::Parse(kStandInMain, "stand-in main window");
        UIRootTwoD* root = UIRootTwoD::Instance();
        if (!prefab || !root || !root->normalCanvas) return;
        engine::GameObject* go = engine::Instantiate(*prefab, &root->normalCanvas->transform());
        auto* w = go ? go->GetComponent<StandInMainWindow>() : nullptr;
        if (!w) return;
        w->SetWinName("MainWindow");
        WindowMgr::Instance().allList["MainWindow"] = w;
        w->InitMsg();
    });
}

// Boots with the minor windows (and the developer flag when `cheats`), a stand-in main window where the
// real one is missing, and `more` for the test's own wiring.
inline bool BootMinor(TestGame& game, bool cheats = false, std::function<void()> more = {}) {
    game.SetWiring([cheats, more] {
        engine::ui::RegisterUiComponents();
        RegisterMinorWindows(cheats);
        WireStandInMainWindow();
        if (more) more();
    });
    if (!game.Boot() || !game.StepUntilReady()) return false;
    game.StepSeconds(1.0);  // the loading screen fades out and stops covering the screen
    return true;
}

// Quits as a player would and starts again on the same save, up to play.
inline bool RestartMinor(TestGame& game) {
    if (!game.Restart() || !game.StepUntilReady()) return false;
    game.StepSeconds(1.0);
    return true;
}

}  // namespace minorfix
