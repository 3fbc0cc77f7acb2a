#pragma once
// BuildingData: one building of a world and its parts in table order.

#include <vector>

class BuildingInfo;
class BuildingItemData;
class RefBuildingData;

class BuildingData {
public:
    BuildingData(RefBuildingData* config, BuildingInfo* buildingInfo)
        : config(config), buildingInfo(buildingInfo) {}

    RefBuildingData* config;
    BuildingInfo* buildingInfo;
    std::vector<BuildingItemData*> buildingItemDatas;
};
