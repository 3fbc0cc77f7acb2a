#pragma once
// IBuildUIPos / BuildingUIPos: where a build's progress overlay and its queue marker are drawn.

#include "engine/core/Math.h"

class IBuildUIPos {
public:
    virtual ~IBuildUIPos() = default;
    virtual engine::Vec3 GetBuildUIPos() const { return engine::Vec3(0.0f); }
    virtual engine::Vec3 GetSchedulePos() const { return engine::Vec3(0.0f); }
};

class BuildingUIPos : public IBuildUIPos {
public:
    // The overlay floats a little above the level-up point.
    engine::Vec3 GetBuildUIPos() const override { return UIPosLevelUp + 1.62f * engine::Vec3(0, 1, 0); }
    engine::Vec3 GetSchedulePos() const override { return SchedulePosTR; }
    void SetData(const engine::Vec3& uiPosLevelUp, const engine::Vec3& schedulePosTR) {
        UIPosLevelUp = uiPosLevelUp;
        SchedulePosTR = schedulePosTR;
    }

    engine::Vec3 UIPosLevelUp{0.0f};
    engine::Vec3 SchedulePosTR{0.0f};
};
