#pragma once
// Hand-made grids for the navigation tests: one text row per z, one character per node.
//   '.' walkable, tag 0      '#' blocked      '1'..'9' walkable with that tag

#include <string>
#include <vector>

#include "engine/nav/GridGraph.h"

inline engine::GridScanSettings FlatSettings(int w, int d, float nodeSize = 1.0f) {
    engine::GridScanSettings s;
    s.width = w;
    s.depth = d;
    s.nodeSize = nodeSize;
    // Node (0, 0) centred on (0.5, 0, 0.5) times the node size.
    s.center = engine::Vec3(w * nodeSize * 0.5f, 0.0f, d * nodeSize * 0.5f);
    return s;
}

inline void BuildGrid(engine::GridGraph& g, const std::vector<std::string>& rows, float nodeSize = 1.0f) {
    int d = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
    g.Create(FlatSettings(w, d, nodeSize));
    for (int z = 0; z < d; ++z)
        for (int x = 0; x < w; ++x) {
            char c = rows[z][x];
            g.SetNode(x, z, c != '#', c >= '1' && c <= '9' ? c - '0' : 0);
        }
}
