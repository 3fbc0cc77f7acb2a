#pragma once
// Path: the result of one path query, kept by its owner and reused so that steady-state queries allocate
// nothing.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct Path {
    bool found = false;
    std::vector<int> nodes;    // grid nodes from start to end
    std::vector<Vec3> points;  // what to walk: exact start, corners after smoothing, exact end
    uint32_t cost = 0;         // grid cost of the node path (1000 per straight step, 1414 per diagonal)
    float length = 0.0f;       // length of `points` in scene units

    void Clear() {
        found = false;
        nodes.clear();
        points.clear();
        cost = 0;
        length = 0.0f;
    }
};

}  // namespace engine
