#pragma once
// Mesh: triangles with normals and texture coordinates. The world's geometry is procedural: a primitive
// kind and a size, built once per (kind, size) and shared.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class PrimitiveKind : int { Box = 0, Cylinder, Sphere, Capsule, Plane, Cone, Torus, Quad };

const char* PrimitiveKindName(PrimitiveKind kind);
bool ParsePrimitiveKind(const std::string& name, PrimitiveKind& out);

struct Vertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

class Mesh {
public:
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    Vec3 boundsMin{0}, boundsMax{0};
    // Stable id for the GPU cache.
    uint64_t id = 0;

    // Size is the full extent: box (x, y, z); cylinder / cone / capsule (diameter, height, diameter);
    // sphere (diameter); plane (x, -, z) facing up; torus (outer diameter, tube diameter, -); quad (x, y)
    // facing -z. Shared and cached.
    static std::shared_ptr<const Mesh> Primitive(PrimitiveKind kind, Vec3 size);

    void ComputeBounds();
};

}  // namespace engine
