/*
 * Builds primitive meshes from a kind and a size and shares them through a cache. Mesh::Primitive
 * cleans the size, looks it up and, on a miss, has Build fill the vertices and indices before it
 * computes the bounds and gives out an id. Build composes each shape from quads, discs and
 * surfaces of revolution, which append through Builder. Triangles wind counter-clockwise seen from
 * outside, which back-face culling depends on.
 */
#include "engine/render/Mesh.h"

#include <cmath>
#include <map>
#include <mutex>
#include <tuple>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// Appends to a mesh it only refers to, so several parts can go into one mesh; indices count from
// the mesh's first vertex.
struct Builder {
    Mesh& m;
    uint32_t Add(Vec3 p, Vec3 n, Vec2 uv) {
        m.vertices.push_back(Vertex{p, n, uv});
        return static_cast<uint32_t>(m.vertices.size() - 1);
    }
    void Tri(uint32_t a, uint32_t b, uint32_t c) { m.indices.insert(m.indices.end(), {a, b, c}); }
    // Counter-clockwise seen from the side the normal points to.
    void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
        uint32_t i0 = Add(a, n, {0, 0}), i1 = Add(b, n, {1, 0}), i2 = Add(c, n, {1, 1}),
                 i3 = Add(d, n, {0, 1});
        Tri(i0, i1, i2);
        Tri(i0, i2, i3);
    }
};

// Each face has its own four vertices, 24 in all, so that normals stay flat at the edges. For h =
// (1, 2, 3) the +x face has c = (1, 0, 0), du = (0, 2, 0), dv = (0, 0, 3) and starts at (1, -2,
// -3).
void Box(Builder& b, Vec3 h) {
    const Vec3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& f : n) {
        // Two axes spanning the face, chosen so that (u × v) = f.
        Vec3 u = std::fabs(f.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
        Vec3 v = glm::cross(f, u);
        u = glm::cross(v, f);
        Vec3 c = f * h, du = u * h, dv = v * h;
        b.Quad(c - du - dv, c + du - dv, c + du + dv, c - du + dv, f);
    }
}

// A surface of revolution around y from a profile of (radius, y, normal radial, normal y) points.
void Lathe(Builder& b, const std::vector<Vec4>& profile, int segments) {
    uint32_t base = static_cast<uint32_t>(b.m.vertices.size());
    int rows = static_cast<int>(profile.size());
    // The first column is repeated at the end, so that the texture's u can reach 1 there instead
    // of jumping back to 0.
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * kPi * s / segments;
        float ca = std::cos(a), sa = std::sin(a);
        for (int r = 0; r < rows; ++r) {
            const Vec4& p = profile[r];
            // The tiny y term keeps normalize from dividing by zero if a profile point has no
            // normal.
            Vec3 n = glm::normalize(Vec3(p.z * ca, p.w, p.z * sa) + Vec3(0, 1e-6f, 0));
            b.Add({p.x * ca, p.y, p.x * sa}, n, {float(s) / segments, float(r) / (rows - 1)});
        }
    }
    for (int s = 0; s < segments; ++s)
        for (int r = 0; r + 1 < rows; ++r) {
            uint32_t i0 = base + s * rows + r, i1 = base + (s + 1) * rows + r;
            b.Tri(i0, i0 + 1, i1);
            b.Tri(i1, i0 + 1, i1 + 1);
        }
}

// The angle runs from +x to +z, which is clockwise seen from above, so an upward disc takes its
// rim points in reverse.
void Disc(Builder& b, float radius, float y, bool up, int segments) {
    Vec3 n(0, up ? 1 : -1, 0);
    uint32_t c = b.Add({0, y, 0}, n, {0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * kPi * s / segments;
        b.Add({radius * std::cos(a), y, radius * std::sin(a)}, n,
              {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int s = 0; s < segments; ++s) {
        if (up)
            b.Tri(c, c + 2 + s, c + 1 + s);
        else
            b.Tri(c, c + 1 + s, c + 2 + s);
    }
}

// Round shapes take their radius from size.x and ignore size.z; the sphere ignores size.y too.
void Build(Mesh& m, PrimitiveKind kind, Vec3 size) {
    Builder b{m};
    Vec3 h = size * 0.5f;
    switch (kind) {
        case PrimitiveKind::Box: Box(b, h); break;
        case PrimitiveKind::Plane:
            b.Quad({-h.x, 0, h.z}, {h.x, 0, h.z}, {h.x, 0, -h.z}, {-h.x, 0, -h.z}, {0, 1, 0});
            break;
        case PrimitiveKind::Quad:
            b.Quad({h.x, -h.y, 0}, {-h.x, -h.y, 0}, {-h.x, h.y, 0}, {h.x, h.y, 0}, {0, 0, -1});
            break;
        case PrimitiveKind::Cylinder: {
            Lathe(b, {{h.x, -h.y, 1, 0}, {h.x, h.y, 1, 0}}, 16);
            Disc(b, h.x, h.y, true, 16);
            Disc(b, h.x, -h.y, false, 16);
            break;
        }
        case PrimitiveKind::Cone: {
            // The side's normal is (1, radius / height). For size (2, 4, 2) that is (1, 0.25), at
            // right angles to the side's direction (-1, 4).
            float slope = h.x / std::max(size.y, 1e-4f);
            Lathe(b, {{h.x, -h.y, 1, slope}, {0.0f, h.y, 1, slope}}, 16);
            Disc(b, h.x, -h.y, false, 16);
            break;
        }
        case PrimitiveKind::Sphere: {
            std::vector<Vec4> prof;
            for (int r = 0; r <= 10; ++r) {
                float t = -kPi / 2 + kPi * r / 10;
                prof.push_back({h.x * std::cos(t), h.x * std::sin(t), std::cos(t), std::sin(t)});
            }
            Lathe(b, prof, 16);
            break;
        }
        case PrimitiveKind::Capsule: {
            // Half the length of the straight part. Size (1, 2, 1) gives rad 0.5 and mid 0.5, so y
            // runs from -1 to 1; a height below the width gives mid 0, a plain sphere.
            float rad = h.x, mid = std::max(0.0f, h.y - rad);
            std::vector<Vec4> prof;
            for (int r = 0; r <= 5; ++r) {
                float t = -kPi / 2 + (kPi / 2) * r / 5;
                prof.push_back({rad * std::cos(t), -mid + rad * std::sin(t), std::cos(t), std::sin(t)});
            }
            // The equator comes a second time, at +mid; the band between the two rows is the
            // straight side.
            for (int r = 0; r <= 5; ++r) {
                float t = (kPi / 2) * r / 5;
                prof.push_back({rad * std::cos(t), mid + rad * std::sin(t), std::cos(t), std::sin(t)});
            }
            Lathe(b, prof, 16);
            break;
        }
        case PrimitiveKind::Torus: {
            // Size (4, 1, 4) gives outer 2, tube 0.5 and ring 1.5, so the radius runs from 1 to 2.
            float outer = h.x, tube = std::min(size.y * 0.5f, outer);
            float ring = outer - tube;
            std::vector<Vec4> prof;
            for (int r = 0; r <= 12; ++r) {
                float t = 2 * kPi * r / 12;
                prof.push_back({ring + tube * std::cos(t), tube * std::sin(t), std::cos(t), std::sin(t)});
            }
            Lathe(b, prof, 24);
            break;
        }
    }
}

}  // namespace

const char* PrimitiveKindName(PrimitiveKind kind) {
    switch (kind) {
        case PrimitiveKind::Box: return "box";
        case PrimitiveKind::Cylinder: return "cylinder";
        case PrimitiveKind::Sphere: return "sphere";
        case PrimitiveKind::Capsule: return "capsule";
        case PrimitiveKind::Plane: return "plane";
        case PrimitiveKind::Cone: return "cone";
        case PrimitiveKind::Torus: return "torus";
        case PrimitiveKind::Quad: return "quad";
    }
    return "?";
}

bool ParsePrimitiveKind(const std::string& name, PrimitiveKind& out) {
    // Walks the enum's values from 0 to Quad, so a kind placed after Quad would not be found.
    for (int k = 0; k <= static_cast<int>(PrimitiveKind::Quad); ++k) {
        auto kind = static_cast<PrimitiveKind>(k);
        if (name == PrimitiveKindName(kind)) {
            out = kind;
            return true;
        }
    }
    return false;
}

// Starts from the first vertex, so the box does not take in the origin by accident. An empty mesh
// keeps the bounds it had.
void Mesh::ComputeBounds() {
    if (vertices.empty()) return;
    boundsMin = boundsMax = vertices[0].position;
    for (const auto& v : vertices) {
        boundsMin = glm::min(boundsMin, v.position);
        boundsMax = glm::max(boundsMax, v.position);
    }
}

std::shared_ptr<const Mesh> Mesh::Primitive(PrimitiveKind kind, Vec3 size) {
    static std::mutex mu;
    static std::map<std::tuple<int, float, float, float>, std::shared_ptr<const Mesh>> cache;
    static uint64_t nextId = 1;
    // Done before the key is made, so mirrored sizes share one mesh: (-2, 0, 1) becomes (2,
    // 0.0001, 1). The floor also keeps flat shapes from collapsing.
    size = glm::max(glm::abs(size), Vec3(1e-4f));
    // Held through the build, so two threads asking for the same mesh get one object, and ids stay
    // unique.
    std::lock_guard lock(mu);
    auto key = std::make_tuple(static_cast<int>(kind), size.x, size.y, size.z);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto m = std::make_shared<Mesh>();
    Build(*m, kind, size);
    m->ComputeBounds();
    m->id = nextId++;
    // The cache keeps a reference and drops no entry, so each distinct size stays in memory; a
    // continuously changing size would keep adding meshes.
    cache[key] = m;
    return m;
}

}  // namespace engine
