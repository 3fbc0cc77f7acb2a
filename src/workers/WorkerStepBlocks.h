#pragma once
// The step blocks the workers' machines are made of: a walk to a place, a turn to look at a point, the
// loop that moves units one by one, and the small look-ups they share.

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/core/Format.h"
#include "engine/core/FrameTime.h"
#include "engine/core/Log.h"
#include "engine/nav/Navigation.h"
#include "framework/states/PackageState.h"
#include "framework/states/TimeState.h"
#include "framework/states/TwLookState.h"
#include "model/factory/FactoryMgr.h"
#include "workers/WorkerAnimStep.h"
#include "workers/WorkerView.h"

class FactoryView;
class FacilityView;

enum class WorkerUnitState : int32_t { Wait = 0, Work = 1, Exit = 2 };

namespace worker_steps {

using engine::Vec3;
using Trig = WorkerTrigger;
template <class S>
using Pkg = Tallow::PackageState<S, Trig>;
using worker_anim::Ani;

// A flight of one unit between a store, a bag and a build.
inline constexpr float kFlyTime = 0.3f;
inline constexpr float kFlyHigh = 1.2f;
// A walk whose path cannot be found gives up after this long (a world without a way there).
inline constexpr float kNoPathGiveUp = 2.0f;

inline Vec3 WithY(Vec3 p, float y) {
    p.y = y;
    return p;
}

// One error line per distinct problem, not one per retry.
inline void LogOnce(const std::string& text) {
    static std::set<std::string> seen;
    if (seen.insert(text).second) engine::Log::Error(text);
}

// The pooled figure of a material unit of the current world, and its pool group.
inline std::string MatName(EnumCurrencyType t) {
    return engine::Format("{0}_w{1}", EnumName(t), FactoryMgr::Instance().CurFactoryID());
}
inline std::string MatGroup() {
    return engine::Format("World_{0}/Mat", FactoryMgr::Instance().CurFactoryID());
}

FactoryView* CurView();
// The view of the store that holds a material in the current world.
FacilityView* StoreViewOf(EnumCurrencyType t);

// The walk step: the agent follows a path to getPos() and the state may be left on arrival. A path that
// cannot be found gives up after a while: onFail decides what the worker does then.
template <class S>
std::unique_ptr<Pkg<S>> Walk(WorkerView* w, std::function<Vec3()> getPos,
                             std::function<void(Pkg<S>&)> onFail) {
    auto waited = std::make_shared<float>(0.0f);
    auto retried = std::make_shared<bool>(false);
    auto st = std::make_unique<Pkg<S>>(
        [w, getPos, waited, retried](auto&) {
            *waited = 0.0f;
            *retried = false;
            if (!w->astarProxy) return;
            w->astarProxy->SetTrans(w->transform.Get());
            // Before the world's grid is there (the first frame of play) the walk waits and asks later.
            if (!engine::Navigation::Active().graph().empty()) w->astarProxy->SetDistance(getPos());
            w->astarProxy->Active(true);
        },
        [w, getPos, waited, retried, onFail](auto& s) {
            AstarProxy* a = w->astarProxy.get();
            if (!a || !a->AI) {
                if (s.fsm) s.fsm->StateCanExit();
                return;
            }
            if (a->JudgeGoEnd()) {
                w->cannotReach = false;
                if (s.fsm) s.fsm->StateCanExit();
                return;
            }
            if (!a->PathPending() && !a->AI->hasPath()) {
                if (engine::Navigation::Active().graph().empty()) return;
                if (*waited == 0.0f && !*retried) a->SetDistance(getPos());
                *waited += engine::FrameTime::Delta();
                if (*waited >= kNoPathGiveUp) {
                    *waited = 0.0f;
                    if (!*retried) {
                        // The grid may have been rescanned since (start-up, world change): ask once more.
                        *retried = true;
                        a->SetDistance(getPos());
                        return;
                    }
                    LogOnce(
                        "WorkerView: no path from " +
                        engine::Format("({0}, {1})", w->transform->position().x, w->transform->position().z) +
                        " to the work place; the worker waits and tries again");
                    w->cannotReach = true;
                    onFail(static_cast<Pkg<S>&>(s));
                }
            }
        },
        [w](auto&) {
            if (!w->astarProxy) return;
            w->astarProxy->ReSetDistance();
            w->astarProxy->Active(false);
        },
        typename Pkg<S>::Predicate{}, true);
    st->AddPackageState(Ani<S>(w, "Walk"));
    return st;
}

template <class S>
std::unique_ptr<Tallow::TwLookState<S, Trig>> Look(WorkerView* w, std::function<Vec3()> target) {
    auto st = std::make_unique<Tallow::TwLookState<S, Trig>>(w->transform.Get(), std::move(target), 0.2f);
    st->AddPackageState(Ani<S>(w, "Idle"));
    return st;
}

// The unit loop: one unit every 0.1 s while some are left, then it waits for the flights in the air.
template <class TOuter>
std::unique_ptr<engine::fsm::StateMachine<TOuter, WorkerUnitState, Trig>> UnitLoop(
    WorkerView* w, int* putCount, std::function<void()> work) {
    using Loop = engine::fsm::StateMachine<TOuter, WorkerUnitState, Trig>;
    auto loop = std::make_unique<Loop>(true);
    loop->SetName("WorkerUnitLoop");
    auto wait = std::make_unique<Tallow::TimeState<WorkerUnitState, Trig>>([] { return 0.1f; });
    wait->AddPackageState(Ani<WorkerUnitState>(w, "Idle"));
    loop->AddState(WorkerUnitState::Wait, std::move(wait));
    auto doWork = std::make_unique<Pkg<WorkerUnitState>>([work](auto&) { work(); });
    doWork->AddPackageState(Ani<WorkerUnitState>(w, "Idle"));
    loop->AddState(WorkerUnitState::Work, std::move(doWork));
    loop->AddState(WorkerUnitState::Exit);
    loop->SetStartState(WorkerUnitState::Wait);
    loop->AddTransition(WorkerUnitState::Wait, WorkerUnitState::Exit,
                        [w, putCount] { return w->sequenceGet.empty() && *putCount == 0; });
    loop->AddTransition(WorkerUnitState::Work, WorkerUnitState::Wait);
    loop->AddTransition(WorkerUnitState::Wait, WorkerUnitState::Work, [putCount] { return *putCount > 0; });
    loop->AddExitTransition(WorkerUnitState::Exit);
    return loop;
}

}  // namespace worker_steps
