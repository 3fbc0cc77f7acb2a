#pragma once
// Launch: the bootstrap behaviour of the first scene. Prepares the process, runs the stepped start-up
// (one row per frame, ten progress reports), then drives the model and the views every frame, and
// flushes the save store when the application pauses, loses focus or quits.

#include <cstdint>

#include "engine/routine/Routine.h"
#include "framework/base/SingletonMonoBehavior.h"

class Launch : public SingletonMonoBehavior<Launch> {
public:
    int32_t currentStep = 0;
    int32_t totalSteps = 10;
    bool isAllInit = false;

    engine::Routine InitLogic();
    void UpdateProgress(int32_t& step, int32_t total);
    void UpdateView();

    void OnApplicationPause(bool paused);
    void OnApplicationFocus(bool focus);
    void OnApplicationQuit();

protected:
    void CreationStep() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    int pauseListener_ = 0, focusListener_ = 0, quitListener_ = 0;
};
