/*
 * Runs a worker as nested state machines: waiting at home, coming out of the portal, and three
 * tasks that fetch units from a store and deliver them. WorkerBuildMsg holds the current job, and
 * the steps read it when they are entered, because the job can change while the worker walks.
 * Units travel as tracked flights: they leave the store or bag at take-off and are credited on
 * landing, so flights are finished before the books are closed. A task can be cut off at any step,
 * and the exit actions then return claims, carried units and undelivered amounts. The constructor
 * only builds the machines; SetData starts them, Update ticks them and ClearData resets them.
 */
#include "workers/WorkerView.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/Format.h"
#include "engine/core/FrameTime.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/nav/Navigation.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Scene.h"
#include "flight/FlyItemMgr.h"
#include "framework/camera/CameraViewMgr.h"
#include "framework/core/Launch.h"
#include "framework/msg/Send.h"
#include "framework/proxy/DebugTool.h"
#include "framework/states/PackageState.h"
#include "framework/states/TimeState.h"
#include "framework/states/TwLookState.h"
#include "framework/tools/EMath.h"
#include "framework/util/ObjectPool.h"
#include "model/building/BuildingItemData.h"
#include "model/builditem/BuildCurrencyData.h"
#include "model/builditem/BuildItemData.h"
#include "model/builditem/IBuildData.h"
#include "model/facility/FacilityData.h"
#include "model/facility/FacilityInfo.h"
#include "model/facility/FacilityStorageData.h"
#include "model/facility/MachineStorageData.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"
#include "model/refdata/RefBuildingItemData.h"
#include "model/refdata/RefFacilityData.h"
#include "workers/WorkerAnimStep.h"
#include "workers/WorkerMgr.h"
#include "world/BuildingView.h"
#include "world/BuildingViewCtrl.h"
#include "world/FacilityView.h"
#include "world/FacilityViewCtrl.h"
#include "world/FactoryView.h"
#include "world/FactoryViewMgr.h"
#include "world/LiftPlatformView.h"
#include "world/MachineView.h"

using engine::Vec3;
using Trig = WorkerTrigger;
template <class S>
using Pkg = Tallow::PackageState<S, Trig>;
using worker_anim::Ani;

namespace {

// Seconds. The unit loop sends a unit about every 0.1 s, so up to about three can be in the air at
// once.
constexpr float kFlyTime = 0.3f;
constexpr float kFlyHigh = 1.2f;
// A walk whose path cannot be found gives up after this long (a world without a way there).
constexpr float kNoPathGiveUp = 2.0f;

// Values outside 1 to 8 have no store here: StoreOf and StoreViewOf answer null for them without
// asking the world.
bool IsMaterial(EnumCurrencyType t) {
    int v = static_cast<int>(t);
    return v >= 1 && v <= 8;
}

FacilityInfo* CurFacilities() {
    FactoryInfo* f = FactoryMgr::Instance().curFactoryInfo;
    return f ? f->facilityInfo.get() : nullptr;
}

FacilityStorageData* StoreOf(EnumCurrencyType t) {
    FacilityInfo* info = CurFacilities();
    return info && IsMaterial(t) ? info->GetStorage(t) : nullptr;
}

FactoryView* CurView() { return FactoryViewMgr::Instance().currentFactoryView; }

FacilityView* StoreViewOf(EnumCurrencyType t) {
    FactoryView* v = CurView();
    return v && v->facilityViewCtrl && IsMaterial(t) ? v->facilityViewCtrl->GetViewFromEnumCurrencyState(t)
                                                     : nullptr;
}

// The names carry the world number: in world 2 the name ends in "_w2" and the group is
// "World_2/Mat".
std::string MatName(EnumCurrencyType t) {
    return engine::Format("{0}_w{1}", EnumName(t), FactoryMgr::Instance().CurFactoryID());
}
std::string MatGroup() { return engine::Format("World_{0}/Mat", FactoryMgr::Instance().CurFactoryID()); }

// Used to keep targets at the worker's own height, so that turning towards an anchor above or
// below does not tilt the figure.
Vec3 WithY(Vec3 p, float y) {
    p.y = y;
    return p;
}

// One error line per distinct problem, not one per retry.
void LogOnce(const std::string& text) {
    // The set lives as long as the program. The whole text is the key, so a message that contains
    // coordinates is logged once for each distinct place.
    static std::set<std::string> seen;
    if (seen.insert(text).second) engine::Log::Error(text);
}

// The walk step: the agent follows a path to getPos() and the state may be left on arrival. A path that
// cannot be found gives up after a while: onFail decides what the worker does then.
template <class S>
std::unique_ptr<Pkg<S>> Walk(WorkerView* w, std::function<Vec3()> getPos,
                             std::function<void(Pkg<S>&)> onFail) {
    // Shared between the enter and logic actions, which are separate closures. Entry resets both,
    // so the same state can be walked again with a full allowance.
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
            // Without an agent the walk counts as finished, and the machine goes on from where the
            // worker stands.
            if (!a || !a->AI) {
                if (s.fsm) s.fsm->StateCanExit();
                return;
            }
            if (a->JudgeGoEnd()) {
                // Arriving clears the flag that an earlier failed walk set; the idle state shows
                // its material tip while the flag is up.
                w->cannotReach = false;
                if (s.fsm) s.fsm->StateCanExit();
                return;
            }
            if (!a->PathPending() && !a->AI->hasPath()) {
                // An empty grid does not use up the time allowed: the worker waits for it as long
                // as it takes.
                if (engine::Navigation::Active().graph().empty()) return;
                // The first frame without a path asks once more. If none comes within 2 s the
                // request is repeated, and after another 2 s the walk fails, so giving up takes
                // about 4 s without a path.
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
                    // The state handed in is the one built above, which makes the cast valid. This
                    // call comes last because onFail may leave the state: the task walks go to
                    // Idle here, the walk home merely ends.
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
    // The worker turns towards the target within 0.2 s.
    auto st = std::make_unique<Tallow::TwLookState<S, Trig>>(w->transform.Get(), std::move(target), 0.2f);
    st->AddPackageState(Ani<S>(w, "Idle"));
    return st;
}

// The unit loop: one unit every 0.1 s while some are left, then it waits for the flights in the air.
template <class TOuter>
std::unique_ptr<engine::fsm::StateMachine<TOuter, WorkerUnitState, Trig>> UnitLoop(
    WorkerView* w, int* putCount, std::function<void()> work) {
    using Loop = engine::fsm::StateMachine<TOuter, WorkerUnitState, Trig>;
    // Wait and Work alternate. With 2 units the loop runs Wait, Work (1 left), Wait, Work (0
    // left), and then stays in Wait until the last flight has landed. `putCount` points into the
    // caller's context, which the `work` closure keeps alive.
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
    // Both conditions are needed: the count reaches zero at the last take-off, about 0.3 s before
    // that unit is credited.
    loop->AddTransition(WorkerUnitState::Wait, WorkerUnitState::Exit,
                        [w, putCount] { return w->sequenceGet.empty() && *putCount == 0; });
    loop->AddTransition(WorkerUnitState::Work, WorkerUnitState::Wait);
    // A work step that could not move a unit leaves the count as it was, so it is tried again
    // after the next wait.
    loop->AddTransition(WorkerUnitState::Wait, WorkerUnitState::Work, [putCount] { return *putCount > 0; });
    loop->AddExitTransition(WorkerUnitState::Exit);
    return loop;
}

}  // namespace

// The material step machines, built once per task machine.
struct WorkerSteps {
    using GetFsm = engine::fsm::StateMachine<BuildingTaskState, WorkerGetState, Trig>;
    using PutFsm = engine::fsm::StateMachine<BuildingTaskState, WorkerPutState, Trig>;

    static void ReturnBag(WorkerView* w);

    // The material is passed as a function because the machine is built once, while the type is
    // known only when a task starts.
    static std::unique_ptr<GetFsm> GetMatState(WorkerView* w, std::function<EnumCurrencyType()> getType,
                                               bool isProgress);
    static std::unique_ptr<PutFsm> PutProgressMatState(WorkerView* w);
    static std::unique_ptr<PutFsm> PutBuildingMatState(WorkerView* w);
    static std::unique_ptr<PutFsm> PutFacilityMatState(WorkerView* w);
};

namespace {
// State of one fetch step, shared by its closures and filled again on each entry. getNum is the
// amount the job asks for; putCount is the part of it still to be taken from the store, in spite
// of its name.
struct GetCtx {
    ::EnumCurrencyType EnumCurrencyType = ::EnumCurrencyType::None;
    bool isProgress = false;
    engine::Ref<FacilityView> facilityView;
    FacilityStorageData* facilityStorageData = nullptr;
    Vec3 lookPos{0.0f};
    Vec3 destination{0.0f};
    int getNum = 0;
    int putCount = 0;
};
// State of one delivery step. putNum is the bag's content on entry and putCount what is left to
// send off.
struct PutCtx {
    ::EnumCurrencyType EnumCurrencyType = ::EnumCurrencyType::None;
    ::EnumCurrencyType ProgressCurrencyType = ::EnumCurrencyType::None;
    BuildItemData* buildItemData = nullptr;
    BuildingItemData* buildingData = nullptr;
    FacilityData* facilityData = nullptr;
    engine::Ref<BuildingView> buildingView;
    engine::Ref<FacilityView> facilityView;
    MachineStorageData* machineStorageData = nullptr;
    int putNum = 0;
    int putCount = 0;
    // The put point the worker has walked to. The building loop compares it with endPos, the point
    // for the next unit; a difference means the worker has to move.
    Vec3 PutPos{0.0f};
    Vec3 lookPos{0.0f};
    Vec3 destination{0.0f};
    Vec3 endPos{0.0f};
    // A plain pointer back to the machine whose closures hold this context, so the loop inside can
    // request a change in the machine around it.
    WorkerSteps::PutFsm* fsmPut = nullptr;
};

// Prefers the storage anchor of a lift or a machine and falls back to the view's own transform. A
// null view gives null, which the fetch step treats as having no store.
engine::Transform* StorageAnchor(FacilityView* v) {
    if (auto* lift = dynamic_cast<LiftPlatformView*>(v); lift && lift->transStorage)
        return lift->transStorage.Get();
    if (auto* m = dynamic_cast<MachineView*>(v); m && m->transStorage) return m->transStorage.Get();
    if (v)
        LogOnce("WorkerView: store view \"" + v->gameObject().name() +
                "\" has no storage anchor; using the view");
    return v ? &v->transform() : nullptr;
}
}  // namespace

void WorkerSteps::ReturnBag(WorkerView* w) {
    // Units still carried when a task ends go back to the store they came from, so none is lost.
    WorkerView::WorkerBagProxy* bag = w->workerBagProxy.get();
    if (!bag) return;
    if (bag->BagNum > 0) {
        EnumCurrencyType t = bag->enumCurrencyTypeNow;
        if (FacilityStorageData* s = StoreOf(t)) {
            s->AddStorage(bag->BagNum, false);
            if (FacilityView* v = StoreViewOf(t)) v->RefreshView();
        }
    }
    // Emptying the bag makes a second call harmless: it finds no units and adds nothing to the
    // store. EndTask depends on this, as some steps have already returned the bag before it runs.
    bag->ClearBag();
}

std::unique_ptr<WorkerSteps::GetFsm> WorkerSteps::GetMatState(WorkerView* w,
                                                              std::function<EnumCurrencyType()> getType,
                                                              bool isProgress) {
    auto ctx = std::make_shared<GetCtx>();
    ctx->isProgress = isProgress;
    auto m = std::make_unique<GetFsm>(true);
    m->SetName("WorkerGetMat");
    // The same machine serves one task after another, so counts and pointers from the last run are
    // cleared before new ones are looked up.
    m->SetBeforeEnter([w, ctx, getType](auto&) {
        ctx->EnumCurrencyType = getType();
        ctx->putCount = 0;
        ctx->getNum = 0;
        ctx->facilityView = nullptr;
        ctx->facilityStorageData = nullptr;
        if (!IsMaterial(ctx->EnumCurrencyType)) return;
        FacilityView* v = StoreViewOf(ctx->EnumCurrencyType);
        ctx->facilityView = v;
        ctx->facilityStorageData = StoreOf(ctx->EnumCurrencyType);
        float y = w->transform->position().y;
        engine::Transform* anchor = StorageAnchor(v);
        if (!anchor) {
            LogOnce("WorkerView: no store view for " + EnumName(ctx->EnumCurrencyType) +
                    "; the worker waits");
            // With no anchor the destination is the worker's own place, so the walk has nowhere to
            // go. The look point lies straight ahead, which gives the turn a direction.
            ctx->destination = w->transform->position();
            ctx->lookPos = ctx->destination + w->transform->forward();
            return;
        }
        ctx->lookPos = WithY(anchor->position(), y);
        // One unit in front of the anchor, at an angle that GetStandPos picks at random, so that
        // workers at the same store do not stand on one spot.
        ctx->destination = WithY(w->GetStandPos(anchor->position(), anchor->forward(), 1.0f), y);
    });
    // A failed walk sends the worker to Idle. That leaves the whole task, so EndTask still settles
    // the job.
    m->AddState(WorkerGetState::Move,
                Walk<WorkerGetState>(
                    w, [ctx] { return ctx->destination; }, [w](auto&) { w->ToIdle(); }));
    m->AddState(WorkerGetState::Look, Look<WorkerGetState>(w, [ctx] { return ctx->lookPos; }));

    auto loop = UnitLoop<WorkerGetState>(w, &ctx->putCount, [w, ctx] {
        DebugTool::Log(DebugToolType::Worker, w->WorkerID, "获取");
        FacilityView* v = ctx->facilityView.Get();
        FacilityStorageData* s = ctx->facilityStorageData;
        if (!v || !s) return;
        engine::Transform* top = v->GetLastStorageTrans(-1);
        if (!top || s->Storage() <= 0) return;  // the loop waits for stock
        EnumCurrencyType mat = ctx->EnumCurrencyType;
        WorkerView::WorkerBagProxy* bag = w->workerBagProxy.get();
        // On the flying platform the units stack on the platform's anchor, otherwise in the hand.
        engine::Transform* anchor =
            w->GetFlyValue() && w->flyPlatformViewProxy && w->flyPlatformViewProxy->transMatPos
                ? w->flyPlatformViewProxy->transMatPos.Get()
                : w->handProxy.Get();
        // The slot is worked out in the anchor's space and turned into a world position once, at
        // take-off. The flight does not follow the anchor, which works because the worker stands
        // still in this loop.
        Vec3 end =
            anchor ? anchor->TransformPoint(bag->GetBagPos(mat, bag->BagNum)) : w->transform->position();
        Vec3 rot = (anchor ? anchor->eulerAngles() : Vec3(0.0f)) + bag->GetBagRot(mat);
        // Raised before the flight is created, as the landing action lowers it; the pair balances
        // even if the landing runs inside the call.
        ++w->inAir;
        engine::Sequence seq = FlyItemMgr::Instance().FlyThing(
            top->position(), top->eulerAngles(), end, rot, kFlyTime, MatName(mat), MatGroup(),
            [w, mat](engine::Sequence self) {
                // The landing takes the flight off the list, which the loop needs to see before it
                // can end, and only then does the unit count as carried.
                --w->inAir;
                w->sequenceGet.erase(std::remove(w->sequenceGet.begin(), w->sequenceGet.end(), self),
                                     w->sequenceGet.end());
                w->workerBagProxy->AddBag(1, mat);
                DebugTool::Log(DebugToolType::Worker, w->WorkerID, "获取成功");
            },
            kFlyHigh);
        w->TrackFlight(seq);
        // Stock and promise fall together at take-off. With 5 in store and 3 promised, one unit
        // leaves 4 and 2, so the 2 units free for others stay free.
        s->AddStorage(-1, true);
        s->AddTaskStorage(-1);
        v->RefreshView();
        ctx->putCount -= 1;
        // Keeps the worker's public record of its claim in step with the units still to be taken.
        w->claimLeft = ctx->putCount;
    });
    // The job is looked up again on arrival, since stock and demand may have changed during the
    // walk. Units are claimed here and not earlier, so a worker still on its way holds no stock at
    // the store.
    loop->SetBeforeEnter([w, ctx](auto&) {
        WorkerView::WorkerBuildMsg* msg = w->workerBuildMsg.get();
        EnumCurrencyType before = msg->BuildEnumCurrencyType;
        msg->SearchBuild();
        // A different material means the worker may be standing at the wrong store, so nothing is
        // claimed and the task ends.
        bool same = before == msg->BuildEnumCurrencyType;
        if (same && msg->buildItemData && msg->buildData) {
            if (ctx->isProgress) {
                msg->UseProgress();
                ctx->getNum = msg->progressNum;
                // Raw units were reserved only if the processed store is still empty.
                if (msg->FacilityStorageData == nullptr) ctx->getNum = 0;
            } else {
                msg->UseBuild();
                ctx->getNum = msg->buildMsgState == BuildMsgState::Build ? msg->taskNum : 0;
            }
        } else {
            ctx->getNum = 0;
        }
        if (ctx->getNum != 0) {
            // From here until the loop exits, putCount equals the part of the claim that is still
            // promised at the store.
            ctx->putCount = ctx->getNum;
            w->claimStore = ctx->facilityStorageData;
            w->claimLeft = ctx->putCount;
            DebugTool::Log(DebugToolType::Worker, w->WorkerID, "获取次数", ctx->getNum);
        } else {
            DebugTool::Log(DebugToolType::Worker, w->WorkerID, "预备退出", same);
            // Nothing was claimed, so putCount is still 0 and the exit action below has no promise
            // to withdraw.
            w->ToIdle();
        }
    });
    loop->SetBeforeExit([w, ctx](auto&) {
        // Comes first so that units in the air land in the bag. The next step reads the bag's
        // count, and an aborted task returns the bag from it.
        w->CompleteFlights();
        w->claimStore = nullptr;
        w->claimLeft = 0;
        if (ctx->putCount > 0) {
            // Claimed at the store and never taken: the promise is withdrawn, the stock stays.
            if (FacilityStorageData* s = ctx->facilityStorageData) s->AddTaskStorage(-ctx->putCount);
            if (FacilityView* v = ctx->facilityView.Get()) v->RefreshView();
            // The job's amount shrinks to what was taken: with 5 claimed and 3 left at the store,
            // 2 remain. The lower bound keeps a count that was already reset from going negative.
            if (ctx->isProgress)
                w->workerBuildMsg->progressNum = std::max(0, w->workerBuildMsg->progressNum - ctx->putCount);
            else
                w->workerBuildMsg->taskNum = std::max(0, w->workerBuildMsg->taskNum - ctx->putCount);
            // Zeroed so that the same promise cannot be withdrawn twice.
            ctx->putCount = 0;
        }
    });
    m->AddState(WorkerGetState::Get, std::move(loop));
    m->AddState(WorkerGetState::Exit);
    m->SetStartState(WorkerGetState::Move);
    m->AddTransition(WorkerGetState::Move, WorkerGetState::Look);
    m->AddTransition(WorkerGetState::Look, WorkerGetState::Get);
    m->AddTransition(WorkerGetState::Get, WorkerGetState::Exit);
    m->AddExitTransition(WorkerGetState::Exit);
    return m;
}

std::unique_ptr<WorkerSteps::PutFsm> WorkerSteps::PutProgressMatState(WorkerView* w) {
    auto ctx = std::make_shared<PutCtx>();
    auto m = std::make_unique<PutFsm>(true);
    m->SetName("WorkerPutProgress");
    m->SetBeforeEnter([w, ctx](auto&) {
        WorkerView::WorkerBuildMsg* msg = w->workerBuildMsg.get();
        // The job may have been dropped after the units were fetched. They go back to their store
        // before the worker turns idle.
        if (!msg->buildItemData || !msg->buildData) {
            ReturnBag(w);
            DebugTool::Log(DebugToolType::Worker, w->WorkerID, "预备退出");
            w->ToIdle();
            return;
        }
        ctx->EnumCurrencyType = msg->BuildEnumCurrencyType;
        ctx->ProgressCurrencyType = msg->ProgressCurrencyType;
        // Two materials are in play: the bag holds ProgressCurrencyType, while the place to
        // deliver is the store of BuildEnumCurrencyType, the material that comes out of the
        // processing.
        FacilityView* v = StoreViewOf(ctx->EnumCurrencyType);
        ctx->facilityView = v;
        // The cast gives null when that store is not a machine's; the landing action tests for it.
        ctx->machineStorageData = dynamic_cast<MachineStorageData*>(StoreOf(ctx->EnumCurrencyType));
        float y = w->transform->position().y;
        engine::Transform* mid = v ? v->GetTransMid() : nullptr;
        Vec3 p = mid ? mid->position() : w->transform->position();
        Vec3 f = mid ? mid->forward() : w->transform->forward();
        ctx->lookPos = WithY(p, y);
        // Half a unit from the middle, closer than the one unit used at stores and building sites.
        ctx->destination = WithY(w->GetStandPos(p, f, 0.5f), y);
        ctx->putNum = w->workerBagProxy->BagNum;
    });
    m->AddState(WorkerPutState::Move,
                Walk<WorkerPutState>(
                    w, [ctx] { return ctx->destination; }, [w](auto&) { w->ToIdle(); }));
    m->AddState(WorkerPutState::Look, Look<WorkerPutState>(w, [ctx] { return ctx->lookPos; }));
    auto loop = UnitLoop<WorkerPutState>(w, &ctx->putCount, [w, ctx] {
        engine::Transform* top = w->workerBagProxy->GetLastBag();
        if (!top) {
            // An empty bag ends the loop: the count drops to zero and Wait can go to Exit once the
            // flights are down.
            ctx->putCount = 0;
            return;
        }
        MachineStorageData* machine = ctx->machineStorageData;
        ++w->inAir;
        engine::Sequence seq = FlyItemMgr::Instance().FlyThing(
            top->position(), top->eulerAngles(), ctx->lookPos, top->eulerAngles(), kFlyTime,
            MatName(ctx->ProgressCurrencyType), MatGroup(),
            [w, machine](engine::Sequence self) {
                --w->inAir;
                w->sequenceGet.erase(std::remove(w->sequenceGet.begin(), w->sequenceGet.end(), self),
                                     w->sequenceGet.end());
                if (machine) machine->AddTempStorage(1);
            },
            kFlyHigh);
        w->TrackFlight(seq);
        // The bag gives up its unit after the flight has read the position and rotation of the top
        // piece. The other way round, the piece could be gone before it was used.
        w->workerBagProxy->AddBag(-1, ctx->ProgressCurrencyType);
        ctx->putCount -= 1;
    });
    // The bag does not change between entering this step and reaching the loop, so the number
    // noted on entry still holds.
    loop->SetBeforeEnter([ctx](auto&) { ctx->putCount = ctx->putNum; });
    // Whichever way the loop is left, units in the air reach the machine, so none is neither in
    // the bag nor delivered.
    loop->SetBeforeExit([w](auto&) { w->CompleteFlights(); });
    m->AddState(WorkerPutState::Put, std::move(loop));
    m->AddState(WorkerPutState::Exit);
    m->SetStartState(WorkerPutState::Move);
    m->AddTransition(WorkerPutState::Move, WorkerPutState::Look);
    m->AddTransition(WorkerPutState::Look, WorkerPutState::Put);
    m->AddTransition(WorkerPutState::Put, WorkerPutState::Exit);
    m->AddExitTransition(WorkerPutState::Exit);
    return m;
}

namespace {
// The landing of one delivered unit.
void Credit(WorkerView* w, BuildItemData* item, EnumCurrencyType mat, std::function<void()> onComplete) {
    // `owed` is the part of the delivery claim still open. From 5, three landings leave 2, and
    // EndTask gives those 2 back to the build.
    if (w->workerBuildMsg->owed > 0) --w->workerBuildMsg->owed;
    if (item) item->AddCurrency(mat, 1, onComplete);
}

// Flies the top unit of the bag to `end` and credits it to the build when it lands; false when the bag is
// empty. `refresh` redraws the receiving view after the landing.
bool FlyUnitToBuild(WorkerView* w, const Vec3& end, BuildItemData* item, EnumCurrencyType mat,
                    std::function<void()> onComplete, std::function<void()> refresh) {
    engine::Transform* top = w->workerBagProxy->GetLastBag();
    // Tells the caller to stop its loop; neither the flight counter nor the bag has been touched
    // at this point.
    if (!top) return false;
    ++w->inAir;
    engine::Sequence seq = FlyItemMgr::Instance().FlyThing(
        top->position(), top->eulerAngles(), end, top->eulerAngles(), kFlyTime, MatName(mat), MatGroup(),
        [w, item, mat, onComplete = std::move(onComplete),
         refresh = std::move(refresh)](engine::Sequence self) {
            --w->inAir;
            w->sequenceGet.erase(std::remove(w->sequenceGet.begin(), w->sequenceGet.end(), self),
                                 w->sequenceGet.end());
            // The unit is credited before the view is redrawn, so the redraw shows the new amount.
            Credit(w, item, mat, onComplete);
            refresh();
        },
        kFlyHigh);
    w->TrackFlight(seq);
    w->workerBagProxy->AddBag(-1, mat);
    return true;
}

void AddBuildingTail(WorkerView* w, WorkerSteps::PutFsm& m, std::shared_ptr<PutCtx> ctx) {
    // Checked after each tick, because other workers can finish the same build. The test for Idle
    // skips the case where the tick itself has already ended the task; otherwise the carried units
    // go back to their store.
    m.SetAfterLogic([w, ctx](auto&) {
        if (ctx->buildItemData && ctx->buildItemData->State() == BuildingState::BuildOver &&
            w->TopState() != WorkerState::Idle) {
            WorkerSteps::ReturnBag(w);
            w->ToIdle();
        }
    });
    // Placed on the whole step and not on the unit loop. The building step leaves its loop to walk
    // to a new put point, and flights already in the air may land normally during that walk.
    m.SetBeforeExit([w](auto&) { w->CompleteFlights(); });
    // Holds the worker at the site until the build is over. A null item lets it go at once instead
    // of keeping it there for good.
    auto building = std::make_unique<Pkg<WorkerPutState>>(
        typename Pkg<WorkerPutState>::Action{},
        [ctx](auto& s) {
            if (!ctx->buildItemData || ctx->buildItemData->State() == BuildingState::BuildOver)
                if (s.fsm) s.fsm->StateCanExit();
        },
        typename Pkg<WorkerPutState>::Action{}, typename Pkg<WorkerPutState>::Predicate{}, true);
    building->AddPackageState(Ani<WorkerPutState>(w, "Idle"));
    m.AddState(WorkerPutState::Building, std::move(building));
    m.AddState(WorkerPutState::Exit);
    m.AddExitTransition(WorkerPutState::Exit);
}
}  // namespace

std::unique_ptr<WorkerSteps::PutFsm> WorkerSteps::PutBuildingMatState(WorkerView* w) {
    auto ctx = std::make_shared<PutCtx>();
    auto m = std::make_unique<PutFsm>(true);
    m->SetName("WorkerPutBuilding");
    ctx->fsmPut = m.get();
    // Callers pass the number of flights still in the air, so the level asked for takes units into
    // account that have left the bag but are not credited yet. Without a view or data the point
    // stays where it is.
    auto levelPos = [w, ctx](int offset) {
        BuildingView* v = ctx->buildingView.Get();
        if (!v || !ctx->buildingData) return ctx->PutPos;
        return v->GetLevelPos(ctx->buildingData->GetLevel(offset));
    };
    m->SetBeforeEnter([w, ctx, levelPos](auto&) {
        WorkerView::WorkerBuildMsg* msg = w->workerBuildMsg.get();
        if (!msg->buildItemData || !msg->buildData || !msg->buildingData) {
            ReturnBag(w);
            DebugTool::Log(DebugToolType::Worker, w->WorkerID, "预备退出");
            w->ToIdle();
            return;
        }
        ctx->buildItemData = msg->buildItemData;
        ctx->EnumCurrencyType = msg->BuildEnumCurrencyType;
        ctx->buildingData = msg->buildingData;
        FactoryView* fv = CurView();
        // The view is found through the part's reference data and may be null; the steps below
        // then use the fallback point.
        ctx->buildingView =
            fv && fv->buildingViewCtrl && ctx->buildingData->RefData
                ? fv->buildingViewCtrl->GetView(ctx->buildingData->RefData->BuildingUnlockedItem)
                : nullptr;
        if (!ctx->buildingView) {
            LogOnce(
                "WorkerView: no view of the part being built; units are put down where the worker stands");
            // One unit ahead of the worker. levelPos returns PutPos itself when there is no view,
            // so the point never appears to move and the loop does not send the worker walking
            // again.
            ctx->PutPos = w->transform->position() + w->transform->forward();
        }
        // The count is set here and not on entering the loop, because the loop is entered again
        // after a level change. With 5 units and 2 sent off, it must carry on with 3.
        ctx->putNum = ctx->putCount = w->workerBagProxy->BagNum;
        ctx->PutPos = levelPos(static_cast<int>(w->sequenceGet.size()));
    });
    // Runs again for each new put point and works out where to look and where to stand before Move
    // begins.
    m->AddState(WorkerPutState::Start,
                std::make_unique<Pkg<WorkerPutState>>(
                    [w, ctx, levelPos](auto&) {
                        float y = w->transform->position().y;
                        ctx->lookPos = WithY(levelPos(static_cast<int>(w->sequenceGet.size())), y);
                        Vec3 mid = ctx->buildingView ? ctx->buildingView->midPos : ctx->lookPos;
                        Vec3 d = WithY(mid - ctx->lookPos, 0.0f);
                        float len = glm::length(d);
                        // The worker stands on the side of the put point that faces the middle of
                        // the building. If both points coincide there is no direction, and a zero
                        // vector keeps the division from producing invalid numbers.
                        d = len < 0.00001f ? Vec3(0.0f) : d / len;
                        ctx->destination = WithY(w->GetStandPos(ctx->lookPos, d, 1.0f), y);
                    },
                    typename Pkg<WorkerPutState>::Action{}, typename Pkg<WorkerPutState>::Action{},
                    typename Pkg<WorkerPutState>::Predicate{}, false, true));
    m->AddState(WorkerPutState::Move,
                Walk<WorkerPutState>(
                    w, [ctx] { return ctx->destination; }, [w](auto&) { w->ToIdle(); }));
    m->AddState(WorkerPutState::Look, Look<WorkerPutState>(w, [ctx] { return ctx->lookPos; }));
    auto loop = UnitLoop<WorkerPutState>(w, &ctx->putCount, [w, ctx, levelPos] {
        // Worked out anew for each unit, since every take-off or landing can change the level.
        ctx->endPos = levelPos(static_cast<int>(w->sequenceGet.size()));
        Vec3 diff = ctx->endPos - ctx->PutPos;
        // Compares squared lengths: 1e-10 is a distance of 0.00001, so rounding does not count as
        // a move.
        if (glm::dot(diff, diff) < 1e-10f) {
            // The landing actions capture the part and the view themselves and not the shared
            // context, so a unit is credited to the build it took off for.
            BuildingItemData* part = ctx->buildingData;
            engine::Ref<BuildingView> view = ctx->buildingView;
            if (!FlyUnitToBuild(
                    w, ctx->endPos, ctx->buildItemData, ctx->EnumCurrencyType, [part] { part->BuildEnd(); },
                    [view] {
                        if (view) view->RefreshView();
                    })) {
                ctx->putCount = 0;
                return;
            }
            ctx->putCount -= 1;
        } else {
            // The part has grown to its next level: walk to the new put point with what is left.
            ctx->PutPos = ctx->endPos;
            // No unit was sent in this pass and putCount is unchanged. The change is forced, as
            // the unit loop would otherwise hold the machine until it is finished.
            ctx->fsmPut->RequestStateChange(WorkerPutState::Start, true);
        }
    });
    m->AddState(WorkerPutState::Put, std::move(loop));
    AddBuildingTail(w, *m, ctx);
    m->SetStartState(WorkerPutState::Start);
    m->AddTransition(WorkerPutState::Start, WorkerPutState::Move);
    m->AddTransition(WorkerPutState::Move, WorkerPutState::Look);
    m->AddTransition(WorkerPutState::Look, WorkerPutState::Put);
    // Comes before the plain transition to Exit: the worker who brings the last unit waits for the
    // build to end, while one who leaves the build incomplete goes off to fetch more.
    m->AddTransition(WorkerPutState::Put, WorkerPutState::Building,
                     [ctx] { return ctx->buildItemData && ctx->buildItemData->IsAllBuildComplete(); });
    m->AddTransition(WorkerPutState::Building, WorkerPutState::Exit);
    m->AddTransition(WorkerPutState::Put, WorkerPutState::Exit);
    return m;
}

std::unique_ptr<WorkerSteps::PutFsm> WorkerSteps::PutFacilityMatState(WorkerView* w) {
    auto ctx = std::make_shared<PutCtx>();
    auto m = std::make_unique<PutFsm>(true);
    m->SetName("WorkerPutFacility");
    m->SetBeforeEnter([w, ctx](auto&) {
        WorkerView::WorkerBuildMsg* msg = w->workerBuildMsg.get();
        // As in the other deliveries, a job that has vanished returns the units before the worker
        // goes idle.
        if (!msg->buildItemData || !msg->buildData || !msg->facilityData) {
            ReturnBag(w);
            DebugTool::Log(DebugToolType::Worker, w->WorkerID, "预备退出");
            w->ToIdle();
            return;
        }
        ctx->buildItemData = msg->buildItemData;
        ctx->EnumCurrencyType = msg->BuildEnumCurrencyType;
        ctx->facilityData = msg->facilityData;
        FactoryView* fv = CurView();
        FacilityView* v = fv && fv->facilityViewCtrl && ctx->facilityData->RefData
                              ? fv->facilityViewCtrl->GetView(ctx->facilityData->RefData->FacilityType)
                              : nullptr;
        ctx->facilityView = v;
        float y = w->transform->position().y;
        engine::Transform* mid = v ? v->GetTransMid() : nullptr;
        // Without a view the units are put down one unit ahead of the worker, so it still has a
        // point to face.
        Vec3 p = mid ? mid->position() : w->transform->position() + w->transform->forward();
        Vec3 f = mid ? mid->forward() : w->transform->forward();
        ctx->lookPos = WithY(p, y);
        ctx->destination = WithY(w->GetStandPos(p, f, 1.0f), y);
        ctx->putNum = w->workerBagProxy->BagNum;
    });
    m->AddState(WorkerPutState::Move,
                Walk<WorkerPutState>(
                    w, [ctx] { return ctx->destination; }, [w](auto&) { w->ToIdle(); }));
    m->AddState(WorkerPutState::Look, Look<WorkerPutState>(w, [ctx] { return ctx->lookPos; }));
    auto loop = UnitLoop<WorkerPutState>(w, &ctx->putCount, [w, ctx] {
        FacilityData* fac = ctx->facilityData;
        engine::Ref<FacilityView> view = ctx->facilityView;
        if (!FlyUnitToBuild(
                w, ctx->lookPos, ctx->buildItemData, ctx->EnumCurrencyType, [fac] { fac->BuildEnd(); },
                [view] {
                    if (view) view->RefreshView();
                })) {
            ctx->putCount = 0;
            return;
        }
        ctx->putCount -= 1;
    });
    // Can be set on entering the loop, unlike in the building step: the put point of a facility is
    // fixed, so the loop is not interrupted and entered again.
    loop->SetBeforeEnter([ctx](auto&) { ctx->putCount = ctx->putNum; });
    m->AddState(WorkerPutState::Put, std::move(loop));
    AddBuildingTail(w, *m, ctx);
    m->SetStartState(WorkerPutState::Move);
    m->AddTransition(WorkerPutState::Move, WorkerPutState::Look);
    m->AddTransition(WorkerPutState::Look, WorkerPutState::Put);
    m->AddTransition(WorkerPutState::Put, WorkerPutState::Building,
                     [ctx] { return ctx->buildItemData && ctx->buildItemData->IsAllBuildComplete(); });
    m->AddTransition(WorkerPutState::Building, WorkerPutState::Exit);
    m->AddTransition(WorkerPutState::Put, WorkerPutState::Exit);
    return m;
}

// ---- the worker itself

WorkerView::WorkerView(engine::GameObject* go, const Vec3& startPos, int id)
    : WorkerID(engine::Format("Worker_{0}", id)), ID(id), StartPos(startPos) {
    gameObject = go;
    transform = go ? &go->transform() : nullptr;
    if (go) go->transform().SetPosition(startPos);
    peopleViewProxy = std::make_unique<PeopleViewProxy>(go);
    astarProxy = std::make_unique<AstarProxy>(go, id);
    workerBuildMsg = std::make_unique<WorkerBuildMsg>(this);
    groundAniProxy = std::make_unique<GroundAniProxy>(this);
    if (go) {
        // The hand is where carried units are stacked. Falling back to the root keeps handProxy
        // usable for any figure that exists.
        if (auto* hand = go->GetComponentInChildren<HandProxy>(true)) handProxy = &hand->transform();
        if (!handProxy) {
            LogOnce("WorkerView: figure \"" + go->name() +
                    "\" has no hand anchor; the stack is carried at its root");
            handProxy = &go->transform();
        }
        if (auto* pack = go->GetComponentInChildren<BackpackProxy>(true)) {
            backpackProxy = &pack->transform();
            // Collects the particle systems directly under the backpack; the reward figures play
            // and stop them as jet smoke.
            for (engine::Transform* c : pack->transform().children())
                if (auto* ps = c->gameObject().GetComponent<engine::ParticleSystem>()) parSmoke.push_back(ps);
        }
        auto* mono = go->GetComponent<WorkerViewMono>();
        workerViewMono = mono ? mono : go->AddComponent<WorkerViewMono>();
        workerViewMono->SetView(this);
    }
    // The camera's forward direction, flattened, reversed and scaled to length 1: (0, -0.6, 0.8)
    // becomes (0, 0, -1). A camera looking straight down leaves nothing after flattening and gives
    // zero.
    if (CameraViewMgr::Instance().transCamera) {
        Vec3 f = CameraViewMgr::Instance().transCamera->forward();
        f.y = 0.0f;
        float len = glm::length(f);
        cameraLookDir = len > 0.00001f ? -f / len : Vec3(0.0f);
    }
    // The platform is optional, and code that uses it tests the pointer. It stays hidden until
    // RefreshFly finds the worker in use and flying.
    if (engine::GameObject* plat =
            ObjectPool::Instance().Get(std::string("Worker"), "Flying platform", false)) {
        flyPlatformViewProxy = std::make_unique<FlyPlatformViewProxy>(plat);
        plat->SetActive(false);
    }
    workerTip = std::make_unique<WorkerTip>(this);
    workerBagProxy = std::make_unique<WorkerBagProxy>(this);
    // Inside this constructor the virtual calls reach the versions of WorkerView, not those of a
    // derived class. A class with its own states has to call both again in its own constructor, in
    // this order.
    Assembly();
    SetTransition();
    // Last, so that no message can reach a worker whose proxies and machine are not built yet.
    InitMsg();
}

WorkerView::~WorkerView() {
    // The pairs must match those in InitMsg; a handler left behind would be called on a destroyed
    // worker.
    Send::UnregisterMsg(SendType::CheckBuildEnd, {this, &WorkerView::OnCheckBuildEnd});
    Send::UnregisterMsg(SendType::RefreshAgent, {this, &WorkerView::OnRefreshAgent});
}

void WorkerView::InitMsg() {
    Send::RegisterMsg(SendType::CheckBuildEnd, {this, &WorkerView::OnCheckBuildEnd});
    Send::RegisterMsg(SendType::RefreshAgent, {this, &WorkerView::OnRefreshAgent});
}

Vec3 WorkerView::HomePos() {
    // The start position on the nearest floor, once the world's grid is there.
    // A start position off the floor moves towards the middle of the station until it is on it, so
    // that the line-up keeps its spacing.
    engine::Navigation& nav = engine::Navigation::Active();
    if (nav.graph().empty()) return StartPos;
    Vec3 p = StartPos;
    // Steps go along z towards the station's middle, so the line-up keeps its spacing in x; a spot counts
    // when the floor is open around it (not the edge of a narrow bridge).
    Vec3 step(0.0f, 0.0f, StartPos.z < 0.0f ? 0.25f : -0.25f);
    // The nearest ground node counts as being underfoot when it is at most 0.3 away.
    auto onFloor = [&](const Vec3& q) {
        engine::NNInfo n = nav.GetNearest(q, nnGround);
        return n && n.distance <= 0.3f;
    };
    // Tries 40 spots 0.25 apart, the start position included. From z = -12 the last one tested is
    // z = -2.25.
    for (int i = 0; i < 40; ++i, p += step) {
        if (!nav.GetNearest(p, nnGround)) return StartPos;
        // The spot and four points one unit around it must be on the floor. The result takes the
        // node's x and z and keeps the height of the start position.
        if (onFloor(p) && onFloor(p + Vec3(1, 0, 0)) && onFloor(p - Vec3(1, 0, 0)) &&
            onFloor(p + Vec3(0, 0, 1)) && onFloor(p - Vec3(0, 0, 1)))
            return WithY(nav.GetNearest(p, nnGround).position, StartPos.y);
    }
    // No open spot on the line: the nearest floor to the start position has to do, even if it is
    // narrow.
    engine::NNInfo n = nav.GetNearest(StartPos, nnGround);
    return n ? WithY(n.position, StartPos.y) : StartPos;
}

WorkerState WorkerView::TopState() const {
    // A machine that is stopped or has no active state reads as Idle, so callers can ask at any
    // time, even before SetData.
    return fsm && fsm->IsRunning() && fsm->HasActiveState() ? fsm->ActiveStateId() : WorkerState::Idle;
}

void WorkerView::ToIdle() {
    if (!fsm || !fsm->IsRunning() || TopState() == WorkerState::Idle) return;
    // The change is forced, which cuts through the nested steps. Their exit actions still run, so
    // flights are finished, promises withdrawn and EndTask is called.
    fsm->RequestStateChange(WorkerState::Idle, true);
}

void WorkerView::TrackFlight(engine::Sequence seq) {
    // A flight that has already ended is not listed: its landing action has run and would never
    // take it off again, and the unit loop would wait for it for ever.
    if (seq.Valid() && seq.IsActive()) sequenceGet.push_back(seq);
}

void WorkerView::CompleteFlights() {
    // Landing actions erase from the list; work on a copy.
    std::vector<engine::Sequence> all = sequenceGet;
    for (auto& s : all)
        if (s.IsActive()) s.Complete();
    // Drops entries that were no longer active and so had no landing action to remove them here.
    sequenceGet.clear();
}

namespace {
void EndTask(WorkerView* w) {
    // The order matters. Landings put units in the bag or lower `owed`, so they come first; then
    // the bag is returned, and what is still owed is final. A second call finds nothing left to
    // return.
    w->CompleteFlights();
    WorkerSteps::ReturnBag(w);
    WorkerView::WorkerBuildMsg* msg = w->workerBuildMsg.get();
    // A delivery that ended early gives its unfilled claim back to the build.
    if (msg->owed > 0 && msg->buildData && msg->buildItemData &&
        msg->buildItemData->State() == BuildingState::Building)
        msg->buildData->AddTaskCount(-msg->owed);
    // Cleared even when the build is no longer under construction and nothing was given back, so
    // the amount cannot leak into the next job.
    msg->owed = 0;
    // Comes last, as the lines above still need the job's fields.
    msg->BuildEnd();
}
}  // namespace

void WorkerView::Assembly() {
    using IdleFsm = engine::fsm::StateMachine<WorkerState, IdleState, Trig>;
    using PortalFsm = engine::fsm::StateMachine<WorkerState, PortalState, Trig>;
    using TaskFsm = engine::fsm::StateMachine<WorkerState, BuildingTaskState, Trig>;
    fsm = std::make_unique<Fsm>();
    fsm->SetName(WorkerID);

    // Idle: home, face the viewer, wait and look for work every half second.
    auto idle = std::make_unique<IdleFsm>(false);
    idle->SetName("WorkerIdle");
    auto check = std::make_shared<float>(0.0f);
    idle->SetBeforeEnter([check](auto&) { *check = 0.0f; });
    // Attached to the whole idle machine, so the search also runs while the worker walks home or
    // turns, and it can take a job before it gets there.
    idle->SetBeforeLogic([this, check](auto&) {
        *check += engine::FrameTime::Delta();
        if (*check > 0.5f) {
            *check = 0.0f;
            workerBuildMsg->GetData();
        }
    });
    auto idleIdle = std::make_unique<Pkg<IdleState>>(
        typename Pkg<IdleState>::Action{},
        [this](auto&) {
            FactoryInfo* f = FactoryMgr::Instance().curFactoryInfo;
            // The order of the tests decides the tip: no build at all shows sleep, an unreachable
            // place or an empty store for the current job asks for material, and anything else
            // hides the tip.
            if (!f || !f->curBuildData)
                workerTip->Show(WorkerTipCdt::Sleep);
            else if (cannotReach || (workerBuildMsg->buildData && workerBuildMsg->buildItemData &&
                                     workerBuildMsg->storageNum == 0))
                workerTip->Show(WorkerTipCdt::NeedMat);
            else
                workerTip->Hide();
        },
        [this](auto&) { workerTip->Hide(); });
    idleIdle->AddPackageState(Ani<IdleState>(this, "Idle"));
    idle->AddState(IdleState::Idle, std::move(idleIdle));
    // If home cannot be reached the worker does not retry here; it turns to the viewer and waits
    // where it is.
    idle->AddState(IdleState::Move, Walk<IdleState>(
                                        this, [this] { return HomePos(); },
                                        [](auto& s) {
                                            if (s.fsm) s.fsm->StateCanExit();
                                        }));
    idle->AddState(IdleState::LookAt,
                   Look<IdleState>(this, [this] { return transform->position() + cameraLookDir; }));
    idle->SetStartState(IdleState::Move);
    idle->AddTransition(IdleState::Move, IdleState::LookAt);
    idle->AddTransition(IdleState::LookAt, IdleState::Idle);
    fsm->AddState(WorkerState::Idle, std::move(idle));

    // Portal: shrunk in the portal until the reveal is done, then grow and hop out.
    auto portal = std::make_unique<PortalFsm>(true);
    portal->SetName("WorkerPortal");
    portal->SetBeforeEnter([this](auto&) {
        // The portal may be null. The two end points are kept as members because the hop and the
        // platform placement use them later.
        PortalView* pv = get_portalView();
        transPortalStart = pv ? pv->transPortalStart : nullptr;
        transPortalEnd = pv ? pv->transPortalEnd : nullptr;
        // The tweens move the transform in this state, so the path agent stays off until the exit
        // action turns it on again.
        if (astarProxy) astarProxy->Active(false);
        if (transPortalEnd && transform) {
            Vec3 d = transPortalEnd->position() - transform->position();
            // When start and end lie above each other there is no direction to face, and the
            // present rotation is kept.
            if (d.x * d.x + d.z * d.z > 1e-8f)
                transform->SetRotation(engine::QuatFromEuler(Vec3(0, glm::degrees(std::atan2(d.x, d.z)), 0)));
        }
        if (pv) pv->ShowParPortal(true);
        groundAniProxy->ActiveCheckGround(false);
        groundAniProxy->SetGroundValue(0.0f);
        CameraViewMgr& cam = CameraViewMgr::Instance();
        if (cam.cameraCtrl && transform) cam.cameraCtrl->MoveCameraLook(transform->position(), 1.0f);
    });
    portal->SetBeforeExit([this](auto&) {
        if (astarProxy) astarProxy->Active(true);
        if (PortalView* pv = get_portalView()) pv->ShowParPortal(false);
        groundAniProxy->ActiveCheckGround(true);
    });
    // Holds the worker, already shrunk, until StartPortal sends the trigger. This lets the reveal
    // take as long as it likes.
    portal->AddState(PortalState::Start);
    auto wait = std::make_unique<Tallow::TimeState<PortalState, Trig>>([] { return 1.0f; });
    wait->AddPackageState(Ani<PortalState>(this, "Walk"));
    portal->AddState(PortalState::Wait, std::move(wait));
    auto scale = std::make_unique<Pkg<PortalState>>(
        [this](auto& s) {
            if (PortalView* pv = get_portalView(); pv && pv->parSmoke) pv->parSmoke->Play();
            if (!transform) return;
            transform->SetLocalScale(Vec3(0.1f));
            engine::Ref<engine::Transform> t = transform;
            auto* machine = s.fsm;
            // Grows from a tenth to full size in one second; completion lets the state be left.
            // The exit action kills the tween, so its callback cannot reach the machine after an
            // early departure.
            twPortal = engine::Tween::Value(0.1f, 1.0f, 1.0f, [t](float v) {
                           if (t) t->SetLocalScale(Vec3(v));
                       }).OnComplete([machine] {
                if (machine) machine->StateCanExit();
            });
        },
        typename Pkg<PortalState>::Action{}, [this](auto&) { twPortal.Kill(); },
        typename Pkg<PortalState>::Predicate{}, true);
    scale->AddPackageState(Ani<PortalState>(this, "Walk"));
    portal->AddState(PortalState::Scale, std::move(scale));
    auto hop = std::make_unique<Pkg<PortalState>>(
        [this](auto& s) {
            if (!transform) return;
            // Without portal points both ends are the worker's own position, and it hops on the
            // spot.
            Vec3 start = transPortalStart ? transPortalStart->position() : transform->position();
            Vec3 end = transPortalEnd ? transPortalEnd->position() : transform->position();
            engine::Ref<engine::Transform> t = transform;
            auto* machine = s.fsm;
            twPortal = engine::Tween::Value(0.0f, 1.0f, 1.0f, [t, start, end](float v) {
                           if (t) t->SetPosition(Tallow::EMath::Parabola(start, end, 0.5f, v));
                       }).OnComplete([this, t, end, machine] {
                // Sets the end point itself, so no rounding from the curve remains. The agent is
                // then handed the transform at the new place before it is switched on again.
                if (t) t->SetPosition(end);
                if (peopleViewProxy && peopleViewProxy->parComplete) peopleViewProxy->parComplete->Play();
                if (astarProxy && transform) astarProxy->SetTrans(transform.Get());
                if (machine) machine->StateCanExit();
            });
        },
        typename Pkg<PortalState>::Action{}, [this](auto&) { twPortal.Kill(); },
        typename Pkg<PortalState>::Predicate{}, true);
    hop->AddPackageState(Ani<PortalState>(this, "Walk"));
    portal->AddState(PortalState::Move, std::move(hop));
    portal->AddState(PortalState::Exit);
    portal->SetStartState(PortalState::Start);
    portal->AddTriggerTransition(Trig::Portal, PortalState::Start, PortalState::Wait);
    // After the trigger the sequence takes about three seconds: one waiting, one growing, one for
    // the hop.
    portal->AddTransition(PortalState::Wait, PortalState::Scale);
    portal->AddTransition(PortalState::Scale, PortalState::Move);
    portal->AddTransition(PortalState::Move, PortalState::Exit);
    portal->AddExitTransition(PortalState::Exit);
    fsm->AddState(WorkerState::Portal, std::move(portal));

    // Wraps a fetch and a delivery step into one task that ends by itself. Each task gets its own
    // pair of step machines, so their contexts are not shared.
    auto task = [this](std::unique_ptr<WorkerSteps::GetFsm> get, std::unique_ptr<WorkerSteps::PutFsm> put) {
        auto t = std::make_unique<TaskFsm>(true);
        t->AddState(BuildingTaskState::GetMat, std::move(get));
        t->AddState(BuildingTaskState::PutMat, std::move(put));
        t->AddState(BuildingTaskState::Exit);
        t->SetStartState(BuildingTaskState::GetMat);
        t->AddTransition(BuildingTaskState::GetMat, BuildingTaskState::PutMat);
        t->AddTransition(BuildingTaskState::PutMat, BuildingTaskState::Exit);
        t->AddExitTransition(BuildingTaskState::Exit);
        // Set on the outer task machine, so it runs after a normal end and after a forced change
        // to Idle alike. By then the steps' own exit actions have withdrawn what was not taken.
        t->SetAfterExit([this](auto&) { EndTask(this); });
        return t;
    };
    auto processType = [this] { return workerBuildMsg->ProgressCurrencyType; };
    auto buildType = [this] { return workerBuildMsg->BuildEnumCurrencyType; };
    // Processing fetches the raw material, whereas both build tasks fetch the material the build
    // needs; the flag selects which amount of the job is claimed.
    auto process =
        task(WorkerSteps::GetMatState(this, processType, true), WorkerSteps::PutProgressMatState(this));
    process->SetName("WorkerProcess");
    fsm->AddState(WorkerState::Process, std::move(process));
    auto building =
        task(WorkerSteps::GetMatState(this, buildType, false), WorkerSteps::PutBuildingMatState(this));
    building->SetName("WorkerBuildingTask");
    fsm->AddState(WorkerState::BuildingTask, std::move(building));
    auto facility =
        task(WorkerSteps::GetMatState(this, buildType, false), WorkerSteps::PutFacilityMatState(this));
    facility->SetName("WorkerFacilityTask");
    fsm->AddState(WorkerState::FacilityTask, std::move(facility));
}

// Each task is entered from Idle and falls back to it, so a worker passes through Idle between two
// jobs. The conditions only read the job that GetData has stored.
void WorkerView::SetTransition() {
    WorkerBuildMsg* msg = workerBuildMsg.get();
    fsm->SetStartState(WorkerState::Idle);
    fsm->AddTransition(WorkerState::Portal, WorkerState::Idle);
    fsm->AddTransition(WorkerState::Idle, WorkerState::Process, [msg] { return msg->HaveProgressTask(); });
    fsm->AddTransition(WorkerState::Process, WorkerState::Idle);
    fsm->AddTransition(WorkerState::Idle, WorkerState::BuildingTask,
                       [msg] { return msg->HaveBuildTask(BuildType::Building); });
    fsm->AddTransition(WorkerState::BuildingTask, WorkerState::Idle);
    fsm->AddTransition(WorkerState::Idle, WorkerState::FacilityTask,
                       [msg] { return msg->HaveBuildTask(BuildType::Facility); });
    fsm->AddTransition(WorkerState::FacilityTask, WorkerState::Idle);
}

PortalView* WorkerView::get_portalView() {
    if (curPortalView) return curPortalView.Get();
    FactoryView* v = CurView();
    if (!v || !v->facilityViewCtrl) return nullptr;
    // The cast gives null if the world has no portal view. A null result is not kept as an answer,
    // so the next call looks again.
    curPortalView = dynamic_cast<PortalView*>(v->facilityViewCtrl->GetView(FacilityType::Portal));
    return curPortalView.Get();
}

void WorkerView::SetPortal() {
    PortalView* pv = get_portalView();
    if (transform && pv && pv->transPortalStart) {
        transform->SetPosition(pv->transPortalStart->position());
        transform->SetRotation(pv->transPortalStart->rotation());
    } else {
        LogOnce("WorkerView: the world has no portal entry; a new worker starts where it stands");
    }
    // The same size the growing tween starts from, so nothing jumps when it begins.
    if (transform) transform->SetLocalScale(Vec3(0.1f));
    RefreshFly();
    // Needs a running machine, so SetData must have been called. The worker then stays in the
    // portal until StartPortal.
    if (fsm && fsm->IsRunning()) fsm->RequestStateChange(WorkerState::Portal);
}

void WorkerView::StartPortal() {
    // A trigger for a worker that is not in the portal is dropped.
    if (TopState() != WorkerState::Portal) return;
    fsm->Trigger(Trig::Portal);
}

void WorkerView::SetData() {
    State = ItemState::InUse;
    // The portal belongs to a world, and the worker may have been hidden since the last one.
    curPortalView = nullptr;
    if (transform) {
        // Placed before the machine starts, because the idle state begins by walking from here to
        // HomePos.
        transform->SetPosition(HomePos());
        transform->SetLocalScale(Vec3(1.0f));
    }
    if (astarProxy && transform) astarProxy->SetTrans(transform.Get());
    if (fsm) fsm->Init();
    if (gameObject) gameObject->SetActive(true);
    RefreshSpeed();
    // Works only after State is InUse; before that the body and platform would not be laid out.
    RefreshFly();
}

void WorkerView::ClearData() {
    // Set first, so that messages arriving during the teardown are ignored and RefreshFly below
    // hides the platform.
    State = ItemState::None;
    // Runs the exit actions of whatever state was active. The steps that follow repeat parts of
    // that work, so the worker ends up clean even if the machine was not running.
    if (fsm) fsm->Reset();
    if (astarProxy) astarProxy->Active(true);
    groundAniProxy->ActiveCheckGround(true);
    twPortal.Kill();
    EndTask(this);
    if (peopleViewProxy) peopleViewProxy->Rebind();
    CompleteFlights();
    workerTip->Hide();
    curPortalView = nullptr;
    RefreshFly();
    if (gameObject) gameObject->SetActive(false);
}

void WorkerView::Update() {
    if (fsm && fsm->IsRunning()) fsm->OnLogic();
    if (TopState() == WorkerState::Idle) {
        // A second, slower search next to the one inside the idle machine. The timer is not
        // cleared when the worker leaves Idle, so it adds up over several idle spells.
        idleTime += engine::FrameTime::Delta();
        if (idleTime >= idleTimeMax) {
            workerBuildMsg->GetData();
            idleTime = 0.0f;
        }
    }
    // The message sets the counter to 1. Once the delay has run out, the first Update takes it to
    // 0, and the second asks for the new path and leaves it at -1, which means none due.
    if (refreshAgentFrames >= 0) {
        if (refreshAgentDelay > 0.0f) {
            refreshAgentDelay -= engine::FrameTime::Delta();
        } else if (refreshAgentFrames-- == 0 && astarProxy && astarProxy->AI) {
            // Looks up the nearest walkable point to the current destination again, since the old
            // one may no longer lie on the rescanned grid.
            astarProxy->SetDistance(GetNearPos(astarProxy->endPos, 1.0f));
        }
    }
    groundAniProxy->Update();
    workerTip->Update();
    // After the machine's tick, so the platform follows the position of this frame.
    RefreshFlyView();
}

bool WorkerView::GetFlyValue() const { return WorkerMgr::IsUseFly; }

void WorkerView::RefreshSpeed() {
    float rate = WorkerMgr::Instance().MoveSpeedRate;
    // Agent and animation get the same rate, which keeps the steps in time with the distance
    // covered.
    if (astarProxy) astarProxy->SetSpeed(rate);
    if (peopleViewProxy) peopleViewProxy->SetSpeed(rate);
    RefreshPeopleTrail();
    RefreshFlyTrail();
}

void WorkerView::RefreshFly() {
    bool fly = GetFlyValue();
    if (State == ItemState::InUse) {
        // The root stays on the floor (the path agent moves it); the body stands on the platform.
        if (engine::Transform* body = transform ? transform->Find("Figure") : nullptr)
            body->SetLocalPosition(Vec3(0.0f, fly ? flyLen : 0.0f, 0.0f));
        if (peopleViewProxy) peopleViewProxy->SetBool("Platform", fly);
        if (workerBagProxy) workerBagProxy->RefreshBagView();
        RefreshFlyView();
        RefreshPeopleTrail();
        RefreshFlyTrail();
    }
    // Outside the test above, so a worker that has just been put away hides its platform too.
    if (flyPlatformViewProxy && flyPlatformViewProxy->gameObject)
        flyPlatformViewProxy->gameObject->SetActive(State == ItemState::InUse && fly);
}

void WorkerView::RefreshFlyView() {
    if (!GetFlyValue() || !flyPlatformViewProxy || !flyPlatformViewProxy->transform || !transform) return;
    engine::Transform* plat = flyPlatformViewProxy->transform.Get();
    plat->SetRotation(transform->rotation());
    // During the portal hop the platform waits at the landing point instead of following the
    // worker.
    if (TopState() == WorkerState::Portal && transPortalEnd) {
        plat->SetPosition(transPortalEnd->position());
    } else {
        Vec3 local = flyPlatformViewProxy->transPeoplePos
                         ? flyPlatformViewProxy->transPeoplePos->localPosition()
                         : Vec3(0.0f);
        // Places the platform so that its standing point, not its origin, is under the body. For
        // flyLen 1, a worker at (2, 0, 3) without rotation and a local point of (0, 0.2, 0), the
        // platform goes to (2, 0.8, 3).
        plat->SetPosition(transform->position() + Vec3(0.0f, flyLen, 0.0f) - transform->rotation() * local);
    }
}

void WorkerView::RefreshPeopleTrail() {
    // This trail and the platform's exclude each other through the fly value. At a rate of 2 one
    // of them is wanted, at 1 neither.
    bool show = !GetFlyValue() && WorkerMgr::Instance().MoveSpeedRate != 1.0f;
    if (peopleViewProxy && peopleViewProxy->transTrail)
        peopleViewProxy->transTrail->gameObject().SetActive(show);
}

void WorkerView::RefreshFlyTrail() {
    bool show = GetFlyValue() && WorkerMgr::Instance().MoveSpeedRate != 1.0f;
    if (flyPlatformViewProxy && flyPlatformViewProxy->transTrail)
        flyPlatformViewProxy->transTrail->gameObject().SetActive(show);
}

Vec3 WorkerView::GetStandPos(const Vec3& pos, const Vec3& forward, float len) {
    // A random turn of up to 45 degrees to either side spreads workers around a spot. For pos (0,
    // 0, 0), forward (0, 0, 1), length 1 and +45 degrees the point is about (0.71, 0, 0.71).
    float a = glm::radians(engine::Random::Range(-45.0f, 45.0f));
    Vec3 turned(forward.x * std::cos(a) + forward.z * std::sin(a), forward.y,
                -forward.x * std::sin(a) + forward.z * std::cos(a));
    Vec3 p = pos + turned * len;
    engine::Navigation& nav = engine::Navigation::Active();
    engine::NNInfo n = nav.GetNearest(p, nnGround);
    // With no ground node at all the answer is the world's origin, not the requested point.
    if (!n) return Vec3(0.0f);
    // Ground within 1.5 is preferred. Farther away, the nearest node in space is taken if there is
    // one, otherwise the distant ground.
    if (n.distance <= 1.5f) return n.position;
    engine::NNInfo s = nav.GetNearest(p, nnSpace);
    return s ? s.position : n.position;
}

Vec3 WorkerView::GetNearPos(const Vec3& pos, float /*len*/) {
    engine::Navigation& nav = engine::Navigation::Active();
    engine::NNInfo n = nav.GetNearest(pos, nnGround);
    if (!n) return Vec3(0.0f);
    // The same choice as in GetStandPos, but without the random offset and with a tighter limit of
    // 1 unit.
    if (n.distance <= 1.0f) return n.position;
    engine::NNInfo s = nav.GetNearest(pos, nnSpace);
    return s ? s.position : n.position;
}

void WorkerView::OnCheckBuildEnd(const MsgArgs& args) {
    if (State != ItemState::InUse) return;
    auto* item = args.Ptr<BuildItemData>(0);
    // Only workers on this very build, and in the build phase, drop their task; ToIdle then
    // returns what they carry. Workers processing material for it carry on.
    if (item && item == workerBuildMsg->buildItemData &&
        workerBuildMsg->buildMsgState == BuildMsgState::Build)
        ToIdle();
}

void WorkerView::OnRefreshAgent(const MsgArgs&) {
    // Waits a further 0.2 s while the game is still starting up. A repeated message sets both
    // values again, so several in a row lead to one new path request.
    refreshAgentDelay = (Launch::Instance() && Launch::Instance()->isAllInit) ? 0.0f : 0.2f;
    refreshAgentFrames = 1;
}
