#pragma once
// Camera: what a view of the scene needs (projection and clear colour). The renderer draws through the
// main camera; headless runs keep the same object so that camera logic behaves identically.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Camera : public Component {
public:
    ~Camera() override;
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;
    Color background{0, 0, 0, 1};
    int depth = 0;

    // The first enabled camera tagged "MainCamera".
    static Camera* main();

    void Load(FieldReader& fields) override;

protected:
    // Enabled cameras are listed, so that main() needs no walk over the scene.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

// Light: one directional light and the ambient term of the lit materials.
class Light : public Component {
public:
    Color color{1, 0.96f, 0.9f, 1};
    float intensity = 1.0f;
    Color ambient{0.35f, 0.38f, 0.45f, 1};

    static Light* main();
    void Load(FieldReader& fields) override;
};

}  // namespace engine
