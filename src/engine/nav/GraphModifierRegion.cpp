/*
 * Changes the tag, the walkability or both on the grid cells whose node lies inside a box or
 * polygon placed by the object's transform. Enabled regions register in a shared list, which
 * ApplyOnScan walks to modify a scanned rectangle, while Apply works on the active navigation
 * graph at once. Both go through ApplyTo, which validates the shape, narrows the grid to the cells
 * under worldBounds and tests each of them with Contains. Load fills the fields and reports bad
 * values, but ApplyTo validates again before it touches the grid.
 */
#include "engine/nav/GraphModifierRegion.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/nav/GridGraph.h"
#include "engine/nav/Navigation.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

// Never destroyed: regions of the scene may still be disabled while statics are torn down at exit.
std::vector<GraphModifierRegion*>& Enabled() {
    // Holds plain pointers and owns no region: OnEnable adds an entry and OnDisable must remove it
    // before the region goes away.
    static auto* list = new std::vector<GraphModifierRegion*>();
    return *list;
}

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

constexpr float kTall = 1e6f;  // stands in for "any height"

}  // namespace

void GraphModifierRegion::OnEnable() {
    auto& list = Enabled();
    // The search keeps a region from being listed twice, which would apply it twice on each scan.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void GraphModifierRegion::OnDisable() { std::erase(Enabled(), this); }

// `why` is written only on failure. A box needs no positive height, because a size.y of 0 or less
// means any height.
bool GraphModifierRegion::Validate(std::string& why) const {
    if (modifyTag && (tag < 0 || tag > 31)) {
        why = "tag " + std::to_string(tag) + " is outside 0..31";
        return false;
    }
    if (shape == Shape::Box) {
        if (!Finite(center) || !Finite(size) || !(size.x > 0.0f) || !(size.z > 0.0f)) {
            why = "the box needs a finite centre and a size above 0 along x and z";
            return false;
        }
        return true;
    }
    if (points.size() < 3) {
        why = "a polygon needs at least 3 points (has " + std::to_string(points.size()) + ")";
        return false;
    }
    // Twice the signed area in the x-z plane, summed edge by edge. The square (0,0), (2,0), (2,2),
    // (0,2) gives 0 + 4 + 4 + 0 = 8. The sign depends on the winding, hence the fabs below.
    double area2 = 0.0;
    for (size_t i = 0; i < points.size(); ++i) {
        const Vec3& a = points[i];
        const Vec3& b = points[(i + 1) % points.size()];
        if (!Finite(a)) {
            why = "a polygon point is NaN or infinite";
            return false;
        }
        area2 += static_cast<double>(a.x) * b.z - static_cast<double>(b.x) * a.z;
    }
    if (std::fabs(area2) < 1e-6) {
        why = "the polygon has no area (its points lie on a line)";
        return false;
    }
    return true;
}

// The point is brought into local space, so the shape moves, turns and scales with its object.
// Height matters only for a box with a positive size.y.
bool GraphModifierRegion::Contains(const Vec3& worldPoint) const {
    Vec3 p = transform().InverseTransformPoint(worldPoint);
    if (shape == Shape::Box) {
        Vec3 d = glm::abs(p - center);
        if (d.x > size.x * 0.5f || d.z > size.z * 0.5f) return false;
        return !(size.y > 0.0f) || d.y <= size.y * 0.5f;
    }
    // Even-odd rule in the local x-z plane.
    bool inside = false;
    // `j` trails `i` by one and starts at the last point, so the closing edge is tested as well.
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Vec3& a = points[i];
        const Vec3& b = points[j];
        // Counts the edges crossed going towards +x. The first test needs the ends on different
        // sides of p.z, which also rules out a zero divisor.
        if ((a.z > p.z) != (b.z > p.z) && p.x < (b.x - a.x) * (p.z - a.z) / (b.z - a.z) + a.x)
            inside = !inside;
    }
    return inside;
}

Bounds GraphModifierRegion::worldBounds() const {
    const Transform& t = transform();
    // Starts inside out, so the first point added sets both corners.
    Bounds b{Vec3(std::numeric_limits<float>::infinity()), Vec3(-std::numeric_limits<float>::infinity())};
    auto add = [&](const Vec3& local) { b.Encapsulate(t.TransformPoint(local)); };
    if (shape == Shape::Box) {
        Vec3 h = size * 0.5f;
        if (!(size.y > 0.0f)) h.y = 0.0f;
        // The bits of `i` pick the sign on each axis: 5 is +x, -y, +z. All eight corners are
        // needed because a rotated box can have its extremes at any of them.
        for (int i = 0; i < 8; ++i)
            add(center + Vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z));
        if (!(size.y > 0.0f)) {
            b.min.y = -kTall;
            b.max.y = kTall;
        }
        return b;
    }
    for (const Vec3& p : points) add(p);
    b.min.y = -kTall;
    b.max.y = kTall;
    return b;
}

// Returns the number of cells inside, whether or not a modifier is switched on; 0 for an empty
// graph and -1 for an invalid region.
int GraphModifierRegion::ApplyTo(GridGraph& graph, const CellRect* clip) const {
    std::string why;
    if (!Validate(why)) {
        Log::Error("GraphModifierRegion on \"" + gameObject().name() + "\": " + why +
                   "; grid left as it was");
        return -1;
    }
    if (graph.empty()) return 0;
    CellRect r = graph.RectOf(worldBounds());
    if (clip)
        r = {std::max(r.x0, clip->x0), std::max(r.z0, clip->z0), std::min(r.x1, clip->x1),
             std::min(r.z1, clip->z1)};
    int inside = 0;
    for (int z = r.z0; z < r.z1; ++z)
        for (int x = r.x0; x < r.x1; ++x) {
            int i = graph.Index(x, z);
            if (!Contains(graph.NodePosition(i))) continue;
            ++inside;
            if (modifyTag) graph.SetTag(i, tag);
            if (modifyWalkability) graph.SetWalkable(i, walkable);
        }
    return inside;
}

int GraphModifierRegion::Apply() { return ApplyTo(Navigation::Active().graph()); }

// Regions run in the order they were enabled, so where two overlap the later one wins. An invalid
// region logs its error and the rest still apply.
void GraphModifierRegion::ApplyOnScan(GridGraph& graph, const CellRect& rect) {
    // Copied: nothing stops a region from being disabled while the list is walked.
    auto regions = Enabled();
    for (GraphModifierRegion* region : regions)
        if (region->applyOnScan) region->ApplyTo(graph, &rect);
}

// Current values serve as defaults, so a field missing from the data stays as it is.
void GraphModifierRegion::Load(FieldReader& fields) {
    std::string kind = fields.String("shape", shape == Shape::Box ? "Box" : "Polygon");
    if (kind == "Box") {
        shape = Shape::Box;
    } else if (kind == "Polygon") {
        shape = Shape::Polygon;
    } else {
        fields.BadValue("shape", "must be \"Box\" or \"Polygon\"; using Box");
        shape = Shape::Box;
    }
    center = fields.Vector3("center", center);
    size = fields.Vector3("size", size);
    if (const auto* raw = fields.Raw("points")) {
        // When present, the list replaces the old points completely; one bad entry discards them
        // all.
        points.clear();
        bool bad = !raw->is_array();
        for (size_t i = 0; !bad && i < raw->size(); ++i) {
            const auto& p = (*raw)[i];
            float v[3] = {0, 0, 0};
            bad = !p.is_array() || p.size() < 2 || p.size() > 3;
            for (size_t k = 0; !bad && k < p.size(); ++k) bad = !FieldReader::ToFloat(p[k], v[k]);
            if (bad) break;
            // Two numbers are x and z.
            points.push_back(p.size() == 2 ? Vec3(v[0], 0.0f, v[1]) : Vec3(v[0], v[1], v[2]));
        }
        if (bad) {
            fields.BadValue("points", "must be a list of [x, y, z] or [x, z] numbers; no points");
            points.clear();
        }
    }
    modifyTag = fields.Bool("modifyTag", modifyTag);
    tag = fields.Int("tag", tag);
    modifyWalkability = fields.Bool("modifyWalkability", modifyWalkability);
    walkable = fields.Bool("walkable", walkable);
    applyOnScan = fields.Bool("applyOnScan", applyOnScan);
    std::string why;
    if (!Validate(why))
        fields.BadValue(shape == Shape::Box ? "size" : "points", why + "; the region changes nothing");
}

}  // namespace engine
