/*
 * Runs a supply lift that climbs with a load, flies it unit by unit to a storage rack and sinks
 * again once the rack is empty. Init finds the scene parts and Assembly builds the state machine;
 * SetData then binds a facility and picks the starting state, and ViewUpdate steps the machine. A
 * nested machine does the unloading: FlyOne launches a unit, and Landed adds it to the store and
 * redraws the rack. Heights, figures and particles follow the states, while the stored count lives
 * in liftFacilityData.
 */
#include "world/LiftPlatformView.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/FrameTime.h"
#include "engine/core/Log.h"
#include "flight/FlyItemMgr.h"
#include "framework/save/LocalSave.h"
#include "framework/states/TimeState.h"
#include "framework/tutorial/TutorialMgr.h"
#include "model/facility/FacilityStorageData.h"
#include "model/factory/FactoryMgr.h"
#include "world/FigureStacks.h"

using engine::Ref;
using engine::Transform;
using TimedLift = Tallow::TimeState<LiftPlatState, LiftPlatTrigger>;
using TimedPut = Tallow::TimeState<PutGetState, LiftPlatTrigger>;

namespace {

// Keeps the order of the scene's children, which the rack and load code relies on when it uses an
// index as a height in the pile. A null parent gives an empty list.
std::vector<Ref<Transform>> ChildrenOf(Transform* t, const char* nameContains = nullptr) {
    std::vector<Ref<Transform>> out;
    if (!t) return out;
    for (Transform* c : t->children())
        if (!nameContains || c->gameObject().name().find(nameContains) != std::string::npos)
            out.emplace_back(c);
    return out;
}

void SetShown(Transform* t, bool on) {
    // Compares the object's own flag, not its visibility in the scene, so a hidden parent does not
    // cause needless SetActive calls.
    if (t && t->gameObject().activeSelf() != on) t->gameObject().SetActive(on);
}

}  // namespace

// The list's address is the key used in Init. Without this the registry would keep pointers into a
// destroyed view.
LiftPlatformView::~LiftPlatformView() { FigureStacks::Remove(&transItems); }

void LiftPlatformView::Init() {
    transStorage = transform().Find("Model/Storage");
    transLift = transform().Find("Model/Space_lift");
    transQuantity = transform().Find("Quantity");
    engine::Transform* title = transform().Find("Quantity/Canvas/title");
    txtContent = title ? title->gameObject().GetComponent<engine::ui::Text>() : nullptr;
    transLiftStorage = transform().Find("Model/Space_lift/Storage");
    transLostContact = transform().Find("LostContact");
    transLiftItems = ChildrenOf(transLiftStorage.Get());
    transItems = ChildrenOf(transStorage.Get());
    transSparks = ChildrenOf(transLift.Get(), "Sparks");
    transFire = ChildrenOf(transLift.Get(), "Flame");
    // Counts the figures on the platform, which may differ from the facility's maxNum, the number
    // of units a trip delivers.
    liftMaxNum = static_cast<int>(transLiftItems.size());
    // The rack, not the lift's own load: that one spends most of its time below the floor.
    FigureStacks::Add(&transItems, {&transItems, &figureMaterial});
    if (!transLift || !transStorage)
        engine::Log::Error("LiftPlatformView: " + gameObject().name() +
                           " lacks Model/Space_lift or Model/Storage");
    SetHeight(downHigh);
    Assembly();
}

float LiftPlatformView::LiftHeight() const { return transLift ? transLift->localPosition().y : 0.0f; }

void LiftPlatformView::SetHeight(float y) {
    if (!transLift) return;
    engine::Vec3 p = transLift->localPosition();
    p.y = y;
    transLift->SetLocalPosition(p);
}

void LiftPlatformView::PlayAll(std::vector<Ref<Transform>>& list, bool play) {
    for (auto& t : list) {
        if (!t) continue;
        for (auto* ps : t->gameObject().GetComponentsInChildren<engine::ParticleSystem>(true))
            play ? ps->Play() : ps->Stop();
    }
}

void LiftPlatformView::Climb(float t, float b) {
    const float P = productTime;
    const float half = P * 0.5f;
    if (t < half) {
        // The first half of the time goes from b to midHigh. With productTime 10, half is 5, so t
        // = 2.5 is halfway to midHigh.
        SetHeight(b + t * (midHigh - b) / half);
        return;
    }
    // Done once per climb; upEnter clears the flag for the next one.
    if (!firstHalfDone_) {
        firstHalfDone_ = true;
        // Two of the engines cut out for the slow final approach.
        for (size_t i : {size_t(0), size_t(3)}) {
            if (i < transFire.size() && transFire[i])
                for (auto* ps :
                     transFire[i]->gameObject().GetComponentsInChildren<engine::ParticleSystem>(true))
                    ps->Stop();
        }
    }
    // The second half goes from midHigh to upHigh: with productTime 10 and t = 7.5, k = 1 - 2.5 /
    // 5 = 0.5. The clamp holds the lift at the top when the last frame overshoots, and a zero
    // productTime puts it there directly.
    float k = half > 0.0f ? std::clamp(1.0f - (P - t) / half, 0.0f, 1.0f) : 1.0f;
    SetHeight(midHigh + (upHigh - midHigh) * k);
}

void LiftPlatformView::Assembly() {
    fsm = std::make_unique<Fsm>();
    fsm->SetName("LiftPlatformView");
    // The machine is built once but productTime changes with the data, so the length is passed as
    // a function and not as a number.
    auto duration = [this] { return productTime; };
    // The time of a timed state including this step.
    auto elapsed = [](engine::fsm::State<LiftPlatState, LiftPlatTrigger>& s) {
        // The cast holds for the timed states alone, so this helper must not be used from Wait,
        // Idle or WaitDown.
        return static_cast<TimedLift&>(s).nowTime + engine::FrameTime::Delta();
    };

    fsm->AddState(LiftPlatState::Wait, [this](auto&) {
        SetHeight(downHigh);
        RefreshLiftView(liftMaxNum);
    });
    // Differs from Wait in its height, downStart instead of downHigh. SetData picks it while the
    // tutorial is in a feature, and IdleUp then climbs from that same height to avoid a jump.
    fsm->AddState(LiftPlatState::Idle, [this](auto&) {
        SetHeight(downStart);
        RefreshLiftView(liftMaxNum);
    });
    auto upEnter = [this](auto&) {
        firstHalfDone_ = false;
        PlayAll(transFire, true);
        PlayAll(transSparks, true);
    };
    auto upExit = [this](auto&) {
        PlayAll(transFire, false);
        PlayAll(transSparks, false);
    };
    fsm->AddState(LiftPlatState::Up,
                  std::make_unique<TimedLift>(
                      duration, upEnter, [this, elapsed](auto& s) { Climb(elapsed(s), downHigh); }, upExit));
    fsm->AddState(LiftPlatState::IdleUp,
                  std::make_unique<TimedLift>(
                      duration, upEnter, [this, elapsed](auto& s) { Climb(elapsed(s), downStart); }, upExit));

    auto put = std::make_unique<PutFsm>(true);
    put->SetName("LiftPlatformView.DownLoad");
    // Each unloading starts from maxNum, whatever the rack still holds.
    put->SetBeforeEnter([this](auto&) { putCount = liftFacilityData ? liftFacilityData->maxNum : 0; });
    put->SetAfterExit([this](auto&) {
        TutorialMgr::Instance().CheckFeatureNext(BaseTutorialState::FollowUp);
        // On the normal way out flights is already empty, as the step to Exit demands it, and this
        // call then does nothing.
        CompleteFlights();
    });
    // Waiting comes first, so one interval passes before each unit leaves, the first included.
    put->AddState(PutGetState::Wait, std::make_unique<TimedPut>([] { return interval; }));
    put->AddState(PutGetState::Work, [this](auto&) {
        // FlyOne reads putCount as the units still aboard, so the decrement has to follow it.
        FlyOne();
        --putCount;
    });
    put->AddState(PutGetState::Exit);
    put->SetStartState(PutGetState::Wait);
    // With maxNum 3 the machine goes through Wait and Work three times, putCount falls to 0, and
    // Wait then holds until the last flight lands. Leaving earlier would let the lift go on to
    // WaitDown with units still in the air.
    put->AddTransition(PutGetState::Wait, PutGetState::Exit,
                       [this] { return flights.empty() && putCount <= 0; });
    put->AddTransition(PutGetState::Wait, PutGetState::Work, [this] { return putCount > 0; });
    put->AddTransition(PutGetState::Work, PutGetState::Wait);
    put->AddExitTransition(PutGetState::Exit);
    fsm->AddState(LiftPlatState::DownLoad, std::move(put));

    fsm->AddState(LiftPlatState::WaitDown, [this](auto&) {
        SetHeight(upHigh);
        RefreshLiftView(0);
    });
    fsm->AddState(LiftPlatState::Down,
                  std::make_unique<TimedLift>(
                      duration,
                      [this](auto&) {
                          PlayAll(transSparks, true);
                          SetHeight(upHigh);
                          RefreshLiftView(0);
                      },
                      [this, elapsed](auto& s) {
                          // Sinking runs at an even pace: with productTime 10 and 4 elapsed, k is
                          // 0.4 and the lift is 40% of the way down. A zero productTime puts it at
                          // the bottom at once.
                          float k =
                              productTime > 0.0f ? std::clamp(elapsed(s) / productTime, 0.0f, 1.0f) : 1.0f;
                          SetHeight(upHigh + (downHigh - upHigh) * k);
                      },
                      [this](auto&) { PlayAll(transSparks, false); }));

    // Without a facility both functions return 0, so 0 < 0 fails and the lift does not climb.
    auto storage = [this] { return liftFacilityData ? liftFacilityData->Storage() : 0; };
    auto capacity = [this] { return liftFacilityData ? liftFacilityData->maxNum : 0; };
    // A climb starts as soon as the rack holds less than one load, and still brings a full one: 3
    // stored with a capacity of 5 ends at 8 if nothing is taken meanwhile. The store can therefore
    // exceed maxNum.
    fsm->AddTransition(LiftPlatState::Wait, LiftPlatState::Up, [=] { return storage() < capacity(); });
    fsm->AddTransition(LiftPlatState::Idle, LiftPlatState::IdleUp, [=] { return storage() < capacity(); });
    // These steps have no condition of their own; the timed state's duration decides when they
    // happen.
    fsm->AddTransition(LiftPlatState::Up, LiftPlatState::DownLoad);
    fsm->AddTransition(LiftPlatState::IdleUp, LiftPlatState::DownLoad);
    fsm->AddTransition(LiftPlatState::DownLoad, LiftPlatState::WaitDown);
    // The lift stays up until the last unit has been taken from the rack.
    fsm->AddTransition(LiftPlatState::WaitDown, LiftPlatState::Down, [=] { return storage() <= 0; });
    fsm->AddTransition(LiftPlatState::Down, LiftPlatState::Wait);
}

void LiftPlatformView::SetData(FacilityData* data) {
    liftFacilityData = dynamic_cast<FacilityStorageData*>(data);
    figureMaterial = liftFacilityData ? liftFacilityData->EnumCurrencyType : EnumCurrencyType::None;
    if (!liftFacilityData)
        engine::Log::Error("LiftPlatformView: " + gameObject().name() +
                           " is given a facility without a store");
    // Must come before the next line, which uses facilityViewItem.
    MakeItem(data);
    facilityViewItem->SwitchOffBounce();
    // A build that was merely waiting to be finished is completed before the refreshes below, so
    // they read the final state and level.
    if (data && data->buildItemData->State() == BuildingState::WaitBuildOver) data->BuildComplete();
    // Sets productTime before the machine starts, since its timed states depend on it.
    RefreshData();
    RefreshView();
    if (!fsm) Assembly();
    LiftPlatState start = LiftPlatState::Wait;
    if (TutorialMgr::Instance().IsInFeature())
        start = LiftPlatState::Idle;
    else if (data && data->Level() != 0)
        start = LiftPlatState::WaitDown;
    // A built point starts at the top: a stocked rack is emptied before the lift sinks, an empty one lets
    // it sink at once for its down time before the next climb. A point not built yet waits at the
    // bottom, loaded, for its first level (its machine does not step until then).
    fsm->SetStartState(start);
    // Starts the machine afresh in the chosen state, also when this view has served another world
    // before.
    fsm->Init();
}

void LiftPlatformView::ClearData() {
    FacilityView::ClearData();
    figureMaterial = EnumCurrencyType::None;
    // Units in the air are landed while liftFacilityData still points at the old facility, so they
    // count for the world being left. The machine is reset after that.
    CompleteFlights();
    if (fsm) fsm->Reset();
}

void LiftPlatformView::RefreshData() {
    if (facilityData) productTime = facilityData->CreateTime;
}

void LiftPlatformView::RefreshView() {
    // Slots below the stored count are shown. With 25 units and 20 slots the whole rack is
    // visible, and the text still gives 25.
    int stored = liftFacilityData ? liftFacilityData->Storage() : 0;
    for (size_t i = 0; i < transItems.size(); ++i)
        SetShown(transItems[i].Get(), static_cast<int>(i) < stored);
    BuildingState state = facilityData ? facilityData->buildItemData->State() : BuildingState::Lock;
    bool counter = false;
    if (state == BuildingState::Lock) {
        SetShown(transLostContact.Get(), true);
    } else {
        SetShown(transLostContact.Get(), false);
        // A non-zero level keeps the counter visible in unlocked states other than BuildOver, such
        // as during an upgrade.
        counter = state == BuildingState::BuildOver || (facilityData && facilityData->Level() != 0);
    }
    SetShown(transQuantity.Get(), counter);
    if (counter && txtContent) txtContent->SetText(std::to_string(stored));
    FacilityView::RefreshView();
}

void LiftPlatformView::RefreshLiftView(int count) {
    for (size_t i = 0; i < transLiftItems.size(); ++i)
        SetShown(transLiftItems[i].Get(), static_cast<int>(i) < count);
}

Transform* LiftPlatformView::GetLiftTran(int num) {
    // With no figures on the platform, units start from their parent object, or from the platform
    // itself if that is absent too.
    if (liftMaxNum <= 0) return transLiftStorage ? transLiftStorage.Get() : transLift.Get();
    // When a load is larger than the number of figures, the surplus units leave from the top one:
    // number 7 with 6 figures uses index 5.
    return transLiftItems[std::clamp(num, 0, liftMaxNum - 1)].Get();
}

Transform* LiftPlatformView::GetLastStorageTrans(int offset) {
    int stored = liftFacilityData ? liftFacilityData->Storage() : 0;
    // With offset 0 this is the index of the first free slot. Units in flight are not counted, as
    // the store grows on landing.
    int k = stored + offset;
    int n = static_cast<int>(transItems.size());
    if (n == 0 || k < 0) return nullptr;
    if (k < n) return transItems[k].Get();
    // A full rack reuses its top slots in turn.
    int slot = std::clamp(n - 5 + (k % GROUP_COUNT), 0, n - 1);
    // The turn starts five slots below the top: with 20 slots at index 15. On a rack with fewer
    // than five the start would be negative, and the clamp raises it to 0.
    return transItems[slot].Get();
}

void LiftPlatformView::AddBaseMat() {
    if (!liftFacilityData) return;
    // Adds one full load straight to the store, without a trip or flights, on top of what is
    // there.
    liftFacilityData->SetStorage(liftFacilityData->Storage() + liftFacilityData->maxNum);
    RefreshView();
}

void LiftPlatformView::FlyOne() {
    // Takes the topmost unit still aboard. With putCount 5 it leaves from index 4, and the refresh
    // below then shows indexes 0 to 3.
    Transform* from = GetLiftTran(putCount - 1);
    Transform* to = GetLastStorageTrans(0);
    RefreshLiftView(putCount - 1);
    int f = FactoryMgr::Instance().CurFactoryID();
    EnumCurrencyType mat = liftFacilityData ? liftFacilityData->EnumCurrencyType : EnumCurrencyType::None;
    if (!from || !to) {
        // Nothing to fly between: the unit reaches the rack at once.
        if (liftFacilityData) liftFacilityData->SetStorage(liftFacilityData->Storage() + 1);
        RefreshView();
        return;
    }
    // The flight can outlast this view, so the callback holds a checked reference and does nothing
    // once the view is gone.
    Ref<LiftPlatformView> self(this);
    engine::Sequence seq = FlyItemMgr::Instance().FlyThing(
        from, to, 0.2f, engine::Format("{0}_w{1}", EnumName(mat), f), engine::Format("World_{0}/Mat", f),
        [self](engine::Sequence s) {
            if (self) self->Landed(s);
        },
        1.2f);
    // A flight that is already over must not be listed: Landed would not run again to remove it,
    // and the unloading would wait for it forever.
    if (seq.IsActive()) flights.push_back(seq);
}

void LiftPlatformView::Landed(const engine::Sequence& seq) {
    // The store grows on arrival, so workers cannot take a unit that is still in the air.
    if (liftFacilityData) liftFacilityData->SetStorage(liftFacilityData->Storage() + 1);
    RefreshView();
    std::erase(flights, seq);
}

void LiftPlatformView::CompleteFlights() {
    // Every item that left the platform reaches the rack.
    std::vector<engine::Sequence> pending;
    // Completing a flight calls Landed, which erases from flights. Looping over a separate list
    // keeps that from disturbing the loop.
    pending.swap(flights);
    for (auto& s : pending) s.Complete();
    flights.clear();
}

void LiftPlatformView::ViewUpdate() {
    // At level 0 nothing is stepped, so an unbuilt lift keeps the pose it was given by its
    // starting state.
    if (!facilityData || facilityData->Level() <= 0 || !liftFacilityData) return;
    // Reservations that have not changed for a long time belong to workers that never came.
    if (liftFacilityData->taskNum > 0) {
        // Any change in the number of reservations restarts the wait, so the limit measures time
        // without movement.
        if (liftFacilityData->taskNum != taskNumNow) {
            taskNumNow = liftFacilityData->taskNum;
            checkTime = 0.0f;
        }
        checkTime += engine::FrameTime::Delta();
        if (checkTime >= checkTimeMax) {
            // Dropping the count to 0 makes the reserved units available again.
            liftFacilityData->taskNum = 0;
            checkTime = 0.0f;
        }
    } else {
        checkTime = 0.0f;
    }
    // Stepped after the reservation check, and skipped once the machine has been reset.
    if (fsm && fsm->IsRunning()) fsm->OnLogic();
}
