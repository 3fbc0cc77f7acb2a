/*
 * Builds the nested state machines that carry a worker's task: one fetches material from a store
 * into the bag, and three empty the bag into a machine, a building part or a facility. On entry,
 * each machine's hook copies the current order and its view into a context shared by its states,
 * so the hook has to run before the walk and the look read their targets. A loop then launches
 * units one by one, and each landing changes the bag, the machine or the build. The loops, the
 * landings and the exit hooks meet in the worker's sequenceGet list, which holds a loop open until
 * its flights are down. When the order is gone or no path is found, the worker is sent to idle.
 */
#include "workers/WorkerSteps.h"

#include <algorithm>

#include "flight/FlyItemMgr.h"
#include "framework/proxy/DebugTool.h"
#include "model/building/BuildingItemData.h"
#include "model/builditem/BuildCurrencyData.h"
#include "model/builditem/BuildItemData.h"
#include "model/facility/FacilityData.h"
#include "model/facility/FacilityRules.h"
#include "model/facility/FacilityStorageData.h"
#include "model/facility/MachineStorageData.h"
#include "model/refdata/RefBuildingItemData.h"
#include "model/refdata/RefFacilityData.h"
#include "workers/WorkerStepBlocks.h"
#include "world/BuildingView.h"
#include "world/BuildingViewCtrl.h"
#include "world/FacilityView.h"
#include "world/FacilityViewCtrl.h"
#include "world/FactoryView.h"
#include "world/FactoryViewMgr.h"
#include "world/LiftPlatformView.h"
#include "world/MachineView.h"

using namespace worker_steps;

// Can be null, so the callers here test it before reaching for a view controller.
FactoryView* worker_steps::CurView() { return FactoryViewMgr::Instance().currentFactoryView; }

// Null when there is no current view or it has no facility controller; callers then fall back to
// the worker's own position or wait.
FacilityView* worker_steps::StoreViewOf(EnumCurrencyType t) {
    FactoryView* v = CurView();
    return v && v->facilityViewCtrl ? v->facilityViewCtrl->GetViewFromEnumCurrencyState(t) : nullptr;
}

namespace {
// What one fetching machine knows about its present errand. The machine's lambdas share a single
// instance, and the entry hook refills it, so the same machine can serve one errand after another.
struct GetCtx {
    ::EnumCurrencyType EnumCurrencyType = ::EnumCurrencyType::None;
    // Fixed when the machine is built, unlike the other fields, which belong to one entry.
    bool isProgress = false;
    // Tested again for each unit, because the errand goes on without a view: the loop then
    // launches nothing.
    engine::Ref<FacilityView> facilityView;
    FacilityStorageData* facilityStorageData = nullptr;
    Vec3 lookPos{0.0f};
    Vec3 destination{0.0f};
};
// The context of the three putting machines, each of which fills just the fields it needs. The
// part machine works with PutPos, endPos and fsmPut; the progress machine with
// ProgressCurrencyType and machineStorageData.
struct PutCtx {
    ::EnumCurrencyType EnumCurrencyType = ::EnumCurrencyType::None;
    ::EnumCurrencyType ProgressCurrencyType = ::EnumCurrencyType::None;
    BuildItemData* buildItemData = nullptr;
    BuildingItemData* buildingData = nullptr;
    FacilityData* facilityData = nullptr;
    engine::Ref<BuildingView> buildingView;
    engine::Ref<FacilityView> facilityView;
    MachineStorageData* machineStorageData = nullptr;
    // The bag's count when the machine was entered; it is not lowered as units leave.
    int putNum = 0;
    // Units still to launch, which the unit loop reads through a pointer. It reaches 0 while the
    // last units are still flying, so the loop also waits for sequenceGet to empty.
    int putCount = 0;
    // The put point the worker last walked for; a different endPos means the part has moved on.
    Vec3 PutPos{0.0f};
    Vec3 lookPos{0.0f};
    Vec3 destination{0.0f};
    // The put point worked out afresh for the unit about to be launched.
    Vec3 endPos{0.0f};
    // Not owned: the machine owns the lambdas that hold this context, so the pointer is used just
    // while the machine lives.
    WorkerSteps::PutFsm* fsmPut = nullptr;
};

// Where a store hands out its units: the anchor of a lift platform, else that of a machine, else
// the view's own transform with one logged error. Null comes back only for a null view.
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
    WorkerBagProxy* bag = w->workerBagProxy.get();
    if (!bag) return;
    EnumCurrencyType t = bag->enumCurrencyTypeNow;
    if (w->workerBuildMsg->ReturnUnits(t, bag->BagNum))
        if (FacilityView* v = StoreViewOf(t)) v->RefreshView();
    // Cleared last, because the material and the count handed back above are read from the bag.
    bag->ClearBag();
}

// The unit loop keeps the address of claimLeft inside the worker's build record. The record must
// therefore exist before this call and stay in place as long as the machine does.
std::unique_ptr<WorkerSteps::GetFsm> WorkerSteps::GetMatState(WorkerView* w,
                                                              std::function<EnumCurrencyType()> getType,
                                                              bool isProgress) {
    auto ctx = std::make_shared<GetCtx>();
    ctx->isProgress = isProgress;
    auto m = std::make_unique<GetFsm>(true);
    m->SetName("WorkerGetMat");
    // The material is asked for on each entry rather than when the machine is built, so one
    // machine can fetch a different material each time.
    m->SetBeforeEnter([w, ctx, getType](auto&) {
        ctx->EnumCurrencyType = getType();
        ctx->facilityView = nullptr;
        ctx->facilityStorageData = WorkerBuildMsg::StoreOf(ctx->EnumCurrencyType);
        if (!FacilityRules::IsMaterial(ctx->EnumCurrencyType)) return;
        FacilityView* v = StoreViewOf(ctx->EnumCurrencyType);
        ctx->facilityView = v;
        float y = w->transform->position().y;
        engine::Transform* anchor = StorageAnchor(v);
        if (!anchor) {
            LogOnce("WorkerView: no store view for " + EnumName(ctx->EnumCurrencyType) +
                    "; the worker waits");
            // With no store view the walk ends where it starts, and the look point lies one step
            // ahead because a target at the worker's own position would give no direction to turn
            // to.
            ctx->destination = w->transform->position();
            ctx->lookPos = ctx->destination + w->transform->forward();
            return;
        }
        // Targets are brought to the worker's own height, so a raised anchor neither lifts nor
        // tilts it: an anchor at (2, 1.5, 3) and a worker at height 0 give (2, 0, 3).
        ctx->lookPos = WithY(anchor->position(), y);
        ctx->destination = WithY(w->GetStandPos(anchor->position(), anchor->forward(), 1.0f), y);
    });
    // A walk without a path asks once more after 2 s and fails after another 2 s, so the worker
    // goes idle after about 4 s. Time spent with a path pending or with an empty grid does not
    // count.
    m->AddState(WorkerGetState::Move,
                Walk<WorkerGetState>(
                    w, [ctx] { return ctx->destination; }, [w](auto&) { w->ToIdle(); }));
    m->AddState(WorkerGetState::Look, Look<WorkerGetState>(w, [ctx] { return ctx->lookPos; }));

    // The claim's units left to take are the record's: what it holds is what the store still owes it.
    auto loop = UnitLoop<WorkerGetState>(w, &w->workerBuildMsg->claimLeft, [w, ctx] {
        DebugTool::Log(DebugToolType::Worker, w->WorkerID, "获取");
        WorkerBuildMsg* msg = w->workerBuildMsg.get();
        FacilityView* v = ctx->facilityView.Get();
        if (!v) return;
        engine::Transform* top = v->GetLastStorageTrans(-1);
        if (!top || !msg->CanTakeUnit()) return;  // the loop waits for stock
        EnumCurrencyType mat = ctx->EnumCurrencyType;
        WorkerBagProxy* bag = w->workerBagProxy.get();
        // A flying worker loads its platform, a walking one its hand; with neither anchor the unit
        // flies to the worker's position.
        engine::Transform* anchor =
            w->GetFlyValue() && w->flyPlatformViewProxy && w->flyPlatformViewProxy->transMatPos
                ? w->flyPlatformViewProxy->transMatPos.Get()
                : w->handProxy.Get();
        Vec3 end =
            anchor ? anchor->TransformPoint(bag->GetBagPos(mat, bag->BagNum)) : w->transform->position();
        Vec3 rot = (anchor ? anchor->eulerAngles() : Vec3(0.0f)) + bag->GetBagRot(mat);
        // Counted before the launch, so that the landing callback finds its own unit in the count
        // when it takes it off again.
        ++w->inAir;
        engine::Sequence seq = FlyItemMgr::Instance().FlyThing(
            top->position(), top->eulerAngles(), end, rot, kFlyTime, MatName(mat), MatGroup(),
            [w, mat](engine::Sequence self) {
                --w->inAir;
                // The loop may end only when this list is empty, so a landed flight has to remove
                // itself.
                w->sequenceGet.erase(std::remove(w->sequenceGet.begin(), w->sequenceGet.end(), self),
                                     w->sequenceGet.end());
                // The bag grows on landing, not on launch; until then the unit is counted just in
                // inAir.
                w->workerBagProxy->AddBag(1, mat);
                DebugTool::Log(DebugToolType::Worker, w->WorkerID, "获取成功");
            },
            kFlyHigh);
        w->TrackFlight(seq);
        // The stock is reduced after the flight has been given the unit's position and rotation,
        // and the view is redrawn last so that it shows the store without the unit.
        msg->TakeUnit();
        v->RefreshView();
    });
    // The claim is made on arrival, after the walk and the turn, so it rests on what the store has
    // at that moment. A claim of 0 units sends the worker to idle.
    loop->SetBeforeEnter([w, ctx](auto&) {
        int getNum = w->workerBuildMsg->ClaimAtStore(ctx->facilityStorageData, ctx->isProgress);
        if (getNum != 0) {
            DebugTool::Log(DebugToolType::Worker, w->WorkerID, "获取次数", getNum);
        } else {
            DebugTool::Log(DebugToolType::Worker, w->WorkerID, "预备退出");
            w->ToIdle();
        }
    });
    // Flights are completed before the claim is released, so units on their way are settled first.
    // The view is redrawn only if the release reports a change.
    loop->SetBeforeExit([w, ctx](auto&) {
        w->CompleteFlights();
        if (w->workerBuildMsg->ReleaseStoreClaim(ctx->isProgress))
            if (FacilityView* v = ctx->facilityView.Get()) v->RefreshView();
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

// Two materials are in play: BuildEnumCurrencyType finds the machine through what it stores, while
// ProgressCurrencyType is what the worker carries and the machine takes in.
std::unique_ptr<WorkerSteps::PutFsm> WorkerSteps::PutProgressMatState(WorkerView* w) {
    auto ctx = std::make_shared<PutCtx>();
    auto m = std::make_unique<PutFsm>(true);
    m->SetName("WorkerPutProgress");
    m->SetBeforeEnter([w, ctx](auto&) {
        WorkerBuildMsg* msg = w->workerBuildMsg.get();
        // An order can vanish between fetching and putting; the carried units then go back to
        // their store before the worker idles.
        if (!msg->buildItemData || !msg->buildData) {
            ReturnBag(w);
            DebugTool::Log(DebugToolType::Worker, w->WorkerID, "预备退出");
            w->ToIdle();
            return;
        }
        ctx->EnumCurrencyType = msg->BuildEnumCurrencyType;
        ctx->ProgressCurrencyType = msg->ProgressCurrencyType;
        FacilityView* v = StoreViewOf(ctx->EnumCurrencyType);
        ctx->facilityView = v;
        // The cast gives null when the store is not a machine, which is why the landing tests the
        // pointer.
        ctx->machineStorageData =
            dynamic_cast<MachineStorageData*>(WorkerBuildMsg::StoreOf(ctx->EnumCurrencyType));
        float y = w->transform->position().y;
        engine::Transform* mid = v ? v->GetTransMid() : nullptr;
        Vec3 p = mid ? mid->position() : w->transform->position();
        Vec3 f = mid ? mid->forward() : w->transform->forward();
        ctx->lookPos = WithY(p, y);
        ctx->destination = WithY(w->GetStandPos(p, f, 0.5f), y);
        // Counted before the walk and copied into putCount when the loop starts.
        ctx->putNum = w->workerBagProxy->BagNum;
    });
    m->AddState(WorkerPutState::Move,
                Walk<WorkerPutState>(
                    w, [ctx] { return ctx->destination; }, [w](auto&) { w->ToIdle(); }));
    m->AddState(WorkerPutState::Look, Look<WorkerPutState>(w, [ctx] { return ctx->lookPos; }));
    auto loop = UnitLoop<WorkerPutState>(w, &ctx->putCount, [w, ctx] {
        engine::Transform* top = w->workerBagProxy->GetLastBag();
        if (!top) {
            // An empty bag ends the count at once; otherwise the loop would keep returning here
            // with nothing to launch.
            ctx->putCount = 0;
            return;
        }
        // Copied out of the context, so a unit in the air keeps the machine it was launched for.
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
        // The reverse of fetching: the bag shrinks on launch, so the next pass picks the next
        // unit, and the machine gains on landing.
        w->workerBagProxy->AddBag(-1, ctx->ProgressCurrencyType);
        ctx->putCount -= 1;
    });
    loop->SetBeforeEnter([ctx](auto&) { ctx->putCount = ctx->putNum; });
    // Units still flying are completed on leaving, so that the machine is given them.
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
    w->workerBuildMsg->CreditUnit(item, mat, onComplete);
}

// Flies the top unit of the bag to `end` and credits it to the build when it lands; false when the bag is
// empty. `refresh` redraws the receiving view after the landing.
bool FlyUnitToBuild(WorkerView* w, const Vec3& end, BuildItemData* item, EnumCurrencyType mat,
                    std::function<void()> onComplete, std::function<void()> refresh) {
    engine::Transform* top = w->workerBagProxy->GetLastBag();
    // Returns before any counter is touched, so an empty bag leaves inAir and the flight list as
    // they were.
    if (!top) return false;
    ++w->inAir;
    engine::Sequence seq = FlyItemMgr::Instance().FlyThing(
        top->position(), top->eulerAngles(), end, top->eulerAngles(), kFlyTime, MatName(mat), MatGroup(),
        [w, item, mat, onComplete = std::move(onComplete),
         refresh = std::move(refresh)](engine::Sequence self) {
            --w->inAir;
            w->sequenceGet.erase(std::remove(w->sequenceGet.begin(), w->sequenceGet.end(), self),
                                 w->sequenceGet.end());
            // Credited before the redraw, so that the view shows the build with this unit in it.
            Credit(w, item, mat, onComplete);
            refresh();
        },
        kFlyHigh);
    w->TrackFlight(seq);
    // Lowered after the launch, because the flight starts from the position of the unit that is
    // removed here.
    w->workerBagProxy->AddBag(-1, mat);
    return true;
}

// Adds the shared end of a put into a build: a wait in Building until the build is over, then
// Exit. It also watches the build after each logic step, so a worker still walking or putting
// stops once the build is over and takes its remaining units back.
void AddBuildingTail(WorkerView* w, WorkerSteps::PutFsm& m, std::shared_ptr<PutCtx> ctx) {
    m.SetAfterLogic([w, ctx](auto&) {
        // The idle test keeps the return and the request from being repeated when the worker has
        // already been sent to idle.
        if (ctx->buildItemData && ctx->buildItemData->State() == BuildingState::BuildOver &&
            w->TopState() != WorkerState::Idle) {
            WorkerSteps::ReturnBag(w);
            w->ToIdle();
        }
    });
    m.SetBeforeExit([w](auto&) { w->CompleteFlights(); });
    // The closing true means the state is left only once its logic allows it, which happens when
    // the build is over or there is none.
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

// The order the worker carries for, into the step's context; without its build (or the part or
// facility, `hasTarget`) the bag goes back and the worker idles: null then.
WorkerBuildMsg* TakeOrder(WorkerView* w, PutCtx& ctx, bool hasTarget) {
    WorkerBuildMsg* msg = w->workerBuildMsg.get();
    // hasTarget is worked out by the caller, since the part and the facility are different fields
    // of the record.
    if (!msg->buildItemData || !msg->buildData || !hasTarget) {
        WorkerSteps::ReturnBag(w);
        DebugTool::Log(DebugToolType::Worker, w->WorkerID, "预备退出");
        w->ToIdle();
        return nullptr;
    }
    ctx.buildItemData = msg->buildItemData;
    ctx.EnumCurrencyType = msg->BuildEnumCurrencyType;
    return msg;
}

// One carried unit flies to `at` on `target` (a part or a facility) and is credited there; the view
// shows it. False when none could fly: the put ends.
template <class Target, class View>
bool PutOne(WorkerView* w, PutCtx& ctx, const Vec3& at, Target* target, engine::Ref<View> view) {
    // The target is held as a plain pointer and must outlive the flight; the view is a reference
    // tested on landing, as it may be gone by then.
    if (!FlyUnitToBuild(
            w, at, ctx.buildItemData, ctx.EnumCurrencyType, [target] { target->BuildEnd(); },
            [view] {
                if (view) view->RefreshView();
            })) {
        // Nothing is left to launch, so the count is zeroed and the loop can finish once earlier
        // flights are down.
        ctx.putCount = 0;
        return false;
    }
    // Counted on launch, not on landing: with 3 units carried, the count is 0 after the third
    // launch while that unit is still in the air.
    ctx.putCount -= 1;
    return true;
}

// Walk to the put point, face it, put the units one by one (`put`), then the build's finishing wait
// when the last material is in, or leave.
template <class Loop>
void AddPutSteps(WorkerView* w, WorkerSteps::PutFsm& m, const std::shared_ptr<PutCtx>& ctx, Loop put) {
    // The start state is left to the caller, because a part needs a step before the walk and a
    // facility does not.
    m.AddState(WorkerPutState::Move, Walk<WorkerPutState>(
                                         w, [ctx] { return ctx->destination; }, [w](auto&) { w->ToIdle(); }));
    m.AddState(WorkerPutState::Look, Look<WorkerPutState>(w, [ctx] { return ctx->lookPos; }));
    m.AddState(WorkerPutState::Put, std::move(put));
    AddBuildingTail(w, m, ctx);
    m.AddTransition(WorkerPutState::Move, WorkerPutState::Look);
    m.AddTransition(WorkerPutState::Look, WorkerPutState::Put);
    // Added ahead of the unconditional transition to Exit, which would otherwise win and skip the
    // finishing wait.
    m.AddTransition(WorkerPutState::Put, WorkerPutState::Building,
                    [ctx] { return ctx->buildItemData && ctx->buildItemData->IsAllBuildComplete(); });
    m.AddTransition(WorkerPutState::Building, WorkerPutState::Exit);
    m.AddTransition(WorkerPutState::Put, WorkerPutState::Exit);
}
}  // namespace

// Unlike a facility, a part can shift its put point as it grows, so the point is checked before
// each launch and the worker walks again when it has changed.
std::unique_ptr<WorkerSteps::PutFsm> WorkerSteps::PutBuildingMatState(WorkerView* w) {
    auto ctx = std::make_shared<PutCtx>();
    auto m = std::make_unique<PutFsm>(true);
    m->SetName("WorkerPutBuilding");
    // The unit loop needs the outer machine to jump back to Start; handing the unique_ptr to the
    // caller does not change this address.
    ctx->fsmPut = m.get();
    // Callers pass the number of flights in the air as the offset, since those units are not yet
    // credited to the part. Without a view or part it returns PutPos itself, so the later
    // comparison finds no shift and the units are put down on the spot.
    auto levelPos = [w, ctx](int offset) {
        BuildingView* v = ctx->buildingView.Get();
        if (!v || !ctx->buildingData) return ctx->PutPos;
        return v->GetLevelPos(ctx->buildingData->GetLevel(offset));
    };
    m->SetBeforeEnter([w, ctx, levelPos](auto&) {
        WorkerBuildMsg* msg = TakeOrder(w, *ctx, w->workerBuildMsg->buildingData != nullptr);
        if (!msg) return;
        ctx->buildingData = msg->buildingData;
        FactoryView* fv = CurView();
        ctx->buildingView =
            fv && fv->buildingViewCtrl && ctx->buildingData->RefData
                ? fv->buildingViewCtrl->GetView(ctx->buildingData->RefData->BuildingUnlockedItem)
                : nullptr;
        if (!ctx->buildingView) {
            LogOnce(
                "WorkerView: no view of the part being built; units are put down where the worker stands");
            // Has to be set before levelPos is called below, which returns this value when there
            // is no view.
            ctx->PutPos = w->transform->position() + w->transform->forward();
        }
        // Set here and not on entering the loop, because the loop is entered again after each
        // change of put point. With 5 units carried and 2 launched, the second walk goes on with
        // 3; a reset in the loop would start again from 5.
        ctx->putNum = ctx->putCount = w->workerBagProxy->BagNum;
        ctx->PutPos = levelPos(static_cast<int>(w->sequenceGet.size()));
    });
    // Kept apart from the entry hook so that a new put point can be worked out in mid-task without
    // taking the order again or resetting the count.
    m->AddState(WorkerPutState::Start,
                std::make_unique<Pkg<WorkerPutState>>(
                    [w, ctx, levelPos](auto&) {
                        float y = w->transform->position().y;
                        ctx->lookPos = WithY(levelPos(static_cast<int>(w->sequenceGet.size())), y);
                        Vec3 mid = ctx->buildingView ? ctx->buildingView->midPos : ctx->lookPos;
                        // The flat direction from the put point to the part's middle: a point at
                        // (3, 0, 0) and a middle at (0, 0, 0) give (-1, 0, 0).
                        Vec3 d = WithY(mid - ctx->lookPos, 0.0f);
                        float len = glm::length(d);
                        // Without a view the middle equals the look point and the length is 0, so
                        // the division is skipped and the direction stays zero.
                        d = len < 0.00001f ? Vec3(0.0f) : d / len;
                        ctx->destination = WithY(w->GetStandPos(ctx->lookPos, d, 1.0f), y);
                    },
                    typename Pkg<WorkerPutState>::Action{}, typename Pkg<WorkerPutState>::Action{},
                    typename Pkg<WorkerPutState>::Predicate{}, false, true));
    auto loop = UnitLoop<WorkerPutState>(w, &ctx->putCount, [w, ctx, levelPos] {
        ctx->endPos = levelPos(static_cast<int>(w->sequenceGet.size()));
        Vec3 diff = ctx->endPos - ctx->PutPos;
        // Compares the squared distance, so the limit is a shift of 0.00001 units; rounding alone
        // does not start a new walk.
        if (glm::dot(diff, diff) < 1e-10f) {
            PutOne(w, *ctx, ctx->endPos, ctx->buildingData, ctx->buildingView);
        } else {
            // The part has grown to its next level: walk to the new put point with what is left.
            ctx->PutPos = ctx->endPos;
            // No unit is launched and the count stays as it is on this pass. PutPos already holds
            // the new point, so after the walk the comparison matches unless the part has grown
            // again.
            ctx->fsmPut->RequestStateChange(WorkerPutState::Start, true);
        }
    });
    AddPutSteps(w, *m, ctx, std::move(loop));
    m->SetStartState(WorkerPutState::Start);
    m->AddTransition(WorkerPutState::Start, WorkerPutState::Move);
    return m;
}

// A facility has one fixed put point, worked out on entry, so this machine begins with the walk
// and needs no Start step.
std::unique_ptr<WorkerSteps::PutFsm> WorkerSteps::PutFacilityMatState(WorkerView* w) {
    auto ctx = std::make_shared<PutCtx>();
    auto m = std::make_unique<PutFsm>(true);
    m->SetName("WorkerPutFacility");
    m->SetBeforeEnter([w, ctx](auto&) {
        WorkerBuildMsg* msg = TakeOrder(w, *ctx, w->workerBuildMsg->facilityData != nullptr);
        if (!msg) return;
        ctx->facilityData = msg->facilityData;
        FactoryView* fv = CurView();
        FacilityView* v = fv && fv->facilityViewCtrl && ctx->facilityData->RefData
                              ? fv->facilityViewCtrl->GetView(ctx->facilityData->RefData->FacilityType)
                              : nullptr;
        ctx->facilityView = v;
        float y = w->transform->position().y;
        engine::Transform* mid = v ? v->GetTransMid() : nullptr;
        // Without a middle to aim at, the units are put down one step in front of the worker.
        Vec3 p = mid ? mid->position() : w->transform->position() + w->transform->forward();
        Vec3 f = mid ? mid->forward() : w->transform->forward();
        ctx->lookPos = WithY(p, y);
        ctx->destination = WithY(w->GetStandPos(p, f, 1.0f), y);
        ctx->putNum = w->workerBagProxy->BagNum;
    });
    auto loop = UnitLoop<WorkerPutState>(
        w, &ctx->putCount, [w, ctx] { PutOne(w, *ctx, ctx->lookPos, ctx->facilityData, ctx->facilityView); });
    // Safe to refill on entry here, because nothing sends this machine back to the loop with part
    // of the load delivered.
    loop->SetBeforeEnter([ctx](auto&) { ctx->putCount = ctx->putNum; });
    AddPutSteps(w, *m, ctx, std::move(loop));
    m->SetStartState(WorkerPutState::Move);
    return m;
}
