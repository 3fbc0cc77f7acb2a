#pragma once
// CameraCtrl: the game's camera: the station's drag limits, a 30°–45° zoom, and the wide look-out view
// that opens when the camera is pushed to the far edge of the second map once its station has grown.

#include "framework/camera/BaseCameraMsgDoubleFinger.h"

class CameraCtrl : public Tallow::BaseCameraMsgDoubleFinger {
public:
    explicit CameraCtrl(engine::Camera* camera);

    float OutLookFieldOfView = 60;
    float MinTolerance = 1;
    float MaxTolerance = 5;
    bool isLookOut = false;

    void Update() override;
    // Opens (60°) or closes (back to the widest zoom) the wide view.
    void LookOut(bool value);
    // Glides to (point x, current height, point z) in 0.5 s and holds there for `waitTime` seconds from
    // now; the camera then eases back to where it was aimed before.
    void SetTargetPos(const engine::Vec3& point, float waitTime);

    // The map and station grade that open the wide view.
    static constexpr int kLookOutFactoryId = 2;
    static constexpr int kLookOutMinGrade = 7;
};
