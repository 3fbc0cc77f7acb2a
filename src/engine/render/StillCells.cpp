/*
 * Finds opaque renderers that have stopped changing, merges their meshes into world-space buffers
 * per cube of space and picks what to draw from those buffers. A frame runs BeginFrame, then Track
 * per renderer, then Update, then Select. Track compares a renderer with its stored state and
 * queues an item once it is still; Update groups the items by cell key, bakes the cells whose
 * member list differs and drops those without items; Select culls the cells and lists index runs.
 * Draws point into the cell map, so they must not be used past the next Update or Clear.
 */
#include "engine/render/StillCells.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/render/FrameView.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
namespace {
// Counts for the whole process rather than per cell, so a cell dropped and later baked again under
// the same key cannot be mistaken for its old self. The first value is 1; a Cell not baked yet
// holds 0.
uint64_t NextVersion() {
    static uint64_t v = 0;
    return ++v;
}
}  // namespace

// Packs three 21-bit cell coordinates and the kind into 64 bits: x from bit 43, y from bit 22, z
// from bit 1, kind in bit 0. Adding 1048576 keeps negative cells unsigned: a coordinate of -3
// gives floor(-0.1875) = -1, stored as 1048575. Positions beyond the range share the outermost
// cell. NaN would pass the clamp and reach an undefined integer cast, so Track tests the position
// first.
uint64_t StillCells::CellKey(Vec3 p, int kind) {
    auto axis = [](float v) {
        float c = std::clamp(std::floor(v / kCellSize), -1048576.0f, 1048575.0f);
        return static_cast<uint64_t>(static_cast<int64_t>(c) + 1048576) & 0x1FFFFF;
    };
    return (axis(p.x) << 43) | (axis(p.y) << 22) | (axis(p.z) << 1) | static_cast<uint64_t>(kind & 1);
}

void StillCells::BeginFrame() {
    items_.clear();
    removed_.clear();
    draws_.clear();
    runs_.clear();
    drawnRenderers_ = culledRenderers_ = 0;
    ++frameNo_;
    seen_ = 0;
}

// BeginFrame comes first because it empties removed_; the keys recorded here must be read before
// the next BeginFrame.
void StillCells::Clear() {
    BeginFrame();
    for (const auto& [key, cell] : cells_) removed_.push_back(key);
    cells_.clear();
    states_.clear();
}

// A difference in a single bit of the matrix or colour restarts the count at 0, so a renderer
// first tracked in frame 1 and left alone returns true from frame 5 on.
bool StillCells::Track(const MeshRenderer* r, const Mesh* mesh, const Mat4& model, const Color& color,
                       int kind) {
    State& s = states_[r];
    bool same = s.valid && s.serial == r->enableSerial() && s.meshId == mesh->id && s.kind == kind &&
                std::memcmp(&s.model, &model, sizeof(Mat4)) == 0 &&
                std::memcmp(&s.color, &color, sizeof(Color)) == 0;
    s.seen = frameNo_;
    ++seen_;
    if (!same) {
        s.model = model;
        s.color = color;
        s.serial = r->enableSerial();
        s.meshId = mesh->id;
        s.kind = kind;
        s.stableFrames = 0;
        s.valid = true;
        return false;
    }
    if (s.stableFrames < kStillFrames) ++s.stableFrames;
    Vec3 at(model[3]);
    if (s.stableFrames < kStillFrames || !std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(at.z))
        return false;
    items_.push_back(Item{CellKey(at, kind), r, mesh, model, color});
    return true;
}

void StillCells::Update() {
    // Stable, so that renderers of one cell keep the order of their Track calls; otherwise equal
    // member sets could compare as different and cause needless bakes.
    std::stable_sort(items_.begin(), items_.end(),
                     [](const Item& a, const Item& b) { return a.cell < b.cell; });
    for (size_t first = 0; first < items_.size();) {
        size_t last = first;
        while (last < items_.size() && items_[last].cell == items_[first].cell) ++last;
        Cell& cell = cells_[items_[first].cell];
        cell.seen = frameNo_;
        // Comparing renderer pointers is enough: one whose matrix, colour, mesh or serial changed
        // is held back by Track for a few frames, which alters the member list before it returns.
        // A cell just created here has no members, so it is baked too.
        bool same = cell.members.size() == last - first;
        for (size_t i = first; same && i < last; ++i) same = cell.members[i - first] == items_[i].renderer;
        if (!same) Bake(cell, first, last);
        first = last;
    }
    for (auto it = cells_.begin(); it != cells_.end();) {
        if (it->second.seen == frameNo_) {
            ++it;
            continue;
        }
        removed_.push_back(it->first);
        it = cells_.erase(it);
    }
    // Forget renderers that were destroyed or disabled, now and then rather than every frame.
    if (states_.size() > 2 * seen_ + 256)
        std::erase_if(states_, [this](const auto& e) { return e.second.seen != frameNo_; });
}

void StillCells::Bake(Cell& cell, size_t first, size_t last) {
    std::vector<Vertex>& vertices = cell.vertices;
    std::vector<uint32_t>& indices = cell.indices;
    vertices.clear();
    indices.clear();
    cell.members.clear();
    cell.version = NextVersion();
    cell.kind = static_cast<int>(items_[first].cell & 1);
    // Inverted bounds, so that the first vertex sets both of them.
    cell.min = Vec3(std::numeric_limits<float>::max());
    cell.max = Vec3(-std::numeric_limits<float>::max());
    for (size_t i = first; i < last; ++i) {
        const Item& it = items_[i];
        cell.members.push_back(it.renderer);
        const Mat4& m = it.model;
        glm::mat3 m3(m);
        // The same normal as the instanced shader: M·(n / s²) is the inverse-transpose for rotation × scale.
        Vec3 s2(glm::dot(m3[0], m3[0]), glm::dot(m3[1], m3[1]), glm::dot(m3[2], m3[2]));
        // The floor avoids dividing by zero on a flattened axis. With a scale of 2 along x, s2.x
        // is 4: the normal's x is divided by 4, then doubled by m3, which leaves half.
        s2 = glm::max(s2, Vec3(1e-8f));
        auto base = static_cast<uint32_t>(vertices.size());
        for (const engine::Vertex& v : it.mesh->vertices) {
            Vec3 p(m * Vec4(v.position, 1));
            Vec3 n = m3 * (v.normal / s2);
            float len = glm::length(n);
            vertices.push_back(Vertex{p, len > 0 ? n / len : n, it.color});
            cell.min = glm::min(cell.min, p);
            cell.max = glm::max(cell.max, p);
        }
        // Mesh indices count from the mesh's own first vertex, so index 2 of a mesh added after 24
        // vertices becomes 26.
        for (uint32_t index : it.mesh->indices) indices.push_back(base + index);
    }
    // Sort the triangles by the way they face. The geometric normal of the wound triangle is what the
    // GL culls by, so a range judged back-facing here is one the GL would have dropped.
    for (auto& f : facingIndices_) f.clear();
    float lo[kFacings], hi[kFacings];
    std::fill(std::begin(lo), std::end(lo), std::numeric_limits<float>::max());
    std::fill(std::begin(hi), std::end(hi), -std::numeric_limits<float>::max());
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        uint32_t i0 = indices[t], i1 = indices[t + 1], i2 = indices[t + 2];
        // Slanted and degenerate triangles stay in this last group, which Select does not test
        // against the camera.
        int facing = kFacings - 1;
        if (i0 < vertices.size() && i1 < vertices.size() && i2 < vertices.size()) {
            const Vec3 &a = vertices[i0].position, &b = vertices[i1].position, &c = vertices[i2].position;
            Vec3 g = glm::cross(b - a, c - a);
            float len = glm::length(g);
            for (int axis = 0; len > 1e-12f && axis < 3; ++axis) {
                float n = g[axis] / len;
                // Accepts normals within about a quarter of a degree of the axis, so at most one
                // axis can match. A normal along -y has axis 1 and lands in group 3.
                if (std::fabs(n) < 0.99999f) continue;
                facing = axis * 2 + (n > 0 ? 0 : 1);
                lo[facing] = std::min({lo[facing], a[axis], b[axis], c[axis]});
                hi[facing] = std::max({hi[facing], a[axis], b[axis], c[axis]});
            }
        }
        facingIndices_[facing].insert(facingIndices_[facing].end(), {i0, i1, i2});
    }
    indices.clear();
    for (int f = 0; f < kFacings; ++f) {
        cell.ranges[f].first = static_cast<uint32_t>(indices.size());
        cell.ranges[f].count = static_cast<uint32_t>(facingIndices_[f].size());
        // Faces turned towards +axis are seen from above their highest point only, and the other way round.
        cell.ranges[f].limit = f % 2 == 0 ? hi[f] : lo[f];
        indices.insert(indices.end(), facingIndices_[f].begin(), facingIndices_[f].end());
    }
}

// Clears its own results first, so it can run again for another view after the same Update.
void StillCells::Select(const FrameView& view) {
    draws_.clear();
    runs_.clear();
    selected_.clear();
    drawnRenderers_ = culledRenderers_ = 0;
    for (auto& [key, cell] : cells_) {
        if (cell.indices.empty()) continue;
        bool outside = false;
        for (const Vec4& p : view.planes) {
            // The box corner furthest along the plane's normal.
            Vec3 far(p.x >= 0 ? cell.max.x : cell.min.x, p.y >= 0 ? cell.max.y : cell.min.y,
                     p.z >= 0 ? cell.max.z : cell.min.z);
            // If even this corner is behind the plane, the whole box is. A box outside the view
            // but behind no single plane is kept, which costs a draw and loses nothing.
            outside = outside || glm::dot(Vec3(p), far) + p.w < 0;
        }
        if (outside) {
            culledRenderers_ += static_cast<int>(cell.members.size());
            continue;
        }
        cell.depth = glm::dot((cell.min + cell.max) * 0.5f - view.cameraPosition, view.cameraForward);
        selected_.emplace_back(key, &cell);
    }
    std::sort(selected_.begin(), selected_.end(),
              [](const auto& a, const auto& b) { return a.second->depth < b.second->depth; });
    for (const auto& [key, cell] : selected_) {
        drawnRenderers_ += static_cast<int>(cell->members.size());
        // Stores an index into runs_ rather than a pointer, because the vector may reallocate as
        // later cells add to it.
        Draw d{key, cell, runs_.size(), 0};
        // Runs of ranges that may face the camera.
        uint32_t runFirst = 0, runCount = 0;
        auto endRun = [&] {
            if (runCount == 0) return;
            runs_.push_back(Run{runFirst, runCount});
            runCount = 0;
        };
        // Ranges lie back to back in the index buffer, so kept neighbours join into one run and
        // empty ranges do not break it. With counts 36, 12, 6 and 6 and the second turned away,
        // the runs are {0, 36} and {48, 12}.
        for (int f = 0; f < kFacings; ++f) {
            const FacingRange& r = cell->ranges[f];
            if (r.count == 0) continue;
            bool away = false;
            if (f < kFacings - 1) {
                int axis = f / 2;
                float sign = f % 2 == 0 ? 1.0f : -1.0f;
                // A perspective camera sees a face only from in front of its plane; an orthographic one
                // only when looking against its normal. The margins keep edge-on faces.
                away = view.orthographic ? sign * view.cameraForward[axis] > 1e-4f
                                         : sign * (view.cameraPosition[axis] - r.limit) < -1e-3f;
            }
            if (away) {
                endRun();
                continue;
            }
            if (runCount == 0) runFirst = r.first;
            runCount += r.count;
        }
        endRun();
        // Can be 0 when no range was kept; the cell is still listed and its members count as
        // drawn.
        d.runCount = runs_.size() - d.firstRun;
        draws_.push_back(d);
    }
}

}  // namespace engine
