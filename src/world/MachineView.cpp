/*
 * Runs a machine's work cycle and keeps the visible stack of products in step with the stock in
 * MachineStorageData. SetData makes the models, the stack proxy and the state machine, and
 * ViewUpdate then drives the cycle. Loaded material waits in TempStorage until it covers a batch;
 * at the end of the cycle FuncStorage takes it out and sends the product off, and the landing
 * callback raises the stock and redraws the stack. The stock leads and the stack follows, so a
 * missing model costs the picture and not the goods. Init has to come before SetData, which uses
 * the anchors it finds.
 */
#include "world/MachineView.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/FrameTime.h"
#include "engine/core/Log.h"
#include "flight/FlyItemMgr.h"
#include "framework/util/ObjectPool.h"
#include "model/facility/FacilityInfo.h"
#include "model/facility/MachineStorageData.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"
#include "world/FigureStacks.h"

using engine::Ref;
using engine::Transform;
using engine::Vec3;

namespace {

std::string MatName(EnumCurrencyType mat, int f) { return engine::Format("{0}_w{1}", EnumName(mat), f); }
std::string MatFolder(int f) { return engine::Format("World_{0}/Mat", f); }

// Inactive children are searched too. Only the marker's renderer is switched off, not its object,
// because MakeModel later hangs the real model under the same transform and that has to stay
// visible.
template <class Marker>
Transform* FindMarker(engine::GameObject& go) {
    Marker* m = go.GetComponentInChildren<Marker>(true);
    if (!m) return nullptr;
    if (auto* r = m->gameObject().template GetComponent<engine::MeshRenderer>()) r->SetEnabled(false);
    return &m->transform();
}

engine::ParticleSystem* ParticlesAt(Transform& root, const char* path) {
    Transform* t = root.Find(path);
    return t ? t->gameObject().GetComponent<engine::ParticleSystem>() : nullptr;
}

}  // namespace

// FigureStacks was given the addresses of two members, so the entry has to go before they do. The
// stack items are not returned here; RecycleAll does that and must be called first.
MachineView::MachineBagProxy::~MachineBagProxy() { FigureStacks::Remove(this); }

MachineView::MachineBagProxy::MachineBagProxy(MachineView* view) : machineView(view) {
    FigureStacks::Add(this, {&ListBag, &enumCurrencyType});
    // GetBagPos needs an entry in both tables. A product added to only one of them gets the zero
    // position for every item, and the stack collapses into one point.
    DicOffset = {{EnumCurrencyType::AlloyParts, 0.14f},
                 {EnumCurrencyType::AlloyPlate, 0.18f},
                 {EnumCurrencyType::AlloyS, 0.15f},
                 {EnumCurrencyType::PackagedChip, 0.17f},
                 {EnumCurrencyType::SmartChip, 0.15f}};
    DicHigh = {{EnumCurrencyType::AlloyParts, 0.1f},
               {EnumCurrencyType::AlloyPlate, 0.05f},
               {EnumCurrencyType::AlloyS, 0.15f},
               {EnumCurrencyType::PackagedChip, 0.11f},
               {EnumCurrencyType::SmartChip, 0.08f}};
    if (view && view->machineStorageData)
        enumCurrencyType = view->machineStorageData->EnumCurrencyTypeProduct;
}

// Items stand in two columns, even indexes left and odd ones right, and each pair is one layer
// higher. For AlloyParts, item 5 gets x = 0.14 and y = 0.1 * (5 / 2) = 0.2, as the integer
// division gives layer 2.
Vec3 MachineView::MachineBagProxy::GetBagPos(int i) const {
    auto off = DicOffset.find(enumCurrencyType);
    auto high = DicHigh.find(enumCurrencyType);
    if (off == DicOffset.end() || high == DicHigh.end() || i < 0) return Vec3(0.0f);
    return Vec3(i % 2 == 0 ? -off->second : off->second, high->second * static_cast<float>(i / 2), 0.0f);
}

Vec3 MachineView::MachineBagProxy::GetBagRot() const {
    if (!machineView || !machineView->transPro) return Vec3(0.0f);
    Vec3 e = machineView->transPro->eulerAngles();
    return Vec3(e.x, e.y, 0.0f);
}

// Brings the list to the length of the stock: dead references are dropped first so that they do
// not count, then surplus items leave from the top or missing ones are added. A negative stock
// counts as zero. Shrinking works even without the storage anchor; growing needs it as the parent.
void MachineView::MachineBagProxy::RefreshBagView() {
    if (!machineView || !machineView->machineStorageData) return;
    int want = std::max(0, machineView->machineStorageData->Storage());
    std::erase_if(ListBag, [](const Ref<Transform>& t) { return !t; });
    while (static_cast<int>(ListBag.size()) > want) {
        ObjectPool::Instance().Recycle(&ListBag.back()->gameObject(), true);
        ListBag.pop_back();
    }
    if (static_cast<int>(ListBag.size()) >= want || !machineView->transStorage) return;
    int f = FactoryMgr::Instance().CurFactoryID();
    Vec3 rot = GetBagRot();
    while (static_cast<int>(ListBag.size()) < want) {
        engine::GameObject* item = ObjectPool::Instance().Get(MatFolder(f), MatName(enumCurrencyType, f),
                                                              machineView->transStorage.Get(), false);
        // Without this exit the loop would never end, since the list grows only when an item was
        // made. The next refresh tries again.
        if (!item) break;  // logged by the loader; the stock is still right
        item->transform().SetEulerAngles(rot);
        // The list size before the append is the index of the new item, so position and list index
        // agree.
        item->transform().SetLocalPosition(GetBagPos(static_cast<int>(ListBag.size())));
        ListBag.emplace_back(&item->transform());
    }
}

// A negative offset counts back from the end: with 5 items, -1 gives item 4, and going past the
// first gives null. Zero or more alternates between the two items below the last: with 5 items,
// offset 0 gives 2 + 5 % 2 = item 3 and offset 1 gives item 2. If that falls below zero, as with 2
// items and offset 0, the last item is taken; an empty stack gives null.
Transform* MachineView::MachineBagProxy::GetLastTrans(int offset) {
    int count = static_cast<int>(ListBag.size());
    int k = count + offset;
    int i = offset < 0 ? k : count - 3 + (k % 2);
    if (i < 0 || i >= count) return count > 0 && offset >= 0 ? ListBag[count - 1].Get() : nullptr;
    return ListBag[i].Get();
}

// The stock has to change first, because the refresh reads the wanted length from it.
void MachineView::MachineBagProxy::AddBag(int num) {
    if (machineView) machineView->AddStorage(num);
    RefreshBagView();
}

void MachineView::MachineBagProxy::RecycleAll() {
    for (auto& t : ListBag)
        if (t) ObjectPool::Instance().Recycle(&t->gameObject(), true);
    ListBag.clear();
}

// Missing anchors are logged but do not stop the setup, so later methods test each reference
// before use. SparksPath is virtual and is called here rather than in a constructor, which lets a
// derived machine supply its own path.
void MachineView::Init() {
    transStorage = transform().Find("Model/Storage");
    Transform* model = transform().Find("Model");
    ani = model ? model->gameObject().GetComponent<engine::Animator>() : nullptr;
    transMat = FindMarker<RawMatProxy>(gameObject());
    transPro = FindMarker<ProMatProxy>(gameObject());
    parSparks = ParticlesAt(transform(), SparksPath());
    parSmoke = ParticlesAt(transform(), "Model/SmokeDark");
    parHeal = ParticlesAt(transform(), "Model/HealOnce");
    if (!transStorage || !transMat || !transPro)
        engine::Log::Error("MachineView: " + gameObject().name() +
                           " lacks Model/Storage or its RawMatProxy / ProMatProxy anchors");
}

// The pool's clone name tells whether the old model still fits: same material and same factory
// means it is kept, otherwise it goes back to the pool before the new one is fetched. Without
// factory data the number 1 is used.
Ref<Transform> MachineView::MakeModel(Transform* anchor, Ref<Transform> old, EnumCurrencyType mat) {
    if (!anchor) return nullptr;
    int f = facilityData && facilityData->factoryInfo ? facilityData->factoryInfo->FactoryID : 1;
    std::string name = MatName(mat, f) + "(Clone)";
    if (old && old->gameObject().name() == name) return old;
    if (old) ObjectPool::Instance().Recycle(&old->gameObject(), true);
    engine::GameObject* go = ObjectPool::Instance().Get(MatFolder(f), MatName(mat, f), anchor, true);
    return go ? &go->transform() : nullptr;
}

void MachineView::SetData(FacilityData* data) {
    machineStorageData = dynamic_cast<MachineStorageData*>(data);
    if (!machineStorageData)
        engine::Log::Error("MachineView: " + gameObject().name() + " is given a facility that is no machine");
    if (machineStorageData) {
        transMatModel = MakeModel(transMat.Get(), transMatModel, machineStorageData->EnumCurrencyTypeRaw);
        transProModel = MakeModel(transPro.Get(), transProModel, machineStorageData->EnumCurrencyTypeProduct);
    }
    MakeItem(data);
    if (data && data->buildItemData->State() == BuildingState::WaitBuildOver) data->BuildComplete();
    // The stack of the last visit goes back before the new one is drawn.
    if (machineBagProxy) machineBagProxy->RecycleAll();
    // The constructor reads the product type from machineStorageData, so that pointer must be set
    // by now. Replacing the old proxy only unregisters it, which is why its items had to be
    // recycled beforehand.
    machineBagProxy = std::make_unique<MachineBagProxy>(this);
    // Sets productTime before Assembly makes the machine that measures its cycles against it.
    RefreshData();
    RefreshView();
    Assembly();
}

void MachineView::ClearData() {
    FacilityView::ClearData();
    std::vector<engine::Sequence> pending;
    // Landing erases the sequence from flights, so completing them while looping over flights
    // itself would break the iteration. The swap leaves the member empty and the loop on a list
    // nobody else changes.
    pending.swap(flights);
    for (auto& s : pending) s.Complete();
    if (fsm) fsm->Reset();
}

// Flights are completed first so that their product reaches the stock. TempStorage is cleared only
// once a store has taken the material, so nothing is lost if no store is found, and a second call
// adds nothing twice.
void MachineView::GiveBackInput() {
    std::vector<engine::Sequence> pending;
    pending.swap(flights);
    for (auto& s : pending) s.Complete();
    MachineStorageData* data = machineStorageData;
    if (!data || data->TempStorage <= 0 || !data->facilityInfo) return;
    if (FacilityStorageData* raw = data->facilityInfo->GetStorage(data->EnumCurrencyTypeRaw)) {
        raw->AddStorage(data->TempStorage, false);
        data->TempStorage = 0;
    }
}

void MachineView::RefreshData() {
    if (facilityData) productTime = facilityData->CreateTime;
}

void MachineView::RefreshView() {
    FacilityView::RefreshView();
    RefreshBagView();
}

void MachineView::RefreshBagView() {
    if (machineBagProxy) machineBagProxy->RefreshBagView();
}

void MachineView::AddMaterial(int num) {
    if (machineStorageData) machineStorageData->TempStorage += num;
}

void MachineView::AddStorage(int num) {
    if (machineStorageData) machineStorageData->AddStorage(num, true);
}

Transform* MachineView::GetLastStorageTrans(int offset) {
    return machineBagProxy ? machineBagProxy->GetLastTrans(offset) : nullptr;
}

// Builds a fresh two-state cycle in place of any earlier one. Each state clears its own animator
// trigger on leaving, so that one still pending cannot fire during the other state.
void MachineView::Assembly() {
    fsm = std::make_unique<Fsm>();
    fsm->SetName("MachineView");
    fsm->AddState(
        MachineState::None,
        [this](auto&) {
            if (ani) ani->SetTrigger("WorkEnd");
        },
        {},
        [this](auto&) {
            if (ani) ani->ResetTrigger("WorkEnd");
        });
    fsm->AddState(
        MachineState::Work,
        [this](auto&) {
            if (transMat) transMat->gameObject().SetActive(true);
            if (ani) ani->SetTrigger("Work");
            if (parSparks) parSparks->Play();
            nowTime = 0.0f;
            // Still true from the previous cycle, it would let the machine leave Work at once,
            // without a product.
            canLeave_ = false;
        },
        [this](auto&) {
            // Keeps FuncStorage from running a second time for the same batch if the state is
            // updated again before the transition is taken.
            if (canLeave_) return;
            nowTime += engine::FrameTime::Delta();
            if (nowTime > productTime) {
                // The batch is used up: its raw material leaves the anchor, the product flies out.
                if (transMat) transMat->gameObject().SetActive(false);
                FuncStorage();
                canLeave_ = true;
            } else if (ani) {
                // Progress runs from 0 to 1: 0.5 s into a 2 s batch gives 0.25. A product time of
                // zero would divide by zero, so it shows as complete.
                ani->SetFloat("Progress", productTime > 0.0f ? nowTime / productTime : 1.0f);
            }
        },
        [this](auto&) {
            if (ani) ani->ResetTrigger("Work");
            if (parSparks) parSparks->Stop();
        });
    // The amount tested here must be the one FuncStorage subtracts, or TempStorage could drop
    // below zero. With 7 loaded and 3 per batch, two batches run, leaving 4 and then 1, and the
    // machine waits for more.
    fsm->AddTransition(MachineState::None, MachineState::Work, [this] {
        // A batch always takes some raw material, whatever the table says.
        return machineStorageData &&
               machineStorageData->TempStorage >= std::max(1, machineStorageData->GetRawMatNum());
    });
    fsm->AddTransition(MachineState::Work, MachineState::None, [this] { return canLeave_; });
    fsm->SetStartState(MachineState::None);
    fsm->Init();
}

// Takes the batch's input at once but credits the product only on landing. The batch size is read
// now, so a change during the flight does not affect it.
void MachineView::FuncStorage() {
    if (!machineStorageData) return;
    machineStorageData->TempStorage -= std::max(1, machineStorageData->GetRawMatNum());
    int batch = machineStorageData->GetProductionNum();
    Ref<MachineView> self(this);
    MachineStorageData* data = machineStorageData;
    // If the view or its stack is gone by the time of landing, the product is still booked
    // directly on the data. That pointer is captured as it is, so the data has to outlive the
    // flight.
    auto land = [self, data, batch](engine::Sequence s) {
        if (self && self->machineBagProxy) {
            self->machineBagProxy->AddBag(batch);
            std::erase(self->flights, s);
        } else {
            data->AddStorage(batch, true);
        }
    };
    // With nowhere to fly from or to, the batch lands immediately; the empty sequence matches no
    // entry in flights.
    if (!transPro || !transStorage || !machineBagProxy) {
        land(engine::Sequence());
        return;
    }
    // The batch is not in the stock yet, so with 4 stored and a taskNum of 0 the index is 4, the
    // first free place above items 0 to 3. A negative index gives the storage origin.
    Vec3 target = transStorage->TransformPoint(
        machineBagProxy->GetBagPos(machineStorageData->Storage() - machineStorageData->taskNum));
    int f = FactoryMgr::Instance().CurFactoryID();
    EnumCurrencyType product = machineStorageData->EnumCurrencyTypeProduct;
    engine::Sequence seq = FlyItemMgr::Instance().FlyThing(transPro->position(), transPro->eulerAngles(),
                                                           target, machineBagProxy->GetBagRot(), 0.5f,
                                                           MatName(product, f), MatFolder(f), land, 0.2f);
    // A sequence that is no longer active is not kept, because its landing would not come again to
    // erase it.
    if (seq.IsActive()) flights.push_back(seq);
}

void MachineView::ViewUpdate() {
    if (fsm && fsm->IsRunning()) fsm->OnLogic();
}
