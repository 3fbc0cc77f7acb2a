#pragma once
// GraphModifierRegion: a box or polygon on a scene object that sets the tag and / or the walkability of
// the grid nodes inside it. Enabled regions with `applyOnScan` are applied at the end of every scan and
// region update that covers them; Apply() changes the active grid at once.
//
// Shapes are in the object's local space: a box of `size` around `center` (its height counts only when
// size.y > 0), or a polygon of `points` in the local x-z plane (of any height).

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"
#include "engine/scene/Component.h"

namespace engine {

class GridGraph;
struct CellRect;

class GraphModifierRegion : public Component {
public:
    enum class Shape { Box, Polygon };

    Shape shape = Shape::Box;
    Vec3 center{0.0f};
    Vec3 size{1.0f, 1.0f, 1.0f};
    std::vector<Vec3> points;
    bool modifyTag = false;
    int tag = 0;
    bool modifyWalkability = false;
    bool walkable = true;
    bool applyOnScan = true;

    // Applies the region to the active grid now; returns the number of nodes inside it. A degenerate shape
    // or a tag outside 0..31 is logged and changes nothing (returns -1).
    int Apply();
    int ApplyTo(GridGraph& graph, const CellRect* clip = nullptr) const;
    // False, with the reason, for shapes and tags that cannot be applied.
    bool Validate(std::string& why) const;
    bool Contains(const Vec3& worldPoint) const;
    // World box around the shape (unbounded in height where the shape is).
    Bounds worldBounds() const;

    // Applies every enabled region marked to apply on scan, in the order they were enabled, inside `rect`.
    static void ApplyOnScan(GridGraph& graph, const CellRect& rect);

    void Load(FieldReader& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
