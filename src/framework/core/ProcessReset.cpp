/*
 * Brings the process back to a blank state between two games by calling each subsystem's own reset
 * in a fixed sequence, with two optional hooks slotted in. It holds no state itself, so the order
 * of the lines is what a change must preserve.
 */
#include "framework/core/ProcessReset.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/FrameTime.h"
#include "engine/core/WallClock.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Layers.h"
#include "engine/platform/AppEvents.h"
#include "engine/platform/MainThreadDispatcher.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "framework/base/ISingleton.h"
#include "framework/core/LaunchSteps.h"

void ProcessReset::Run(const UpperSteps& upper) {
    // Either hook may be null, which is how the overload without arguments runs the list.
    if (upper.drivers) upper.drivers();
    // The scene first: its behaviours' OnDestroy may still reach routines, tweens and singletons.
    engine::Scene::Current().Clear();
    engine::RoutineScheduler::Clear();
    engine::TweenManager::KillAll();
    engine::AppEvents::Clear();
    engine::MainThreadDispatcher::Clear();
    engine::Runtime::ClearStages();
    LaunchSteps::Clear();
    // The registered calls are dropped before this, so none outlives the managers it reaches.
    SingletonRegistry::ResetAllForTests();
    engine::AssetStore::ClearCache();
    engine::Navigation::Active().Reset();
    if (upper.presentation) upper.presentation();
    engine::Layers::ResetNames();
    engine::FrameTime::Reset();
    engine::WallClock::SetSource({});
}

void ProcessReset::Run() { Run(UpperSteps{}); }
