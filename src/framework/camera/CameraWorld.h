#pragma once
// ICameraWorld: what the camera's wide view asks of the construction model above it: which world is
// played and how far its station has grown.

#include "framework/service/Service.h"

class ICameraWorld {
public:
    virtual ~ICameraWorld() = default;
    // The current world's number (FactoryMgr).
    virtual int CurFactoryId() const = 0;
    // The current station's grade (BuildingInfo).
    virtual int StationGrade() const = 0;
};

// Unbound: world 0, grade 0 (the plain wide view).
class NullCameraWorld final : public ICameraWorld {
public:
    int CurFactoryId() const override {
        log_.Reached("the camera takes world 0");
        return 0;
    }
    int StationGrade() const override {
        log_.Reached("the camera takes grade 0");
        return 0;
    }

private:
    NullServiceLog log_{"The camera's world"};
};

using CameraWorld = Service<ICameraWorld, NullCameraWorld>;
