#pragma once
// FacilityViewCtrl: the facilities of one world view. Places their objects (the lifts are part of the
// world, machines and the portal come from the pool at their map points), gives each the right view and
// answers which view supplies a material. The handlers it shares with the building views are
// BuildViewCtrl's.

#include <map>
#include <set>

#include "engine/scene/GameObject.h"
#include "model/ModelEnums.h"
#include "world/BuildViewCtrl.h"
#include "world/FacilityView.h"

class BuildItemData;
class FacilityData;
class FacilityInfo;
class FactoryView;

class FacilityViewCtrl : public BuildViewCtrl {
public:
    FacilityViewCtrl(engine::GameObject* root, FactoryView* factoryView);

    // Views of the lifts, the default facilities and every facility built before; then a full rescan.
    void SetData(FacilityInfo* facilityInfo);
    FacilityView* GetView(FacilityType type);
    FacilityView* CreateView(FacilityData* data, engine::GameObject* obj);
    // The view of the facility that makes `type`; none for a material nobody makes.
    FacilityView* GetViewFromEnumCurrencyState(EnumCurrencyType type);
    static FacilityType SupplierOf(EnumCurrencyType type);
    void ClearData();
    // Production of every facility that has been built at least once; only while play runs.
    void Update();
    void AddBaseMat();
    void OnRefreshResourcesCount();

    void OnCheckBuildEnd(BuildItemData* item);
    void OnBuildCurrencyChange(BuildItemData* item);
    void OnHideBuildUIAll();

    FacilityInfo* facilityInfo = nullptr;
    std::map<FacilityType, engine::Ref<engine::Transform>> DicFacilityObj;
    std::map<FacilityType, engine::Ref<FacilityView>> ViewDic;

protected:
    IBuild* BuildViewOf(BuildItemData* item) override { return ViewOfItem(item); }

private:
    FacilityView* ViewOfItem(BuildItemData* item);
    std::set<FacilityType> creating_;
};
