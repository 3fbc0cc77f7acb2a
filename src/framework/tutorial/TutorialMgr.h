#pragma once
// TutorialMgr: owns the game's tutorial controller and answers, for every layer, whether a tutorial step
// is running and whether a step has been reached. The windows layer hands it the controller at start-up
// (it needs the main window and the world); without one a plain tutorial keeps the saved progress.

#include <memory>

#include "framework/base/Singleton.h"
#include "framework/tutorial/BaseTutorial.h"
#include "framework/tutorial/BaseTutorialState.h"

class TutorialMgr : public Singleton<TutorialMgr> {
public:
    using Tutorial = BaseTutorial<BaseTutorialState>;

    std::unique_ptr<Tutorial> tutorialCtrl;

    // Start-up: takes the controller the windows build (null: a plain tutorial that keeps the saved
    // progress), once per run.
    void Init(std::unique_ptr<Tutorial> ctrl = nullptr);
    // The start of play.
    void StartBattle();

    // The questions the game asks; before Init the tutorial counts as over, so nothing waits on it.
    bool IsInFeature() const { return tutorialCtrl && tutorialCtrl->IsInFeature(); }
    bool IsFeaturesOpen(BaseTutorialState type) const {
        return !tutorialCtrl || tutorialCtrl->IsFeaturesOpen(type);
    }
    void CheckFeatureNext(BaseTutorialState type) {
        if (tutorialCtrl) tutorialCtrl->CheckFeatureNext(type);
    }
    void FeatureEnd() {
        if (tutorialCtrl) tutorialCtrl->FeatureEnd();
    }

private:
    friend class Singleton<TutorialMgr>;
    TutorialMgr() = default;
};
