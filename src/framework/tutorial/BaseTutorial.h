#pragma once
// BaseTutorial<T>: a tutorial over the step enumeration T. Keeps the highest step reached, the number of
// starts made while it ran and whether it is over, all saved at once; owns the three pointing markers.
// Offered on the first start only: a tutorial left unfinished is over on the next start, and an ended one
// never comes back.

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

// The part of a tutorial that does not depend on its step type: saved values and markers.
class TutorialCore {
public:
    static constexpr const char* kFingerUI = "Guide/Finger_UI";
    static constexpr const char* kFingerWorld = "Guide/Finger_World";
    static constexpr const char* kArrowTip = "Guide/ArrowTip";

    // `lastStep`: the number of the last step; a saved step outside 0..lastStep starts from the first.
    TutorialCore(std::string stepTypeName, int lastStep);
    virtual ~TutorialCore();
    TutorialCore(const TutorialCore&) = delete;
    TutorialCore& operator=(const TutorialCore&) = delete;

    std::string strType;
    engine::Ref<engine::Transform> transUI;     // finger for the user interface
    engine::Ref<engine::Transform> transWorld;  // finger for the 3D world
    engine::Ref<engine::Transform> transScale;  // arrow marker

    // key + "_" + strType.
    std::string GetSaveKey(const std::string& key) const { return key + "_" + strType; }

    int FeaturesOpenID() const { return m_featuresOpenID; }
    void SetFeaturesOpenID(int value);
    int GameCount() const { return m_gameCount; }
    void SetGameCount(int value);
    bool IsEnd() const { return m_isEnd; }
    void SetIsEnd(bool value);

    // The start steps: counts this start, ends a tutorial that already had its start, else makes the
    // markers and registers the handlers. Called once, right after construction.
    void Begin();

    // Not over yet.
    bool IsInFeature() const { return !m_isEnd; }
    // Ends the tutorial (saved) and hides the markers.
    void FeatureEnd();
    // At the start of play: the world finger faces the camera and the current step shows.
    virtual void StartBattle();
    void HideAll();
    // The UI finger under `transF`, at world position `pos`, drawn above its new siblings.
    void SetUI(engine::Transform* transF, const engine::Vec3& pos);
    void SetObj();
    void LookCamera();

    virtual void InitMsg() {}
    virtual void RefreshFeature(bool /*isEnd*/) {}

protected:
    void OpenFeaturesNumber(int typeNum);
    bool IsStepOpen(int step) const { return m_isEnd || m_featuresOpenID >= step; }
    // Advances by one when `step` is the current one.
    void CheckStepNext(int step);

private:
    int m_featuresOpenID = 0;
    int m_gameCount = 0;
    bool m_isEnd = false;
};

template <class T>
class BaseTutorial : public TutorialCore {
public:
    BaseTutorial(std::string stepTypeName, T lastStep)
        : TutorialCore(std::move(stepTypeName), static_cast<int>(lastStep)) {}

    // True when the tutorial is over, else when step `type` has been reached.
    bool IsFeaturesOpen(T type) const { return IsStepOpen(static_cast<int>(type)); }
    T GetCurFeatureType() const { return static_cast<T>(FeaturesOpenID()); }
    // The player did what step `type` asks; only the current step moves the tutorial on.
    void CheckFeatureNext(T type) { CheckStepNext(static_cast<int>(type)); }
    void OpenFeatures(int typeNum) { OpenFeaturesNumber(typeNum); }
};
