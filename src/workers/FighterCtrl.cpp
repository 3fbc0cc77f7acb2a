/*
 * Brings a package of three materials to the lifts by ship, as a state machine: camera move,
 * flight in, drops, turn and flight out. Show starts a run or, when one is under way, adds the
 * package to the queue that Update starts from once the ship is idle. During the drops each unit
 * moves from the count aboard, to the list of flights, to the store, and must be counted in just
 * one of them. LandAllNow keeps that account when the app pauses or quits, crediting what is still
 * owed at once.
 */
#include "workers/FighterCtrl.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/platform/AppEvents.h"
#include "flight/FlyItemMgr.h"
#include "framework/camera/CameraCtrl.h"
#include "framework/camera/CameraViewMgr.h"
#include "framework/proxy/PointMgr.h"
#include "framework/states/PackageState.h"
#include "framework/states/TimeState.h"
#include "framework/util/ObjectPool.h"
#include "model/facility/FacilityInfo.h"
#include "model/facility/FacilityStorageData.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"
#include "model/refdata/RefFacilityData.h"
#include "world/FacilityViewCtrl.h"
#include "world/FactoryView.h"
#include "world/FactoryViewMgr.h"

using engine::Log;
using engine::Vec3;

namespace {

using Pkg = Tallow::PackageState<FighterState, FighterTrigger>;
using TimedPut = Tallow::TimeState<PutGetState, FighterTrigger>;

// Index i means the same material here, in kMaterials, in drops, in queued and in the local
// amounts arrays, so a change of order has to be made in all of them.
constexpr FacilityType kPoints[3] = {FacilityType::AlloyPoint, FacilityType::ChipPoint,
                                     FacilityType::EnergyBarPoint};
constexpr EnumCurrencyType kMaterials[3] = {EnumCurrencyType::Alloy, EnumCurrencyType::Chip,
                                            EnumCurrencyType::EnergyBar};

// A step that runs one tween and may be left on the tick after it has ended (finished or killed, or
// never started because something it needs is missing).
class TweenStep : public Pkg {
public:
    using Start = std::function<engine::Tween()>;
    explicit TweenStep(Start start) : Pkg({}, {}, {}, {}, true), start_(std::move(start)) {}

    void OnEnter() override {
        Pkg::OnEnter();
        tw_ = start_ ? start_() : engine::Tween();
    }
    void OnLogic() override {
        Pkg::OnLogic();
        // An empty tween counts as ended, so a step whose point or ship is missing is passed on
        // its first tick instead of holding up the run.
        if (!tw_.IsActive() && fsm) fsm->StateCanExit();
    }
    void OnExit() override {
        Pkg::OnExit();
        // Matters when the step is cut short, as by a reset: a tween left running would go on
        // moving the ship or camera after the machine has left the step.
        if (tw_.IsActive()) tw_.Kill();
        tw_ = engine::Tween();
    }

private:
    Start start_;
    engine::Tween tw_;
};

// Whole units of a package amount: the integer part; bad or negative amounts bring nothing.
int WholeUnits(float amount) {
    if (!std::isfinite(amount) || amount <= 0.0f) return 0;
    // So 2.9 gives 2. The limit of one million is applied before the cast, since converting a
    // float too large for int is undefined.
    return static_cast<int>(std::min<double>(std::floor(amount), 1'000'000.0));
}

// Keeps the fraction, unlike WholeUnits, but turns NaN, infinite and negative amounts into 0, so
// that the sum of the rewards can serve as a divisor.
float CleanAmount(float amount) { return std::isfinite(amount) && amount > 0.0f ? amount : 0.0f; }

}  // namespace

FighterCtrl::FighterCtrl(FactoryView* factoryView) : factoryView(factoryView) {
    engine::GameObject* go = ObjectPool::Instance().Get(std::string("Worker"), "Fighter", false);
    if (go) {
        transFighter = &go->transform();
        InitEular = go->transform().eulerAngles();
        if (engine::Transform* satellite = go->transform().Find("Satellite"))
            for (engine::Transform* part : satellite->children()) transModels.emplace_back(part);
        else
            Log::Error("FighterCtrl: the ship has no Satellite; its units drop from the hull");
        go->SetActive(false);
    } else {
        // The package is still delivered: every unit reaches its rack at once.
        Log::Error("FighterCtrl: no ship figure Worker/Fighter; packages land without a ship");
    }
    for (int i = 0; i < 3; ++i) drops[i].type = kPoints[i];
    // Assembly creates the machine and its states; SetTransition then links them, so the order is
    // fixed. The machine does not run until SetData calls Init.
    Assembly();
    SetTransition();
    quitListener_ = engine::AppEvents::OnQuit([this] { LandAllNow(); });
    pauseListener_ = engine::AppEvents::OnPause([this](bool paused) {
        if (paused) LandAllNow();
    });
}

FighterCtrl::~FighterCtrl() {
    engine::AppEvents::Remove(quitListener_);
    engine::AppEvents::Remove(pauseListener_);
    // Only when the whole game goes: nothing is credited any more, the figures just go back.
    twCamera.Kill();
    twFighter.Kill();
    // Emptying the flight lists before the machine goes means that a drop step torn down with it
    // finds nothing left to complete and credit.
    KillDrops();
    if (fsm) fsm.reset();
}

// Creates the controller on first use and stores it in the view, which then shares its ownership.
// It is stored before SetData runs, so a nested call would find this one instead of making a
// second.
FighterCtrl& FighterCtrl::Of(FactoryView& view) {
    if (!view.m_FighterCtrl) {
        auto made = std::make_shared<FighterCtrl>(&view);
        view.m_FighterCtrl = made;
        made->SetData();
    }
    return *static_cast<FighterCtrl*>(view.m_FighterCtrl.get());
}

void FighterCtrl::Deliver(float alloy, float chip, float energy) {
    // With a world on show the ship brings the package. Without one, the whole units go straight
    // to the current world's stores, and a material that has no store is skipped.
    if (FactoryView* view = FactoryViewMgr::Instance().currentFactoryView) {
        view->EnsureFighterCtrl();
        Of(*view).Show(alloy, chip, energy);
        return;
    }
    Log::Error("FighterCtrl: no world is shown; the package goes straight into the lifts");
    FactoryInfo* world = FactoryMgr::Instance().curFactoryInfo;
    FacilityInfo* facilities = world ? world->facilityInfo.get() : nullptr;
    const float amounts[3] = {alloy, chip, energy};
    for (int i = 0; i < 3; ++i)
        if (FacilityStorageData* s = facilities ? facilities->GetStorage(kMaterials[i]) : nullptr)
            s->AddStorage(WholeUnits(amounts[i]), false);
}

void FighterCtrl::SetData() {
    // Set before Init, so the points can be looked up from the first state on. With no view it
    // stays null, and PointPos then reports each point as not found.
    pointMgr = factoryView ? factoryView->pointMgr.get() : nullptr;
    fsm->Init();
}

void FighterCtrl::Update() {
    if (!fsm || !fsm->IsRunning()) return;
    // A package collected during the last run: the ship comes again with it.
    if (State() == FighterState::None && (queued[0] > 0 || queued[1] > 0 || queued[2] > 0)) {
        rewardAlloy = static_cast<float>(queued[0]);
        rewardChip = static_cast<float>(queued[1]);
        rewardEnergy = static_cast<float>(queued[2]);
        // The queue is emptied as its amounts move into the rewards, before the run starts;
        // otherwise the same package would be delivered again after it.
        queued = {0, 0, 0};
        fsm->Trigger(FighterTrigger::Work);
    }
    fsm->OnLogic();
}

void FighterCtrl::ClearData() {
    // Leaving the drop step lands the units in the air. The ones still aboard go with the world being
    // left: it is finished, its stores no longer matter.
    if (fsm) fsm->Reset();
    twCamera.Kill();
    twFighter.Kill();
    twCamera = engine::Tween();
    twFighter = engine::Tween();
    queued = {0, 0, 0};
    ShowShip(false);
    // Started again so that State can leave None on the next Show; a machine that is not running
    // would take no trigger, and Update would return early.
    if (fsm) fsm->Init();
}

void FighterCtrl::Show(float alloy, float chip, float energy) {
    alloy = CleanAmount(alloy);
    chip = CleanAmount(chip);
    energy = CleanAmount(energy);
    // Fractions are dropped for each queued package on its own, so two packages of 1.5 alloy queue
    // 2 units and not 3.
    if (State() != FighterState::None) {
        // The ship is busy: this package is not lost, it comes with the next run.
        queued[0] += WholeUnits(alloy);
        queued[1] += WholeUnits(chip);
        queued[2] += WholeUnits(energy);
        Log::Info("FighterCtrl: a package arrived during a run; the ship brings it next");
        return;
    }
    rewardAlloy = alloy;
    rewardChip = chip;
    rewardEnergy = energy;
    if (fsm) fsm->Trigger(FighterTrigger::Work);
}

// Shows the share of the ship's parts that matches the cargo left. With 10 parts, 0.25 gives 2.5,
// rounded up to 3, so a part stays visible while a small share remains; 0 hides them all.
void FighterCtrl::RefreshView(float progress) {
    const int count = static_cast<int>(transModels.size());
    if (!std::isfinite(progress)) progress = 0.0f;
    progress = std::clamp(progress, 0.0f, 1.0f);
    // A hair below the product, so that a share like 3/10 of 10 parts is 3 and not 4.
    int n = std::clamp(static_cast<int>(std::ceil(static_cast<double>(count) * progress - 1e-4)), 0, count);
    for (int i = 0; i < count; ++i)
        if (engine::Transform* t = transModels[i].Get(); t && t->gameObject().activeSelf() != (i < n))
            t->gameObject().SetActive(i < n);
    if (count == 0)
        curModel = transFighter;
    else
        curModel = transModels[n == count ? count - 1 : n];
}

// A missing or stopped machine reads as None, so callers need no check of their own before they
// compare states.
FighterState FighterCtrl::State() const {
    return fsm && fsm->IsRunning() ? fsm->ActiveStateId() : FighterState::None;
}

int FighterCtrl::InFlight() const {
    int n = 0;
    for (const DropPoint& d : drops) n += static_cast<int>(d.flights.size());
    return n;
}

void FighterCtrl::ShowShip(bool on) {
    if (engine::Transform* t = transFighter.Get(); t && t->gameObject().activeSelf() != on)
        t->gameObject().SetActive(on);
}

Vec3 FighterCtrl::PointPos(const char* name, bool& found) {
    Tallow::PointProxy* p = pointMgr ? pointMgr->GetPointProxy(name) : nullptr;
    // The flag is needed because a missing point returns the origin, which could also be the place
    // of a real one.
    found = p != nullptr;
    return p ? p->Position() : Vec3(0.0f);
}

// Flies the ship from wherever it is to a named point. If the ship or the point is missing it
// returns an empty tween, and `done` is never called.
engine::Tween FighterCtrl::MoveTo(const char* point, engine::Ease ease, std::function<void()> done) {
    engine::Transform* ship = transFighter.Get();
    bool found = false;
    const Vec3 end = PointPos(point, found);
    if (!ship || !found) return engine::Tween();
    const float speed = moveSpeed > 0.0f ? moveSpeed : 1.0f;
    // The time follows from the distance, so the legs share one average speed: 30 units at a speed
    // of 10 take 3 seconds. A speed of zero or below falls back to 1, which avoids dividing by
    // zero.
    const float time = glm::length(end - ship->position()) / speed;
    // The tween's functions hold this reference instead of the raw pointer, so they can tell when
    // the ship has been destroyed.
    engine::Ref<engine::Transform> t = transFighter;
    engine::Tween tw = engine::Tween::To<Vec3>([t] { return t ? t->position() : Vec3(0.0f); },
                                               [t](const Vec3& p) {
                                                   if (t) t->SetPosition(p);
                                               },
                                               end, time)
                           .SetEase(ease)
                           .SetLink(ship->LifeToken());
    if (done) tw.OnComplete(std::move(done));
    return tw;
}

void FighterCtrl::Assembly() {
    fsm = std::make_unique<Fsm>();
    fsm->SetName("FighterCtrl");
    fsm->AddState(FighterState::None, [this](auto&) { ShowShip(false); });

    fsm->AddState(FighterState::CameraMove, std::make_unique<TweenStep>([this] {
                      bool found = false;
                      const Vec3 look = PointPos("FighterCamera", found);
                      CameraViewMgr& cam = CameraViewMgr::Instance();
                      // Without the point or a camera the step gets an empty tween, and the
                      // delivery goes on without the camera move.
                      twCamera = found && cam.cameraCtrl ? cam.cameraCtrl->MoveCameraLook(look, 1.0f)
                                                         : engine::Tween();
                      return twCamera;
                  }));

    fsm->AddState(FighterState::StartMove, std::make_unique<TweenStep>([this] {
                      if (engine::Transform* ship = transFighter.Get()) {
                          bool found = false;
                          const Vec3 start = PointPos("FighterStart", found);
                          // The last run left the ship turned towards its exit, so its first
                          // angles are restored before it flies in again.
                          ship->SetEulerAngles(InitEular);
                          if (found) ship->SetPosition(start);
                      }
                      // Parts and position are set while the ship is still hidden, so it does not
                      // appear for a moment in the state of the last run.
                      RefreshView(1.0f);
                      ShowShip(true);
                      // In fast, slowing to a hover over the lifts.
                      twFighter = MoveTo("FighterMid", engine::Ease::OutQuad, {});
                      return twFighter;
                  }));

    auto put = std::make_unique<PutFsm>(true);
    put->SetName("FighterCtrl.PutReward");
    // The counts and stores are prepared before the inner machine starts, since its first
    // conditions already read them. On the way out, however the step ends, units in the air are
    // completed so that none is lost.
    put->SetBeforeEnter([this](auto&) { BeginDrops(); });
    put->SetBeforeExit([this](auto&) { CompleteDrops(); });
    // Passed as a function, so the interval is not fixed at the moment the machine is built.
    put->AddState(PutGetState::Wait, std::make_unique<TimedPut>([] { return dropInterval; }));
    put->AddState(PutGetState::Work, [this](auto&) {
        int left = 0;
        for (DropPoint& d : drops) {
            // Each pass drops at most one unit of each material. With 3 alloy and 1 chip, the
            // first pass leaves 2 of 4 units, so half the parts stay visible; two more passes drop
            // the rest.
            if (d.left > 0) DropOne(d);
            left += d.left;
        }
        const float total = rewardAlloy + rewardChip + rewardEnergy;
        RefreshView(total > 0.0f ? static_cast<float>(left) / total : 0.0f);
    });
    put->AddState(PutGetState::Exit);
    put->SetStartState(PutGetState::Wait);
    auto anyLeft = [this] {
        for (const DropPoint& d : drops)
            if (d.left > 0) return true;
        return false;
    };
    // Leaving needs both an empty hold and no unit in the air, so the ship hovers until the last
    // one has landed. The way to Work needs units aboard, so the two conditions cannot hold
    // together.
    put->AddTransition(PutGetState::Wait, PutGetState::Exit,
                       [this, anyLeft] { return InFlight() == 0 && !anyLeft(); });
    put->AddTransition(PutGetState::Work, PutGetState::Wait);
    put->AddTransition(PutGetState::Wait, PutGetState::Work, anyLeft);
    put->AddExitTransition(PutGetState::Exit);
    fsm->AddState(FighterState::PutReward, std::move(put));

    fsm->AddState(FighterState::TurnMove, std::make_unique<TweenStep>([this] {
                      RefreshView(0.0f);
                      twFighter = MoveTo("FighterTurn", engine::Ease::InOutQuad, {});
                      return twFighter;
                  }));

    fsm->AddState(FighterState::Turn, std::make_unique<TweenStep>([this] {
                      RefreshView(0.0f);
                      engine::Transform* ship = transFighter.Get();
                      bool found = false;
                      const Vec3 end = PointPos("FighterEnd", found);
                      // The member is overwritten as well, so that it does not keep the handle of
                      // the preceding leg.
                      if (!ship || !found) return twFighter = engine::Tween();
                      const engine::Quat from = ship->rotation();
                      // LookAt is used only to work out the target rotation; the old one is put
                      // back at once, and the tween then turns the ship from it to the target.
                      ship->LookAt(end);
                      const engine::Quat to = ship->rotation();
                      ship->SetRotation(from);
                      engine::Ref<engine::Transform> t = transFighter;
                      twFighter = engine::Tween::To<engine::Quat>(
                                      [t] { return t ? t->rotation() : engine::Quat(1, 0, 0, 0); },
                                      [t](const engine::Quat& q) {
                                          if (t) t->SetRotation(q);
                                      },
                                      to, lookTime)
                                      .SetEase(engine::Ease::InOutQuad)
                                      .SetLink(ship->LifeToken());
                      return twFighter;
                  }));

    fsm->AddState(FighterState::EndMove, std::make_unique<TweenStep>([this] {
                      RefreshView(0.0f);
                      // Away, gathering speed.
                      twFighter = MoveTo("FighterEnd", engine::Ease::InQuad, {});
                      return twFighter;
                  }));
    fsm->SetStartState(FighterState::None);
}

void FighterCtrl::SetTransition() {
    // Only this link waits for a trigger. The others carry no condition, so what holds the machine
    // in a moving step is its tween, and in PutReward the inner machine's exit.
    fsm->AddTriggerTransition(FighterTrigger::Work, FighterState::None, FighterState::CameraMove);
    fsm->AddTransition(FighterState::CameraMove, FighterState::StartMove);
    fsm->AddTransition(FighterState::StartMove, FighterState::PutReward);
    fsm->AddTransition(FighterState::PutReward, FighterState::TurnMove);
    fsm->AddTransition(FighterState::TurnMove, FighterState::Turn);
    fsm->AddTransition(FighterState::Turn, FighterState::EndMove);
    fsm->AddTransition(FighterState::EndMove, FighterState::None);
}

void FighterCtrl::BeginDrops() {
    const float amounts[3] = {rewardAlloy, rewardChip, rewardEnergy};
    FacilityViewCtrl* views = factoryView ? factoryView->facilityViewCtrl.get() : nullptr;
    FactoryInfo* world = factoryView ? factoryView->factoryInfo : nullptr;
    for (int i = 0; i < 3; ++i) {
        DropPoint& d = drops[i];
        // The lift view's own store comes first; the world's store for the material stands in when
        // there is no view or it has none.
        d.view = views ? dynamic_cast<LiftPlatformView*>(views->GetView(d.type)) : nullptr;
        d.storage = d.view ? d.view->liftFacilityData : nullptr;
        if (!d.storage && world && world->facilityInfo)
            d.storage = world->facilityInfo->GetStorage(kMaterials[i]);
        d.left = WholeUnits(amounts[i]);
        d.flights.clear();
        if (d.left > 0 && !d.storage) {
            Log::Error("FighterCtrl: this world has no store for " + EnumName(kMaterials[i]) + "; " +
                       std::to_string(d.left) + " units are not delivered");
            // Besides ending the step's wait for these units, the zero keeps DropOne from being
            // called without a store, which it reads without a check.
            d.left = 0;
        }
    }
}

void FighterCtrl::DropOne(DropPoint& d) {
    // Counted off before the flight starts, because the unit may land within this very call and
    // must not be counted as aboard as well.
    --d.left;
    LiftPlatformView* view = d.view.Get();
    engine::Transform* from = GetFlyPos();
    // The next free slot, counting the units still in the air to this rack.
    engine::Transform* to = view ? view->GetLastStorageTrans(static_cast<int>(d.flights.size())) : nullptr;
    // The position in the array comes from the address, so `d` has to be an element of drops and
    // not a copy. The callback keeps the index and looks the element up again on landing.
    const size_t index = static_cast<size_t>(&d - drops.data());
    if (!from || !to) {
        // Nothing to fly between: the unit reaches the rack at once.
        Landed(d, engine::Sequence());
        return;
    }
    const int f = FactoryMgr::Instance().CurFactoryID();
    const EnumCurrencyType mat = d.storage->EnumCurrencyType != EnumCurrencyType::None
                                     ? d.storage->EnumCurrencyType
                                     : kMaterials[index];
    // Expires with the controller, so a sequence that outlives it does not touch a destroyed
    // object.
    std::weak_ptr<int> alive = life_;
    engine::Sequence seq = FlyItemMgr::Instance().FlyThing(
        from, to, dropTime, engine::Format("{0}_w{1}", EnumName(mat), f), engine::Format("World_{0}/Mat", f),
        [this, alive, index](engine::Sequence s) {
            if (!alive.expired()) Landed(drops[index], s);
        },
        dropHigh);
    // A sequence that is not active is left out: nothing would remove it later, InFlight would
    // stay above zero and the ship would never leave.
    if (seq.IsActive()) d.flights.push_back(seq);
}

void FighterCtrl::Landed(DropPoint& d, const engine::Sequence& seq) {
    // Units that never flew come with an empty sequence and have no entry to remove. Taking the
    // entry out first keeps the count of flights right for whatever the refresh reads.
    if (seq.Valid()) std::erase(d.flights, seq);
    if (d.storage) d.storage->AddStorage(1, false);
    if (LiftPlatformView* view = d.view.Get()) view->RefreshView();
}

// Credits everything not yet delivered, once, and sends the machine back to idle. What is owed
// depends on the step: the whole reward before the drops, the units aboard during them, and only
// the queue afterwards, since by then the reward has landed.
void FighterCtrl::LandAllNow() {
    const FighterState state = State();
    if (state == FighterState::None && queued == std::array<int, 3>{0, 0, 0}) return;
    std::array<int, 3> owed = queued;
    if (state == FighterState::CameraMove || state == FighterState::StartMove) {
        owed[0] += WholeUnits(rewardAlloy);
        owed[1] += WholeUnits(rewardChip);
        owed[2] += WholeUnits(rewardEnergy);
    }
    if (state == FighterState::PutReward) {
        // With 5 alloy of which 2 have landed and 1 is in the air, completing credits that 1 and
        // the 2 still aboard become owed. The exchange sets the count to zero, so the reset below
        // finds nothing more to drop.
        CompleteDrops();
        for (int i = 0; i < 3; ++i) owed[i] += std::exchange(drops[i].left, 0);
    }
    FactoryInfo* world = factoryView ? factoryView->factoryInfo : nullptr;
    FacilityInfo* facilities = world ? world->facilityInfo.get() : nullptr;
    FacilityViewCtrl* views = factoryView ? factoryView->facilityViewCtrl.get() : nullptr;
    for (int i = 0; i < 3; ++i) {
        if (owed[i] <= 0) continue;
        // The drop step's store while it runs; else the shown world's.
        FacilityStorageData* s = state == FighterState::PutReward ? drops[i].storage : nullptr;
        if (!s && facilities) s = facilities->GetStorage(kMaterials[i]);
        if (s) s->AddStorage(owed[i], false);
        if (auto* view = views ? views->GetView(kPoints[i]) : nullptr) view->RefreshView();
    }
    // The amounts are cleared before the reset, so no step that runs during it can find a package
    // to deliver again.
    queued = {0, 0, 0};
    rewardAlloy = rewardChip = rewardEnergy = 0.0f;
    // Back to the start with nothing aboard: whatever the machine does on the way lands nothing twice.
    if (fsm) fsm->Reset();
    twCamera.Kill();
    twFighter.Kill();
    ShowShip(false);
    if (fsm) fsm->Init();
}

void FighterCtrl::CompleteDrops() {
    // Every unit that left the ship reaches its rack.
    for (DropPoint& d : drops) {
        std::vector<engine::Sequence> pending;
        // The list is swapped out first because completing a sequence calls Landed, which erases
        // from d.flights; looping over that same vector would break its iterators.
        pending.swap(d.flights);
        for (auto& s : pending) s.Complete();
        d.flights.clear();
    }
}

// The counterpart of CompleteDrops for teardown: the flights are stopped where they are and their
// units are not credited.
void FighterCtrl::KillDrops() {
    for (DropPoint& d : drops) {
        std::vector<engine::Sequence> pending;
        pending.swap(d.flights);
        for (auto& s : pending) s.Kill();
    }
}
