#pragma once
// GameUiHooks: what the main and list windows ask of the tutorial, the minor windows and the developer
// panel, which live in their own files and register these at boot. Without them the tutorial counts as
// over, a tip is only logged and the satellite window counts as closed.

#include <cstdint>
#include <functional>
#include <string>

#include "framework/base/Singleton.h"

class GameUiHooks : public Singleton<GameUiHooks> {
public:
    // The tutorial steps (values of BaseTutorialState).
    static constexpr int32_t kBuildBuildingMain = 1;
    static constexpr int32_t kBuildBuilding = 2;
    static constexpr int32_t kBuildFacilityMain = 3;
    static constexpr int32_t kBuildFacility = 4;

    std::function<bool()> isInFeature;                 // TutorialMgr: a tutorial step is running
    std::function<bool(int32_t step)> isFeaturesOpen;  // the step was reached (true once it is over)
    std::function<void(int32_t step)> checkFeatureNext;
    std::function<void()> featureEnd;
    std::function<void(const std::string& key)> showTip;  // ZoMsgTipWindow.ShowTip
    std::function<bool()> goldWindowIsShow;               // GoldItemWindow.isShow
    std::function<void()> cheatClickToOpen;               // CheatingWindow.ClickToOpen

    bool IsInFeature() const { return isInFeature ? isInFeature() : false; }
    bool IsFeaturesOpen(int32_t step) const { return isFeaturesOpen ? isFeaturesOpen(step) : true; }
    void CheckFeatureNext(int32_t step) const {
        if (checkFeatureNext) checkFeatureNext(step);
    }
    void FeatureEnd() const {
        if (featureEnd) featureEnd();
    }
    // Shows the tip of `key`; logged as well, so a player's complaint can be traced.
    void ShowTip(const std::string& key) const;
    bool GoldWindowIsShow() const { return goldWindowIsShow ? goldWindowIsShow() : false; }
    void CheatClickToOpen() const {
        if (cheatClickToOpen) cheatClickToOpen();
    }

private:
    friend class Singleton<GameUiHooks>;
    GameUiHooks() = default;
};
