#pragma once
// TrailRenderer: a camera-facing ribbon behind a moving object. Points older than `time` fade out.
// Prefab fields: time, startWidth, endWidth, startColor, endColor, minVertexDistance, emitting, material.

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine {

class TrailRenderer : public Component {
public:
    struct Point {
        Vec3 position;
        float age = 0;
    };

    float time = 0.5f;
    float startWidth = 0.2f;
    float endWidth = 0.0f;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    float minVertexDistance = 0.1f;
    bool emitting = true;
    std::shared_ptr<Material> material;

    void Clear() { points_.clear(); }
    const std::vector<Point>& points() const { return points_; }
    // Adds the object's position when it moved far enough and ages the points.
    void Advance(float dt);

    void Load(FieldReader& fields) override;
    static const std::vector<TrailRenderer*>& All();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Point> points_;  // oldest first
};

}  // namespace engine
