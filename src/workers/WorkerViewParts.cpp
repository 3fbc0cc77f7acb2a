// The worker's task record, bag, tip and ground blend.
#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/FrameTime.h"
#include "engine/core/Log.h"
#include "engine/nav/Navigation.h"
#include "engine/scene/Scene.h"
#include "framework/camera/CameraViewMgr.h"
#include "framework/proxy/DebugTool.h"
#include "framework/util/ObjectPool.h"
#include "model/building/BuildingItemData.h"
#include "model/builditem/BuildCurrencyData.h"
#include "model/builditem/BuildItemData.h"
#include "model/builditem/IBuildData.h"
#include "model/facility/FacilityData.h"
#include "model/facility/FacilityInfo.h"
#include "model/facility/FacilityStorageData.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"
#include "workers/WorkerMgr.h"
#include "workers/WorkerView.h"

using engine::Vec3;
using Msg = WorkerView::WorkerBuildMsg;

namespace {
// Materials are the enum values 1 to 8. Anything outside that range gets no store from StoreOf and
// no new figure in the bag, so renumbering the enum would break both.
bool IsMaterial(EnumCurrencyType t) {
    int v = static_cast<int>(t);
    return v >= 1 && v <= 8;
}
// Names the raw material a finished part is made from. None comes back for the raw materials
// themselves and for everything else, and the callers read it as "cannot be processed".
EnumCurrencyType RawOf(EnumCurrencyType t) {
    switch (t) {
        case EnumCurrencyType::AlloyParts:
        case EnumCurrencyType::AlloyPlate:
        case EnumCurrencyType::AlloyS: return EnumCurrencyType::Alloy;
        case EnumCurrencyType::PackagedChip:
        case EnumCurrencyType::SmartChip: return EnumCurrencyType::Chip;
        default: return EnumCurrencyType::None;
    }
}
bool IsRaw(EnumCurrencyType t) {
    return t == EnumCurrencyType::Alloy || t == EnumCurrencyType::Chip || t == EnumCurrencyType::EnergyBar;
}
FacilityStorageData* StoreOf(EnumCurrencyType t) {
    FactoryInfo* f = FactoryMgr::Instance().curFactoryInfo;
    return f && f->facilityInfo && IsMaterial(t) ? f->facilityInfo->GetStorage(t) : nullptr;
}
// A missing store counts as an empty one, so callers need no null check before comparing amounts.
int Available(EnumCurrencyType t) {
    FacilityStorageData* s = StoreOf(t);
    return s ? s->GetStorageNum() : 0;
}
}  // namespace

void Msg::GetData() {
    DebugTool::Log(DebugToolType::Worker, "获取任务...", workerView->WorkerID);
    IBuildData = GetBuildData();
    if (IBuildData) {
        buildType = IBuildData->BuildType;
        if (buildType == BuildType::Building)
            buildingData = dynamic_cast<BuildingItemData*>(IBuildData);
        else
            facilityData = dynamic_cast<::FacilityData*>(IBuildData);
    }
    // Runs even when no build was found; SearchBuild returns at once on a null IBuildData.
    SearchBuild();
}

::IBuildData* Msg::GetBuildData() {
    FactoryInfo* f = FactoryMgr::Instance().curFactoryInfo;
    ::IBuildData* d = f ? f->GetBuildData() : nullptr;
    if (!d) DebugTool::Log(DebugToolType::Worker, "获取任务失败", workerView->WorkerID);
    return d;
}

// The item is picked anew on each call, so UseBuild and UseProgress work on what is usable at that
// moment and not on what the search saw. Null means no usable item, or that the cast in GetData
// did not match.
BuildItemData* Msg::RefreshItem() {
    if (buildType == BuildType::Building)
        buildItemData = buildingData ? buildingData->GetCanUseBuildItemData() : nullptr;
    else
        buildItemData = facilityData ? facilityData->buildItemData.get() : nullptr;
    return buildItemData;
}

// Only measures what could be done and books nothing; the claims are made later by UseBuild or
// UseProgress. The outcome is read through HaveBuildTask and HaveProgressTask.
void Msg::SearchBuild() {
    if (!IBuildData) return;
    if (!RefreshItem()) {
        DebugTool::Log(DebugToolType::Worker, workerView->WorkerID, "获取建筑任务失败");
        return;
    }
    buildData = buildItemData->GetCanUseCurrencyData();
    if (!buildData) {
        DebugTool::Log(DebugToolType::Worker, workerView->WorkerID, "获取建筑材料失败");
        return;
    }
    buildMsgState = BuildMsgState::None;
    BuildEnumCurrencyType = buildData->CurrencyType;
    int cap = workerView->workerBagProxy->GetBagNumMax();
    // Raw materials have no processing step, so the stock alone decides and progressNum is left
    // untouched.
    if (IsRaw(BuildEnumCurrencyType)) {
        storageNum = Available(BuildEnumCurrencyType);
        return;
    }
    EnumCurrencyType raw = RawOf(BuildEnumCurrencyType);
    if (raw == EnumCurrencyType::None) return;
    storageNum = Available(BuildEnumCurrencyType);
    // Finished stock goes before processing. With 3 AlloyPlate in store the search stops here;
    // with 0 AlloyPlate, 14 Alloy and a bag of 10, progressNum becomes min(10, 14) = 10.
    if (storageNum != 0) return;
    ProgressCurrencyType = raw;
    progressNum = std::min(cap, Available(raw));
}

void Msg::UseBuild() {
    if (!RefreshItem()) return;
    buildData = buildItemData->GetCanUseCurrencyData();
    if (!buildData) return;
    buildMsgState = BuildMsgState::Build;
    // The claim is the smallest of bag size, stock seen by the search and units still needed; the
    // outer max stops a negative remainder from becoming a negative claim. Bag 10, stock 7 and
    // need 4 give 4, and if only 3 are in store by now the next step lowers it to 3.
    taskNum = std::max(
        0, std::min({workerView->workerBagProxy->GetBagNumMax(), storageNum, buildData->TaskLeftCount}));
    // The store may have less than the search saw (another worker was quicker).
    taskNum = std::min(taskNum, Available(BuildEnumCurrencyType));
    // The requirement and the store are booked with the same number, so taskNum must be final
    // before this point.
    buildData->AddTaskCount(taskNum);
    owed = taskNum;
    AddTaskNum(taskNum);
}

void Msg::AddTaskNum(int) {
    if (::FacilityStorageData* s = StoreOf(BuildEnumCurrencyType)) s->AddTaskStorage(taskNum);
}

void Msg::UseProgress() {
    // Cleared first so that an early return cannot leave the store of an earlier task in place.
    FacilityStorageData = nullptr;
    if (!RefreshItem()) return;
    buildData = buildItemData->GetCanUseCurrencyData();
    buildMsgState = BuildMsgState::Progress;
    EnumCurrencyType raw = RawOf(BuildEnumCurrencyType);
    if (raw == EnumCurrencyType::None) return;
    storageNum = Available(BuildEnumCurrencyType);
    // Finished units may have arrived since the search. Then nothing is booked on the raw store,
    // and the non-zero storageNum makes HaveProgressTask false.
    if (storageNum != 0) return;
    ProgressCurrencyType = raw;
    FacilityStorageData = StoreOf(raw);
    progressNum = std::min(workerView->workerBagProxy->GetBagNumMax(), Available(raw));
    // Books the raw units at once, so the amount is taken from the stock as it is now and not from
    // the search.
    if (FacilityStorageData) FacilityStorageData->AddTaskStorage(progressNum);
}

// Excludes HaveBuildTask: this one needs storageNum to be zero, the other needs it non-zero.
bool Msg::HaveProgressTask() const {
    return progressNum != 0 && ProgressCurrencyType != EnumCurrencyType::None && storageNum == 0;
}

bool Msg::HaveBuildTask(BuildType type) const {
    return buildType == type && progressNum <= 0 && storageNum != 0 && IBuildData != nullptr;
}

// Zeroing both amounts is what makes HaveProgressTask and HaveBuildTask answer false until the
// next search.
void Msg::BuildEnd() {
    IBuildData = nullptr;
    BuildEnumCurrencyType = EnumCurrencyType::None;
    ProgressCurrencyType = EnumCurrencyType::None;
    storageNum = 0;
    progressNum = 0;
}

// ---- bag

namespace {
// start is where the first unit sits in the hand, offset the height each further unit adds to the
// stack.
struct MatLook {
    Vec3 start;
    float offset;
};
MatLook LookOf(EnumCurrencyType t) {
    switch (t) {
        case EnumCurrencyType::Alloy: return {{0, 0, 0.1f}, 0.13f};
        case EnumCurrencyType::Chip: return {{0, 0, 0.15f}, 0.06f};
        case EnumCurrencyType::EnergyBar: return {{0, 0, 0.1f}, 0.08f};
        case EnumCurrencyType::AlloyParts: return {{0, 0, 0.137f}, 0.09f};
        case EnumCurrencyType::AlloyPlate: return {{0, 0.038f, 0.24f}, 0.05f};
        case EnumCurrencyType::AlloyS: return {{0, 0, 0.14f}, 0.16f};
        case EnumCurrencyType::PackagedChip: return {{0, 0, 0.14f}, 0.1f};
        case EnumCurrencyType::SmartChip: return {{0, 0, 0.1f}, 0.07f};
        default: return {{0, 0, 0}, 0.0f};
    }
}
}  // namespace

WorkerView::WorkerBagProxy::WorkerBagProxy(WorkerView* view)
    : workerView(view), flyPlatformViewProxy(view->flyPlatformViewProxy.get()) {}

// 10 units on foot, 20 while GetFlyValue is true. It is asked at each use, so the limit follows a
// change of flight mode.
int WorkerView::WorkerBagProxy::GetBagNumMax() const {
    return workerView->GetFlyValue() ? BagNumMax * 2 : BagNumMax;
}

void WorkerView::WorkerBagProxy::AddBag(int num, EnumCurrencyType material) {
    // A negative num takes units out, and the count stops at zero: 2 units and num -3 leave 0.
    BagNum = std::max(0, BagNum + num);
    RefreshBagView(material);
}

void WorkerView::WorkerBagProxy::ClearBag() {
    BagNum = 0;
    RefreshBagView(EnumCurrencyType::None);
}

// Brings the figures in ListBag in line with BagNum: surplus ones go back to the pool, missing
// ones are fetched, and with an equal count the present ones are placed again.
void WorkerView::WorkerBagProxy::RefreshBagView(EnumCurrencyType material) {
    enumCurrencyTypeNow = material;
    int shown = static_cast<int>(ListBag.size());
    if (BagNum < shown) {
        // Removal from the back leaves the remaining figures on their indices, so their positions
        // stay right without being set again.
        while (static_cast<int>(ListBag.size()) > BagNum) {
            if (ListBag.back()) ObjectPool::Instance().Recycle(&ListBag.back()->gameObject(), true);
            ListBag.pop_back();
        }
    } else if (BagNum > shown && IsMaterial(material)) {
        int f = FactoryMgr::Instance().CurFactoryID();
        for (int i = shown; i < BagNum; ++i) {
            engine::GameObject* go = ObjectPool::Instance().Get(
                engine::Format("World_{0}/Mat", f), engine::Format("{0}_w{1}", EnumName(material), f), false);
            // When the pool has no figure, ListBag stays shorter than BagNum. The next refresh
            // with a valid material starts again from that gap.
            if (!go) break;
            SetParent(&go->transform());
            go->transform().SetLocalEulerAngles(GetBagRot(material));
            go->transform().SetLocalPosition(GetBagPos(material, i));
            ListBag.push_back(&go->transform());
        }
    } else {
        // Parent and position both depend on GetFlyValue, so a refresh with an unchanged count
        // moves the load between hand and platform. Growth without a valid material also ends here
        // and adds nothing.
        for (size_t i = 0; i < ListBag.size(); ++i) {
            if (!ListBag[i]) continue;
            SetParent(ListBag[i].Get());
            ListBag[i]->SetLocalEulerAngles(GetBagRot(enumCurrencyTypeNow));
            ListBag[i]->SetLocalPosition(GetBagPos(enumCurrencyTypeNow, static_cast<int>(i)));
        }
    }
    ShowBagAni();
}

// On the platform the units form two columns, even indices at +0.14 and odd ones at -0.14, and i /
// 2 is the row. Alloy at index 5 sits at x -0.14, height 0.13 * 2 = 0.26; in the hand it is one
// stack, so the height is 0.13 * 5 = 0.65.
Vec3 WorkerView::WorkerBagProxy::GetBagPos(EnumCurrencyType material, int i) const {
    MatLook l = LookOf(material);
    if (workerView->GetFlyValue())
        return Vec3(i % 2 == 0 ? platformMatWidth : -platformMatWidth, l.offset * static_cast<float>(i / 2),
                    0.0f);
    return l.start + Vec3(0.0f, l.offset * static_cast<float>(i), 0.0f);
}

Vec3 WorkerView::WorkerBagProxy::GetBagRot(EnumCurrencyType) const { return Vec3(0.0f); }

void WorkerView::WorkerBagProxy::SetParent(engine::Transform* item) {
    if (!item) return;
    FlyPlatformViewProxy* plat = workerView->flyPlatformViewProxy.get();
    // The hand is the fallback when the worker flies but the platform or its material anchor is
    // absent.
    engine::Transform* anchor = workerView->GetFlyValue() && plat && plat->transMatPos
                                    ? plat->transMatPos.Get()
                                    : workerView->handProxy.Get();
    if (anchor && item->parent() != anchor) item->SetParent(anchor, false);
}

void WorkerView::WorkerBagProxy::ShowBagAni() {
    bool take = BagNum > 0;
    // The animator is told only when the bag turns from empty to loaded or back, not for each
    // unit.
    if (take == isTake) return;
    isTake = take;
    if (workerView->peopleViewProxy) workerView->peopleViewProxy->SetBool("Take", take);
}

// Can return null, after logging an error, when no figure is shown even though BagNum may be above
// zero; callers must check.
engine::Transform* WorkerView::WorkerBagProxy::GetLastBag() {
    if (ListBag.empty() || !ListBag.back()) {
        engine::Log::Error("角色获取背包最新物品位置null:" + workerView->WorkerID);
        return nullptr;
    }
    return ListBag.back().Get();
}

// ---- tip

WorkerView::WorkerTip::WorkerTip(WorkerView* view) : workerView(view) {
    // The tip is an object of its own and not attached to the worker here, so it does not turn
    // with the figure and Update has to copy the position.
    gameObject = engine::Scene::Current().CreateObject("WorkerTip");
    transform = &gameObject->transform();
    CameraViewMgr& cam = CameraViewMgr::Instance();
    auto make = [this, &cam](const char* name) -> engine::Transform* {
        engine::GameObject* go =
            ObjectPool::Instance().Get(std::string("Worker"), name, transform.Get(), true);
        if (!go) return nullptr;
        // Above the helmet; the pool put the figure at the tip's origin.
        go->transform().SetLocalPosition(Vec3(0.0f, 1.55f, 0.0f));
        // The camera's rotation is taken once, at creation; Update moves the tip but does not turn
        // it.
        if (cam.transCamera) go->transform().SetRotation(cam.transCamera->rotation());
        go->SetActive(false);
        return &go->transform();
    };
    transSleep = make("ZZZ");
    transNeedMat = make("Idle");
}

void WorkerView::WorkerTip::Show(WorkerTipCdt c) {
    if (c == workerTipCdt) return;
    workerTipCdt = c;
    if (transSleep) transSleep->gameObject().SetActive(c == WorkerTipCdt::Sleep);
    if (transNeedMat) transNeedMat->gameObject().SetActive(c == WorkerTipCdt::NeedMat);
    // Places the tip right away, since Update does not move it while hidden and it would otherwise
    // appear at its last place.
    Update();
}

void WorkerView::WorkerTip::Hide() {
    if (workerTipCdt == WorkerTipCdt::None) return;
    workerTipCdt = WorkerTipCdt::None;
    if (transSleep) transSleep->gameObject().SetActive(false);
    if (transNeedMat) transNeedMat->gameObject().SetActive(false);
}

void WorkerView::WorkerTip::Update() {
    if (workerTipCdt != WorkerTipCdt::None && transform && workerView->transform)
        transform->SetPosition(workerView->transform->position());
}

// ---- ground blend

WorkerView::GroundAniProxy::GroundAniProxy(WorkerView* view)
    : peopleViewProxy(view->peopleViewProxy.get()), transform(view->transform), workerView(view) {
    // Needs the view's transform, peopleViewProxy and parSmoke to be set up already: the first two
    // are copied above, and this call may switch smoke and shadow.
    CheckGround();
}

// Without a transform, a graph or a nearest node the last target value stays in force.
void WorkerView::GroundAniProxy::CheckGround() {
    if (!transform || engine::Navigation::Active().graph().empty()) return;
    engine::NNInfo n =
        engine::Navigation::Active().GetNearest(transform->position(), engine::NNConstraint::None());
    if (!n) return;
    uint8_t tag = engine::Navigation::Active().graph().node(n.node).tag;
    // Node tags 1 and 2 count as ground, all other tags as open space.
    SetGroundValue(tag == 1 || tag == 2 ? 1.0f : 0.0f);
}

void WorkerView::GroundAniProxy::SetGroundValue(float value) {
    if (value == targetGroundValue) return;
    targetGroundValue = value;
    // A worker on the platform is treated as grounded whatever lies below: smoke off, shadow on.
    bool grounded = workerView->GetFlyValue() || value >= 1.0f;
    for (auto& ps : workerView->parSmoke) {
        if (!ps) continue;
        if (grounded)
            ps->Stop();
        else
            ps->Play();
    }
    if (peopleViewProxy && peopleViewProxy->transShadow)
        peopleViewProxy->transShadow->gameObject().SetActive(grounded);
}

void WorkerView::GroundAniProxy::Update() {
    float dt = engine::FrameTime::Delta();
    if (useCheckGround) {
        nowTime += dt;
        if (nowTime >= checkMoveStateTime) {
            // Subtracting the interval keeps the remainder, so checks do not drift: 0.12 s against
            // 0.1 s leaves 0.02 s. At most one check runs per frame.
            nowTime -= checkMoveStateTime;
            CheckGround();
        }
    }
    // Closes a share of the remaining gap each frame, 8% at 0.02 s. The clamp stops a frame longer
    // than 0.25 s from overshooting the target.
    groundValue += (targetGroundValue - groundValue) * std::clamp(4.0f * dt, 0.0f, 1.0f);
    // Flight overrides only what the animator gets; groundValue keeps blending underneath, so
    // landing continues from an up-to-date value.
    if (peopleViewProxy) peopleViewProxy->SetFloat("Ground", workerView->GetFlyValue() ? 1.0f : groundValue);
}
