/*
 * Takes ownership of a single tutorial controller, starts it and logs where it stands; the start
 * of play is passed on to it, or ignored while none exists.
 */
#include "framework/tutorial/TutorialMgr.h"

#include "engine/core/Log.h"

void TutorialMgr::Init(std::unique_ptr<Tutorial> ctrl) {
    // Begin counts a start, so a repeated call must not reach it.
    if (tutorialCtrl) return;
    tutorialCtrl = std::move(ctrl);
    if (!tutorialCtrl) tutorialCtrl = std::make_unique<Tutorial>("BaseTutorialState", kLastTutorialStep);
    tutorialCtrl->Begin();
    engine::Log::Info(std::string("Tutorial: ") +
                      (tutorialCtrl->IsInFeature()
                           ? std::string("step ") + BaseTutorialStateName(tutorialCtrl->GetCurFeatureType())
                           : std::string("over")));
}

void TutorialMgr::StartBattle() {
    if (tutorialCtrl) tutorialCtrl->StartBattle();
}
