#pragma once
// BuildingViewCtrl: the building parts of one world view. A building's area and the views of all its
// parts are made together the first time any of its parts is asked for; on the first map finished
// structure is shown by pre-merged models instead of the pieces. The handlers it shares with the
// facility views are BuildViewCtrl's.

#include <map>
#include <vector>

#include "engine/scene/GameObject.h"
#include "model/ModelEnums.h"
#include "world/BuildViewCtrl.h"
#include "world/BuildingView.h"

class BuildItemData;
class BuildingInfo;
class BuildingItemData;
class FactoryView;

class BuildingViewCtrl : public BuildViewCtrl {
public:
    BuildingViewCtrl(engine::GameObject* root, FactoryView* factoryView);

    // Makes the views of every building that has a finished part.
    void SetData(BuildingInfo* buildingInfo);
    // The part's view; none for a part shown by a merged model or missing from the world.
    BuildingView* GetView(BuildingUnlockedItem item);
    BuildingView* CreateView(BuildingItemData* data, engine::GameObject* obj, const engine::Vec3& midPos);
    // Returns every area, part and merged model to the pool.
    void ClearData();

    void OnCheckBuildEnd(BuildItemData* item);
    void OnBuildCurrencyChange(BuildItemData* item);
    void OnHideBuildUIAll();

    BuildingInfo* buildingInfo = nullptr;
    std::map<BuildingType, engine::Ref<engine::Transform>> DicBuildingObj;
    std::map<BuildingType, engine::Ref<engine::Transform>> DicBuildingMid;
    // An entry without a view: the part is shown by a merged model (its own or another part's).
    std::map<BuildingUnlockedItem, engine::Ref<BuildingView>> ViewDic;
    std::vector<engine::Ref<engine::GameObject>> MergeObjs;

protected:
    IBuild* BuildViewOf(BuildItemData* item) override { return ViewOfItem(item); }

private:
    enum class Look { Normal, Merged, Absent };
    Look Representation(BuildingItemData* part, BuildingType type, int factoryId) const;
    BuildingView* ViewOfItem(BuildItemData* item);
    engine::Transform* Area(BuildingType type, int factoryId);
    void Merge(BuildingUnlockedItem item);
    void ClearView(BuildingUnlockedItem item);
};
