#include "workers/WorkerRewardViews.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/FrameTime.h"
#include "engine/core/Log.h"
#include "engine/nav/Navigation.h"
#include "framework/msg/Send.h"
#include "framework/proxy/ClickProxy.h"
#include "framework/states/PackageState.h"
#include "framework/states/TimeState.h"
#include "framework/states/TwLookState.h"
#include "framework/tools/TallowUtil.h"
#include "model/factory/FactoryMgr.h"
#include "workers/WorkerAnimStep.h"
#include "workers/WorkerBehaviour.h"
#include "workers/WorkerMgr.h"
#include "world/AdOffers.h"

using engine::Vec3;
using Trig = WorkerTrigger;
template <class S>
using Pkg = Tallow::PackageState<S, Trig>;
using worker_anim::Ani;

ADRewardState FigureOfferState(ADRewardType type) {
    return AdOffers::Get().OfferState(type).value_or(ADRewardState::Ready);
}

namespace {

// A walk that finds no path within this time: a figure on its way in or out flies straight instead, a
// wandering manager picks its next point.
constexpr float kNoPathGiveUp = 1.0f;
// World units per second. A frame of 0.05 s moves a figure 0.1 units; the workers' speed factor
// does not enter into it.
constexpr float kDirectSpeed = 2.0f;

void JetSmoke(WorkerView* w, bool on) {
    for (auto& ps : w->parSmoke) {
        if (!ps) continue;
        if (on)
            ps->Play();
        else
            ps->Stop();
    }
}

// The walk step of the figures: the path agent takes it to target(); the state may be left on arrival.
// Without a path (the figure starts out in space, or the grid is not there yet) it either flies the
// straight line (`direct`) or gives up, so that no figure hangs in the air for ever.
template <class S>
std::unique_ptr<Pkg<S>> Walk(WorkerView* w, std::function<Vec3()> target, std::string anim, bool direct) {
    // The enter and logic actions share one context through the pointer. `to` is read once on
    // entry, so a target that changes during the walk is not followed, and `waited` adds up the
    // time spent without a path since entry.
    struct Ctx {
        Vec3 to{0.0f};
        float waited = 0.0f;
        bool straight = false;
    };
    auto ctx = std::make_shared<Ctx>();
    // The animation name also decides about the jet smoke, so a walk with any other animation
    // leaves the smoke alone.
    const bool fly = anim == "Fly";
    auto st = std::make_unique<Pkg<S>>(
        [w, ctx, target, fly](auto&) {
            ctx->to = target();
            ctx->waited = 0.0f;
            ctx->straight = false;
            if (fly) JetSmoke(w, true);
            AstarProxy* a = w->astarProxy.get();
            if (!a || !a->AI || !w->transform) return;
            a->SetTrans(w->transform.Get());
            // With an empty grid no path is asked for here, and this walk does not ask again
            // later. The logic step then sees no path and gives up after kNoPathGiveUp.
            if (!engine::Navigation::Active().graph().empty()) a->SetDistance(ctx->to);
            a->Active(true);
        },
        [w, ctx, direct](auto& s) {
            AstarProxy* a = w->astarProxy.get();
            engine::Transform* t = w->transform.Get();
            if (!t) {
                if (s.fsm) s.fsm->StateCanExit();
                return;
            }
            // The straight flight moves in x and z and keeps the height. With a step of 0.1, a
            // figure 0.08 away is put exactly on the target instead of overshooting it; the 1e-4
            // test keeps the division below away from a near-zero length.
            if (ctx->straight) {
                Vec3 d = ctx->to - t->position();
                d.y = 0.0f;
                float len = std::sqrt(d.x * d.x + d.z * d.z);
                float step = kDirectSpeed * engine::FrameTime::Delta();
                if (len <= step || len < 1e-4f) {
                    t->SetPosition(Vec3(ctx->to.x, t->position().y, ctx->to.z));
                    // The agent was switched off for the straight flight, so it is handed the
                    // transform again at the place the figure has reached.
                    if (a) a->SetTrans(t);
                    if (s.fsm) s.fsm->StateCanExit();
                    return;
                }
                t->SetPosition(t->position() + d / len * step);
                // Yaw from the direction of flight: towards +z gives 0 degrees, towards +x gives
                // 90.
                t->SetRotation(engine::QuatFromEuler(Vec3(0, glm::degrees(std::atan2(d.x, d.z)), 0)));
                return;
            }
            if (a && a->AI && a->JudgeGoEnd()) {
                if (s.fsm) s.fsm->StateCanExit();
                return;
            }
            // Time counts against the limit only while there is neither a path nor a pending
            // request, so a long walk on a valid path is not cut short.
            if (a && a->AI && (a->PathPending() || a->AI->hasPath())) return;
            ctx->waited += engine::FrameTime::Delta();
            if (ctx->waited < kNoPathGiveUp) return;
            if (direct) {
                // The agent goes off before the straight flight starts, so that two movers do not
                // pull at the same transform.
                ctx->straight = true;
                if (a) a->Active(false);
            } else if (s.fsm) {
                s.fsm->StateCanExit();
            }
        },
        [w, fly](auto&) {
            // The smoke stops here only for a figure whose target ground value has reached 1;
            // otherwise it keeps playing after the state is left.
            if (fly && w->groundAniProxy && w->groundAniProxy->targetGroundValue >= 1.0f) JetSmoke(w, false);
            if (!w->astarProxy) return;
            w->astarProxy->ReSetDistance();
            w->astarProxy->Active(false);
        },
        typename Pkg<S>::Predicate{}, true);
    st->AddPackageState(Ani<S>(w, std::move(anim)));
    return st;
}

// Turns to face the viewer in 0.2 s.
template <class S>
std::unique_ptr<Tallow::TwLookState<S, Trig>> FaceViewer(WorkerView* w, std::string anim) {
    // The point to look at is the figure's own position plus a fixed direction, so it turns the
    // same way wherever it stands.
    auto st = std::make_unique<Tallow::TwLookState<S, Trig>>(
        w->transform.Get(), [w] { return w->transform->position() + w->cameraLookDir; }, 0.2f);
    st->AddPackageState(Ani<S>(w, std::move(anim)));
    return st;
}

// Reuses a click component that is already there and replaces its callback. The callback captures
// the figure, which is why both destructors clear it.
ClickProxy* AddClick(engine::GameObject* go, std::function<void()> onClick) {
    engine::Transform* col = go ? go->transform().Find("PeopleCol") : nullptr;
    if (!col) {
        if (go)
            engine::Log::Error("Reward figure \"" + go->name() + "\" has no PeopleCol; it cannot be tapped");
        return nullptr;
    }
    auto* proxy = col->gameObject().GetComponent<ClickProxy>();
    if (!proxy) proxy = col->gameObject().AddComponent<ClickProxy>();
    proxy->ClickEvent = std::move(onClick);
    return proxy;
}

// The child starts hidden and is shown by the waiting state. A null result is allowed, since
// SetShown skips it.
engine::GameObject* HiddenChild(engine::GameObject* go, const char* name) {
    engine::Transform* t = go ? go->transform().Find(name) : nullptr;
    if (!t) {
        if (go) engine::Log::Error("Reward figure \"" + go->name() + "\" has no " + name);
        return nullptr;
    }
    t->gameObject().SetActive(false);
    return &t->gameObject();
}

void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

// A press and the tap that ends it both reach the figure; one opening is enough.
bool FirstInFrame(int64_t& last) {
    int64_t now = engine::FrameTime::FrameCount();
    // With `last` at 120, a second call in frame 120 returns false and a call in frame 121 returns
    // true.
    if (last == now) return false;
    last = now;
    return true;
}

using AdFsm = engine::fsm::StateMachine<WorkerState, WorkerADState, WorkerTrigger>;

// On offer: the figure flies to *at, turns to the camera, then waits with its cue shown (the extra worker's
// speech bubble, the manager's glow).
std::unique_ptr<AdFsm> OfferMachine(WorkerView* w, const Vec3* at, engine::Ref<engine::GameObject>* cue) {
    // `at` and `cue` are addresses of the figure's own members and are read when the states run.
    // That matters for `cue`: Assembly builds this machine before the constructor has looked up
    // the child object. Idle has no way out here; the extra worker leaves it through the outer
    // machine, and the manager adds a Work state behind it.
    auto show = std::make_unique<AdFsm>(false);
    show->SetName(w->WorkerID + "/ADShow");
    show->AddState(WorkerADState::StartMove, Walk<WorkerADState>(
                                                 w, [at] { return *at; }, "Fly", true));
    show->AddState(WorkerADState::LookAt, FaceViewer<WorkerADState>(w, "Fly"));
    auto wait = std::make_unique<Pkg<WorkerADState>>([cue](auto&) { SetShown(*cue, true); },
                                                     typename Pkg<WorkerADState>::Action{},
                                                     [cue](auto&) { SetShown(*cue, false); });
    wait->AddPackageState(Ani<WorkerADState>(w, "Idle"));
    show->AddState(WorkerADState::Idle, std::move(wait));
    show->SetStartState(WorkerADState::StartMove);
    show->AddTransition(WorkerADState::StartMove, WorkerADState::LookAt);
    show->AddTransition(WorkerADState::LookAt, WorkerADState::Idle);
    return show;
}

// Leaving: the figure walks back to *home and stands there.
std::unique_ptr<AdFsm> LeaveMachine(WorkerView* w, const Vec3* home) {
    // Idle is the end of this machine. The figure stays active and in use there until ClearData
    // puts it away.
    auto hide = std::make_unique<AdFsm>(false);
    hide->SetName(w->WorkerID + "/ADHide");
    hide->AddState(WorkerADState::StartMove, Walk<WorkerADState>(
                                                 w, [home] { return *home; }, "Walk", true));
    auto gone = std::make_unique<Pkg<WorkerADState>>();
    gone->AddPackageState(Ani<WorkerADState>(w, "Idle"));
    hide->AddState(WorkerADState::Idle, std::move(gone));
    hide->SetStartState(WorkerADState::StartMove);
    hide->AddTransition(WorkerADState::StartMove, WorkerADState::Idle);
    return hide;
}

}  // namespace

// ---- the extra worker

WorkerRewardView::WorkerRewardView(engine::GameObject* go, const Vec3& startPosition, int id)
    : WorkerView(go, startPosition, id, OwnMachine{}) {
    // Built once, here, where the figure's own states can be added: a worker's machine and the offer.
    Assembly();
    SetTransition();
    clickProxy = AddClick(go, [this] { OnClickEvent(); });
    speakGO = HiddenChild(go, "speak");
    StartPos = adPos;
}

WorkerRewardView::~WorkerRewardView() {
    if (clickProxy) clickProxy->ClickEvent = nullptr;
}

void WorkerRewardView::Assembly() {
    WorkerView::Assembly();
    fsm->AddState(WorkerState::ADShow, OfferMachine(this, &adPos, &speakGO));

    fsm->AddState(WorkerState::ADHide, LeaveMachine(this, &startPos));
}

void WorkerRewardView::SetTransition() {
    fsm->SetStartState(WorkerState::ADShow);
    fsm->AddTransition(WorkerState::Portal, WorkerState::Idle);
    // Leaving comes before looking for work: an idle extra worker whose boost is over goes at once, a busy
    // one finishes its task first.
    fsm->AddTransition(WorkerState::Idle, WorkerState::ADHide, [this] { return useADHide; });
    fsm->AddTransition(WorkerState::ADShow, WorkerState::ADHide, [this] { return useADHide; });
    WorkerBehaviour::AddTaskTransitions(this);
}

namespace {

// A reward figure shows up at `at`, full size, its machine started (it flies to its waiting place).
void ShowFigure(WorkerView& v, const Vec3& at) {
    v.State = ItemState::InUse;
    v.curPortalView = nullptr;
    if (v.transform) {
        // The position is set before the machine starts, because the first state begins its flight
        // from wherever the transform is.
        v.transform->SetPosition(at);
        v.transform->SetLocalScale(Vec3(1.0f));
    }
    if (v.astarProxy && v.transform) v.astarProxy->SetTrans(v.transform.Get());
    if (v.fsm) v.fsm->Init();
    if (v.gameObject) v.gameObject->SetActive(true);
    v.RefreshSpeed();
    v.RefreshFly();
    if (v.peopleViewProxy) v.peopleViewProxy->SetTrigger("Fly");
}

// Deactivated, a reward figure waits at its home position for the next offer.
void PutFigureAway(WorkerView& v) {
    // The qualified name calls the base version directly. A virtual call would reach the override
    // that called this function and recurse without end.
    v.WorkerView::ClearData();
    if (v.transform) v.transform->SetPosition(v.StartPos);
    if (v.astarProxy && v.transform) v.astarProxy->SetTrans(v.transform.Get());
}

}  // namespace

void WorkerRewardView::SetData() {
    // Cleared before the machine starts; a flag left from the last boost would send the figure off
    // again.
    useADHide = false;
    ShowFigure(*this, startPos);
}

void WorkerRewardView::ClearData() {
    PutFigureAway(*this);
    useADHide = false;
    SetShown(speakGO, false);
}

void WorkerRewardView::Update() {
    // Ticked whether active or not: a deactivated figure stays as it is, hidden.
    if (State != ItemState::InUse) return;
    WorkerView::Update();
    WorkerState top = TopState();
    if (top != WorkerState::ADShow && top != WorkerState::ADHide && OfferState() != ADRewardState::InUse)
        useADHide = true;
    groundAniProxy->Update();
}

bool WorkerRewardView::IsInAD() const {
    return State == ItemState::InUse && fsm && fsm->IsRunning() && TopState() == WorkerState::ADShow;
}

void WorkerRewardView::Hire() {
    // The flag is lowered first, or the transition out of Idle would fire straight away. The offer
    // must read InUse by the next Update, which otherwise raises it again.
    useADHide = false;
    if (fsm && fsm->IsRunning()) fsm->RequestStateChange(WorkerState::Idle, true);
}

void WorkerRewardView::Recycle() { useADHide = true; }

void WorkerRewardView::OnClickEvent() {
    if (!IsInAD() || OfferState() != ADRewardState::Show) return;
    if (!FirstInFrame(lastClickFrame_)) return;
    AdOffers::Get().OpenOffer(rewardType);
}

// ---- the manager

ManagerRewardView::ManagerRewardView(engine::GameObject* go, const Vec3& startPosition, int id)
    : WorkerView(go, startPosition, id, OwnMachine{}) {
    // Built once, here: its own machine, without the worker's states.
    Assembly();
    SetTransition();
    ItemGO = go;
    Trans = transform;
    if (transform) transform->SetPosition(startPosition);
    clickProxy = AddClick(go, [this] { OnClickEvent(); });
    lightEffect = HiddenChild(go, "AuraCharge");
}

ManagerRewardView::~ManagerRewardView() {
    if (clickProxy) clickProxy->ClickEvent = nullptr;
}

void ManagerRewardView::Assembly() {
    fsm = std::make_unique<Fsm>();
    fsm->SetName(WorkerID);

    auto work = std::make_unique<WorkFsm>(false);
    work->SetName(WorkerID + "/Work");
    work->SetBeforeEnter([](auto&) {
        WorkerMgr::Instance().MoveSpeedRate = 2.0f;
        Send::SendMsg(SendType::WorkerRefreshSpeed);
    });
    work->SetBeforeExit([](auto&) {
        WorkerMgr::Instance().MoveSpeedRate = 1.0f;
        Send::SendMsg(SendType::WorkerRefreshSpeed);
    });
    auto wave = std::make_unique<Tallow::TimeState<ManagerWorkState, Trig>>([this] { return randomTime; },
                                                                            [this](auto&) { RandomPos(); });
    wave->AddPackageState(Ani<ManagerWorkState>(this, "Wave"));
    work->AddState(ManagerWorkState::Idle, std::move(wave));
    work->AddState(ManagerWorkState::Move, Walk<ManagerWorkState>(
                                               this, [this] { return WorkerPos; }, "Walk", false));
    work->AddState(ManagerWorkState::LookAt, FaceViewer<ManagerWorkState>(this, "Walk"));
    work->SetStartState(ManagerWorkState::Idle);
    work->AddTransition(ManagerWorkState::Idle, ManagerWorkState::Move);
    work->AddTransition(ManagerWorkState::Move, ManagerWorkState::LookAt);
    work->AddTransition(ManagerWorkState::LookAt, ManagerWorkState::Idle);

    auto show = OfferMachine(this, &adPos, &lightEffect);
    show->AddState(WorkerADState::Work, std::move(work));
    show->AddTransition(WorkerADState::Idle, WorkerADState::Work,
                        [this] { return OfferState() == ADRewardState::InUse; });
    showFsm = fsm->AddState(WorkerState::ADShow, std::move(show));

    fsm->AddState(WorkerState::ADHide, LeaveMachine(this, &startPos));
}

// No transitions between the outer states: Recycle requests the change to ADHide.
void ManagerRewardView::SetTransition() { fsm->SetStartState(WorkerState::ADShow); }

void ManagerRewardView::SetData() { ShowFigure(*this, StartPos); }

void ManagerRewardView::ClearData() {
    // Resetting the machine leaves the work machine, which gives the workers their own speed back.
    PutFigureAway(*this);
    SetShown(lightEffect, false);
    // Written again without a condition, so the factor ends at 1 even if the machine was not
    // running when the figure was put away.
    WorkerMgr::Instance().MoveSpeedRate = 1.0f;
    Send::SendMsg(SendType::WorkerRefreshSpeed);
}

void ManagerRewardView::Update() {
    // WorkerView::Update is not called, so the manager does not search for jobs, show tips or
    // answer agent refreshes.
    if (State != ItemState::InUse) return;
    if (fsm && fsm->IsRunning()) fsm->OnLogic();
    groundAniProxy->Update();
}

// Stays true while the manager works, since Work is nested inside ADShow. IsWorking relies on that
// before it asks the nested machine for its active state.
bool ManagerRewardView::IsInAD() const {
    return State == ItemState::InUse && fsm && fsm->IsRunning() && TopState() == WorkerState::ADShow;
}

bool ManagerRewardView::IsWorking() const {
    return IsInAD() && showFsm && showFsm->ActiveStateId() == WorkerADState::Work;
}

void ManagerRewardView::Recycle() {
    // Leaves at once, unlike the extra worker, which finishes its task. Leaving a running work
    // machine sets the speed factor back to 1.
    if (fsm && fsm->IsRunning()) fsm->RequestStateChange(WorkerState::ADHide, true);
}

void ManagerRewardView::OnClickEvent() {
    if (!IsInAD() || OfferState() != ADRewardState::Show) return;
    if (!FirstInFrame(lastClickFrame_)) return;
    AdOffers::Get().OpenOffer(rewardType);
}

void ManagerRewardView::RandomPos() {
    switch (FactoryMgr::Instance().CurFactoryID()) {
        case 1:
        case 3: WorkerPos = Tallow::Util::RandomValue(randomPos_w1); break;
        case 2: WorkerPos = Tallow::Util::RandomValue(randomPos_w2); break;
        default: break;  // no wander points: it waves where it stands
    }
}
