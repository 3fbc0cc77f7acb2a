#pragma once
// TutorialCtrl: the game's first-start tutorial. The camera rides the alloy lift on its first run, then a
// finger points at the station button; once a station part is ordered and the Cloister stands, it points
// at the facility button; ordering a facility ends it. Until their step comes, the two buttons are hidden.

#include "engine/scene/Object.h"
#include "framework/msg/MsgArgs.h"
#include "framework/tutorial/BaseTutorial.h"
#include "framework/tutorial/BaseTutorialState.h"

class TutorialCtrl : public BaseTutorial<BaseTutorialState> {
public:
    static constexpr float kFollowDistance = 14.0f;
    static constexpr const char* kStationButton = "Root/Button/BtnCar";
    static constexpr const char* kFacilityButton = "Root/Button/BtnFac";

    TutorialCtrl();
    ~TutorialCtrl() override;

    engine::Ref<engine::Transform> liftPlatformView;

    // The lift of the current world's alloy platform (the world views); null while there is none.
    virtual engine::Transform* FindLift() const;

    void InitMsg() override;
    void StartBattle() override;
    void RefreshFeature(bool isEnd) override;
    void OnRefreshTutorial(const MsgArgs& args);

private:
    // The UI finger on a button of the window, staying on it.
    void ShowFingerOn(engine::Transform* window, engine::Transform* button);
    bool registered_ = false;
};
