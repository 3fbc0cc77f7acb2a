#pragma once
// IBuildData: what the player queues and the workers supply: a building part or one facility level.

#include <cstdint>

#include "model/ModelEnums.h"

class BuildItemData;

class IBuildData {
public:
    virtual ~IBuildData() = default;

    virtual float GetProgress() { return 0.0f; }
    virtual bool IsCanBuild() { return false; }
    // The build item that carries this item's state and material requirement.
    virtual BuildItemData* GetBuildItem() = 0;

    // Queue order, given when queued.
    int32_t BuildID = 0;
    ::BuildType BuildType = ::BuildType::Building;
};
