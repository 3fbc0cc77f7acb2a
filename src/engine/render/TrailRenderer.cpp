/*
 * Records the recent path of moving objects as lists of aged points and keeps a list of the
 * enabled trails. Enabling enters a trail in that list; disabling takes it out and forgets its
 * path. Between the two, Advance ages, expires and adds points, using the settings that Load read.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/scene/FieldReader.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {
std::vector<TrailRenderer*>& List() {
    static std::vector<TrailRenderer*> list;
    return list;
}
constexpr size_t kMaxPoints = 512;
}  // namespace

const std::vector<TrailRenderer*>& TrailRenderer::All() { return List(); }
void TrailRenderer::OnEnable() { List().push_back(this); }
void TrailRenderer::OnDisable() {
    std::erase(List(), this);
    points_.clear();
}

void TrailRenderer::Advance(float dt) {
    if (dt > 0)
        for (auto& p : points_) p.age += dt;
    // Expiry comes before the emitting check, so a trail that stopped emitting still shrinks away.
    std::erase_if(points_, [this](const Point& p) { return p.age > time; });
    if (!emitting) return;
    Vec3 pos = transform().position();
    if (points_.empty() || glm::distance(points_.back().position, pos) >= minVertexDistance) {
        points_.push_back(Point{pos, 0});
        if (points_.size() > kMaxPoints) points_.erase(points_.begin());
    } else {
        // The head follows the object between recorded points.
        points_.back().position = pos;
        points_.back().age = 0;
    }
}

void TrailRenderer::Load(FieldReader& f) {
    time = std::max(0.0f, f.Float("time", time));
    startWidth = f.Float("startWidth", startWidth);
    endWidth = f.Float("endWidth", endWidth);
    startColor = f.ColorValue("startColor", startColor);
    endColor = f.ColorValue("endColor", endColor);
    // The floor matters: at 0 the distance test in Advance would pass for an object at rest and
    // add a point on every call.
    minVertexDistance = std::max(0.001f, f.Float("minVertexDistance", minVertexDistance));
    emitting = f.Bool("emitting", emitting);
    if (f.Has("material")) material = Material::Load(f.String("material"), f.Where());
}

}  // namespace engine
