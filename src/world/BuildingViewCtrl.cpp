/*
 * Turns the parts of a BuildingInfo into scene objects taken from the pool. GetView is the way in:
 * it answers from ViewDic or, on a miss, fetches the building's area and goes through the whole
 * part list, with Representation choosing pieces, a merged model or nothing. A null entry in
 * ViewDic means the part is settled without a view, so it is not made again until ClearData. The
 * build handlers reach their view through ViewOfItem, and OnCheckBuildEnd swaps pieces for merged
 * models as parts finish. SetData has to come first, since without buildingInfo no new view can be
 * made.
 */
#include "world/BuildingViewCtrl.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "framework/proxy/PointProxy.h"
#include "framework/refdata/EnumNames.h"
#include "framework/util/ObjectPool.h"
#include "model/building/BuildingInfo.h"
#include "model/building/BuildingItemData.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"
#include "model/refdata/RefBuildingItemData.h"
#include "world/FactoryView.h"

using engine::Format;
using engine::Log;
using BUI = BuildingUnlockedItem;

BuildingViewCtrl::BuildingViewCtrl(engine::GameObject* root, FactoryView* view) : BuildViewCtrl(root, view) {}

// GetView settles a whole building at once, so the second finished part of the same building is
// just a lookup in ViewDic. Buildings without a finished part wait until somebody asks for them.
void BuildingViewCtrl::SetData(BuildingInfo* info) {
    buildingInfo = info;
    if (!info) return;
    for (BuildingItemData* part : info->BuildingItemDataList)
        if (part->BuildItemData->State() == BuildingState::BuildOver)
            GetView(part->RefData->BuildingUnlockedItem);
}

// Decides how a part looks when its building is first made. Example on map 1: once the CommsTower
// infrastructure is complete, CommsTower_Transmitter is Merged and the tower's other parts are
// Absent, because one model stands for them together. OnCheckBuildEnd has the matching swaps for
// parts that finish during play, so a change here usually needs one there.
BuildingViewCtrl::Look BuildingViewCtrl::Representation(BuildingItemData* part, BuildingType t, int f) const {
    int tv = static_cast<int>(t);
    if (f != 1 || tv < 1 || tv > 11) return Look::Normal;
    BUI item = part->RefData->BuildingUnlockedItem;
    bool done = part->BuildItemData->State() == BuildingState::BuildOver;
    bool infraDone = buildingInfo->IsBuildingTypeFrastructureUnlockAll(t);
    if (t == BuildingType::CommsTower)
        return infraDone ? (item == BUI::CommsTower_Transmitter ? Look::Merged : Look::Absent) : Look::Normal;
    if (t == BuildingType::EnergyCenter)
        return infraDone ? (item == BUI::EnergyCenter_EnergyTop ? Look::Merged : Look::Absent) : Look::Normal;
    // Each part of this building goes by its own state, without waiting for the others.
    if (t == BuildingType::Ring_support) return done ? Look::Merged : Look::Normal;
    // A wall merges as soon as it is finished itself, while frame and floor change together once
    // the infrastructure is complete: the frame disappears in the same step in which the floor
    // turns into the merged model.
    switch (part->RefData->BuildSegmType) {
        case BuildSegmType::Frame: return infraDone ? Look::Absent : Look::Normal;
        case BuildSegmType::Floor: return infraDone ? Look::Merged : Look::Normal;
        case BuildSegmType::Wall: return done ? Look::Merged : Look::Normal;
        default: return Look::Normal;
    }
}

// Fetches the building's area once and remembers it with its middle point. For CommsTower on map 1
// that is CommsTower_w1 from World_1/Area. The world root returned on failure is not remembered,
// so the next call tries the pool again.
engine::Transform* BuildingViewCtrl::Area(BuildingType t, int f) {
    auto it = DicBuildingObj.find(t);
    if (it != DicBuildingObj.end() && it->second) return it->second.Get();
    engine::GameObject* area = ObjectPool::Instance().Get(
        Format("World_{0}/Area", f), Format("{0}_w{1}", EnumName(t), f), transform.Get(), false);
    if (!area) {
        // Parts still show, placed as their own assets say.
        Log::Error(
            Format("BuildingViewCtrl: no area {0}_w{1}; its parts sit in the world root", EnumName(t), f));
        return transform.Get();
    }
    DicBuildingObj[t] = &area->transform();
    engine::Transform* point = area->transform().Find("point");
    if (!point) Log::Error(Format("BuildingViewCtrl: area {0} has no child \"point\"", area->name()));
    DicBuildingMid[t] = point ? point : &area->transform();
    return &area->transform();
}

BuildingView* BuildingViewCtrl::GetView(BUI item) {
    // A null entry is an answer too; creating the part again here would put its pieces back beside
    // the merged model.
    if (auto it = ViewDic.find(item); it != ViewDic.end()) return it->second.Get();
    if (!buildingInfo) return nullptr;
    BuildingItemData* const* found = buildingInfo->BuildingItemDataDic.Find(item);
    if (!found || !*found) return nullptr;
    BuildingType t = (*found)->RefData->BuildingType;
    int f = FactoryMgr::Instance().CurFactoryID();
    engine::Transform* area = Area(t, f);
    // The count comes first because operator[] alone would add an empty entry. Without a stored
    // middle, the position of the area, or of the world root standing in for it, is used.
    engine::Vec3 mid = DicBuildingMid.count(t) && DicBuildingMid[t]
                           ? DicBuildingMid[t]->position()
                           : (area ? area->position() : engine::Vec3(0));
    const std::vector<BUI>* list = buildingInfo->BuildingListData.Find(t);
    if (!list) return nullptr;
    for (BUI p : *list) {
        // Parts settled earlier, with or without a view, keep their state.
        if (ViewDic.count(p)) continue;
        BuildingItemData* const* pd = buildingInfo->BuildingItemDataDic.Find(p);
        if (!pd || !*pd) continue;
        BuildingItemData* part = *pd;
        switch (Representation(part, t, f)) {
            case Look::Normal: {
                std::string name = Format("{0}_w{1}", EnumName(p), f);
                engine::GameObject* obj =
                    ObjectPool::Instance().Get(Format("World_{0}/Building", f), name, area, false);
                // The null entry also stops further attempts to load this part before ClearData.
                // The break leaves the switch, so the building's remaining parts are still made.
                if (!obj) {
                    ViewDic[p] = nullptr;  // logged by the loader
                    break;
                }
                // The area has a child named like the part that marks where it stands; its
                // position and rotation are copied onto the pooled object.
                if (engine::Transform* place = area ? area->Find(name) : nullptr) {
                    obj->transform().SetPosition(place->position());
                    obj->transform().SetRotation(place->rotation());
                } else {
                    Log::Error(
                        Format("BuildingViewCtrl: no placement {0} in the area of {1}", name, EnumName(t)));
                }
                ViewDic[p] = CreateView(part, obj, mid);
                break;
            }
            // The fixed World_1 and _w1 names fit because Representation answers Merged on map 1
            // alone.
            case Look::Merged: {
                engine::GameObject* merged = ObjectPool::Instance().Get(
                    std::string("World_1/Merge"), Format("{0}_Merge_w1", EnumName(p)), area, false);
                // ViewDic cannot hold a model without a view, so MergeObjs remembers it for
                // ClearData to recycle.
                if (merged) MergeObjs.emplace_back(merged);
                ViewDic[p] = nullptr;
                break;
            }
            case Look::Absent: ViewDic[p] = nullptr; break;
        }
    }
    // Looked up again because the part asked for may be absent from the building's list, and then
    // there is no entry at all.
    auto it = ViewDic.find(item);
    return it != ViewDic.end() ? it->second.Get() : nullptr;
}

BuildingView* BuildingViewCtrl::CreateView(BuildingItemData* data, engine::GameObject* obj,
                                           const engine::Vec3& mid) {
    BUI item = data->RefData->BuildingUnlockedItem;
    if (auto it = ViewDic.find(item); it != ViewDic.end() && it->second) {
        it->second->SetData(data, mid);
        return it->second.Get();
    }
    if (!obj) return nullptr;
    // A pooled object may still carry the component from earlier use, so it is looked for before
    // one is added.
    BuildingView* view = obj->GetComponent<BuildingView>();
    if (!view) view = obj->AddComponent<BuildingView>();
    if (!view) {
        Log::Error("BuildingView is null!");
        return nullptr;
    }
    view->Init();
    view->SetData(data, mid);
    return view;
}

// Leaves a null entry instead of erasing it, even for a part that had none. With no entry, the
// next GetView for the part would build it anew.
void BuildingViewCtrl::ClearView(BUI item) {
    auto it = ViewDic.find(item);
    if (it == ViewDic.end()) {
        ViewDic[item] = nullptr;
        return;
    }
    if (it->second) it->second->ClearData();
    it->second = nullptr;
}

// Needs buildingInfo to be set; OnCheckBuildEnd ensures that by getting its view through
// ViewOfItem first. The pieces go before the merged model comes, so the two do not overlap.
void BuildingViewCtrl::Merge(BUI item) {
    ClearView(item);
    BuildingItemData* const* pd = buildingInfo->BuildingItemDataDic.Find(item);
    if (!pd || !*pd) return;
    BuildingType t = (*pd)->RefData->BuildingType;
    engine::Transform* area = Area(t, FactoryMgr::Instance().CurFactoryID());
    engine::GameObject* merged = ObjectPool::Instance().Get(
        std::string("World_1/Merge"), Format("{0}_Merge_w1", EnumName(item)), area, false);
    if (merged) MergeObjs.emplace_back(merged);
}

// Views give back their own part objects; areas and merged models have no view to do it and are
// recycled here. With the maps emptied, the next GetView starts from nothing, still using the same
// buildingInfo.
void BuildingViewCtrl::ClearData() {
    for (auto& [item, view] : ViewDic)
        if (view) view->ClearData();
    for (auto& [type, area] : DicBuildingObj)
        if (area) ObjectPool::Instance().Recycle(&area->gameObject(), true);
    for (auto& obj : MergeObjs)
        if (obj) ObjectPool::Instance().Recycle(obj.Get(), true);
    MergeObjs.clear();
    DicBuildingObj.clear();
    DicBuildingMid.clear();
    ViewDic.clear();
}

// Goes through GetView, so an event for a building not yet shown creates it.
BuildingView* BuildingViewCtrl::ViewOfItem(BuildItemData* item) {
    if (!item || item->BuildType != BuildType::Building || !buildingInfo) return nullptr;
    BuildingItemData* part = buildingInfo->GetBuildingDataFromBuildItem(item);
    return part ? GetView(part->RefData->BuildingUnlockedItem) : nullptr;
}

// A part that already shows as merged has no view, so the handler stops early and no second merged
// model is added. EndBuild runs on every map, the swaps on map 1 alone.
void BuildingViewCtrl::OnCheckBuildEnd(BuildItemData* item) {
    BuildingView* view = ViewOfItem(item);
    if (!view) return;
    BUI done = view->BuildingData->RefData->BuildingUnlockedItem;
    view->EndBuild();
    if (FactoryMgr::Instance().CurFactoryID() != 1) return;
    switch (done) {
        case BUI::Cloister_Wall:
        case BUI::Ring_support_Base:
        case BUI::WorkRoom_Wall:
        case BUI::RestRoom_1_Wall:
        case BUI::RestRoom_2_Wall:
        case BUI::RestRoom_3_Wall:
        case BUI::GrowRoom_1_Wall:
        case BUI::GrowRoom_2_Wall:
        case BUI::ResearchRoom_Wall: Merge(done); break;
        case BUI::Cloister_Floor:
        case BUI::WorkRoom_Floor:
        case BUI::ResearchRoom_Floor:
        case BUI::RestRoom_1_Floor:
        case BUI::RestRoom_2_Floor:
        case BUI::RestRoom_3_Floor:
        case BUI::GrowRoom_1_Floor:
        case BUI::GrowRoom_2_Floor: {
            // The floor's merged model carries the frame too.
            BUI frame = static_cast<BUI>(static_cast<int>(done) - 1);
            std::string name = EnumName(done);
            name.replace(name.size() - 5, 5, "Frame");
            if (auto f = ParseEnumName<BUI>(name, false)) frame = *f;
            ClearView(frame);
            Merge(done);
            break;
        }
        // The transmitter's merged model replaces the whole tower, so the seven other parts give
        // up their pieces first.
        case BUI::CommsTower_Transmitter:
            for (BUI p : {BUI::CommsTower_Frame, BUI::CommsTower_Floor, BUI::CommsTower_SolarPanel,
                          BUI::CommsTower_Fence, BUI::CommsTower_TowerBase, BUI::CommsTower_TowerFrame,
                          BUI::CommsTower_TowerTop})
                ClearView(p);
            Merge(done);
            break;
        // Same pattern as the tower: four parts are cleared and the top brings the merged model.
        case BUI::EnergyCenter_EnergyTop:
            for (BUI p : {BUI::EnergyCenter_EnergyBase, BUI::EnergyCenter_EnergyFrame,
                          BUI::EnergyCenter_EnergyRing, BUI::EnergyCenter_EnergyCore})
                ClearView(p);
            Merge(done);
            break;
        default: break;
    }
}

void BuildingViewCtrl::OnBuildCurrencyChange(BuildItemData* item) {
    BuildingView* view = ViewOfItem(item);
    if (!view) return;
    // The overlay is created together with the view, so it needs no null check here.
    view->buildUI->RefreshCurrency();
    // Every credited unit shows at once, whoever delivered it.
    view->RefreshView();
}

void BuildingViewCtrl::OnHideBuildUIAll() {
    for (auto& [item, view] : ViewDic)
        if (view) view->buildUI->HideUI();
}
