/*
 * Creates the tutorial controller once, begins it and logs where it stands, then passes the start
 * of play on to it.
 */
#include "framework/tutorial/TutorialMgr.h"

#include "engine/core/Log.h"

void TutorialMgr::Init() {
    if (tutorialCtrl) return;
    tutorialCtrl = maker ? maker() : nullptr;
    // Covers both an unset maker and one that returns null.
    if (!tutorialCtrl) tutorialCtrl = std::make_unique<Tutorial>("BaseTutorialState");
    tutorialCtrl->Begin();
    engine::Log::Info(std::string("Tutorial: ") +
                      (tutorialCtrl->IsInFeature()
                           ? std::string("step ") + BaseTutorialStateName(tutorialCtrl->GetCurFeatureType())
                           : std::string("over")));
}

void TutorialMgr::StartBattle() {
    if (tutorialCtrl) tutorialCtrl->StartBattle();
}
