/*
 * Keeps one view per facility type and makes it on first demand. GetView finds or fetches the
 * scene object and places it, then CreateView attaches the view class for the type and hands it
 * the data. Build handlers reach the view through ViewOfItem, and Update drives production frame
 * by frame. SetData has to supply facilityInfo before new views can be made, and ClearData empties
 * the maps again.
 */
#include "world/FacilityViewCtrl.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "framework/core/BattleMgr.h"
#include "framework/msg/Send.h"
#include "framework/proxy/PointMgr.h"
#include "framework/refdata/EnumNames.h"
#include "framework/util/ObjectPool.h"
#include "model/facility/FacilityInfo.h"
#include "model/facility/FacilityRules.h"
#include "model/factory/FactoryInfo.h"
#include "model/refdata/RefFacilityData.h"
#include "world/FactoryView.h"
#include "world/LiftPlatformView.h"
#include "world/MachineView.h"

using engine::Log;

namespace {

// Values 1 to 3 have to remain the facilities that are part of the world's platform: GetView looks
// these up in the scene instead of the pool.
bool IsPoint(FacilityType t) { return static_cast<int>(t) >= 1 && static_cast<int>(t) <= 3; }

// Reuses a component the object already has, as a pooled or world object may have been attached
// before; otherwise a second view would sit on it.
template <class V>
FacilityView* Attach(engine::GameObject* obj) {
    if (V* v = obj->GetComponent<V>()) return v;
    return obj->AddComponent<V>();
}

}  // namespace

FacilityViewCtrl::FacilityViewCtrl(engine::GameObject* root, FactoryView* view) : BuildViewCtrl(root, view) {}

// Other facilities get their view when first asked for. The scan message goes out after the loop,
// when these views exist, and also when info is null.
void FacilityViewCtrl::SetData(FacilityInfo* info) {
    facilityInfo = info;
    if (info) {
        for (FacilityData* f : info->FacilityDataList) {
            FacilityType t = f->RefData->FacilityType;
            if (IsPoint(t) || f->RefData->DefUnlock || f->Level() > 0) GetView(t);
        }
    }
    Send::SendMsg(SendType::Scan);
}

FacilityView* FacilityViewCtrl::GetView(FacilityType type) {
    if (auto it = ViewDic.find(type); it != ViewDic.end() && it->second) return it->second.Get();
    // While a view is being set up it is not yet in ViewDic. If that setup asks for the same type,
    // creating_ makes the answer null instead of starting a second creation.
    if (!facilityInfo || creating_.count(type)) return nullptr;
    FacilityData* data = facilityInfo->GetFacilityDataByFacilityType(type);
    if (!data) return nullptr;
    std::string name = EnumName(type);
    engine::GameObject* obj = nullptr;
    if (IsPoint(type)) {
        engine::Transform* t = transform ? transform->Find("Core platform/Core platform/" + name) : nullptr;
        if (!t) {
            Log::Error("FacilityViewCtrl: the world has no Core platform/Core platform/" + name);
            return nullptr;
        }
        obj = &t->gameObject();
    } else {
        obj = ObjectPool::Instance().Get(std::string("Facility"), name, transform.Get(), false);
        if (!obj) return nullptr;  // logged by the loader
        // Pooled objects alone are recorded here. Lifts belong to the world, so ClearData must not
        // recycle them.
        DicFacilityObj[type] = &obj->transform();
        // The map point has the same name as the facility type. The object is placed before
        // CreateView, so Init and SetData already see its final position; without a point it stays
        // where it was.
        Tallow::PointProxy* point =
            factoryView && factoryView->pointMgr ? factoryView->pointMgr->GetPointProxy(name) : nullptr;
        if (point) {
            obj->transform().SetPosition(point->Position());
            obj->transform().SetRotation(point->transform().rotation());
        }
    }
    creating_.insert(type);
    FacilityView* view = CreateView(data, obj);
    creating_.erase(type);
    // A failed creation leaves no entry, so a later call tries again.
    if (view) ViewDic[type] = view;
    return view;
}

// An existing view just gets the new data. A new one is initialised before SetData, and storing it
// in ViewDic is left to GetView.
FacilityView* FacilityViewCtrl::CreateView(FacilityData* data, engine::GameObject* obj) {
    FacilityType type = data->RefData->FacilityType;
    if (auto it = ViewDic.find(type); it != ViewDic.end() && it->second) {
        it->second->SetData(data);
        return it->second.Get();
    }
    if (!obj) return nullptr;
    FacilityView* view = nullptr;
    switch (type) {
        case FacilityType::AlloyPoint:
        case FacilityType::ChipPoint:
        case FacilityType::EnergyBarPoint: view = Attach<LiftPlatformView>(obj); break;
        case FacilityType::PressingMachine:
        case FacilityType::PunchingMachine:
        case FacilityType::FortifyMachine: view = Attach<MachineView>(obj); break;
        case FacilityType::Portal: view = Attach<PortalView>(obj); break;
        case FacilityType::PackagingMachine:
        case FacilityType::UpdaterMachine: view = Attach<ChipMachineView>(obj); break;
        default: view = Attach<FacilityView>(obj); break;
    }
    if (!view) {
        Log::Error("FacilityView is null!");
        return nullptr;
    }
    view->Init();
    view->SetData(data);
    return view;
}

FacilityType FacilityViewCtrl::SupplierOf(EnumCurrencyType type) { return FacilityRules::StoreOf(type); }

FacilityView* FacilityViewCtrl::GetViewFromEnumCurrencyState(EnumCurrencyType type) {
    FacilityType t = SupplierOf(type);
    return t == FacilityType::None ? nullptr : GetView(t);
}

// Views clear themselves while their objects are still in place; after that the pooled objects go
// back.
void FacilityViewCtrl::ClearData() {
    for (auto& [type, view] : ViewDic)
        if (view) view->ClearData();
    for (auto& [type, obj] : DicFacilityObj)
        if (obj) ObjectPool::Instance().Recycle(&obj->gameObject(), true);
    DicFacilityObj.clear();
    ViewDic.clear();
}

void FacilityViewCtrl::Update() {
    if (BattleMgr::Instance().state != BattleState::Game) return;
    for (auto& [type, view] : ViewDic) {
        if (!view || !view->facilityData) continue;
        // A facility keeps producing at its current level while its next level is queued or being built.
        FacilityData* data = view->facilityData;
        // A facility at level 1 that is being raised to level 2 passes through its level, while
        // one at level 0 in its first build is skipped.
        if (data->buildItemData->State() == BuildingState::BuildOver || data->Level() >= 1)
            view->ViewUpdate();
    }
}

void FacilityViewCtrl::AddBaseMat() {
    // GetView may return null; dynamic_cast passes that on as null, so a missing lift is skipped.
    for (FacilityType t : {FacilityType::AlloyPoint, FacilityType::ChipPoint})
        if (auto* lift = dynamic_cast<LiftPlatformView*>(GetView(t))) lift->AddBaseMat();
}

void FacilityViewCtrl::OnRefreshResourcesCount() {
    for (FacilityType t : {FacilityType::AlloyPoint, FacilityType::ChipPoint, FacilityType::EnergyBarPoint})
        if (FacilityView* v = GetView(t)) v->RefreshView();
}

FacilityView* FacilityViewCtrl::ViewOfItem(BuildItemData* item) {
    if (!item || item->BuildType != BuildType::Facility || !facilityInfo) return nullptr;
    FacilityData* data = facilityInfo->GetBuildingDataFromBuildItem(item);
    return data ? GetView(data->RefData->FacilityType) : nullptr;
}

void FacilityViewCtrl::OnCheckBuildEnd(BuildItemData* item) {
    if (FacilityView* v = ViewOfItem(item)) {
        // The new level's capacity and production time apply from now on.
        v->RefreshData();
        v->EndBuild();
    }
}

void FacilityViewCtrl::OnBuildCurrencyChange(BuildItemData* item) {
    if (FacilityView* v = ViewOfItem(item))
        if (BuildUI* ui = v->buildUI()) ui->RefreshCurrency();
}

void FacilityViewCtrl::OnHideBuildUIAll() {
    for (auto& [type, view] : ViewDic)
        if (view)
            if (BuildUI* ui = view->buildUI()) ui->HideUI();
}
