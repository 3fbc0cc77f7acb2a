#pragma once
// GlFrame: what the passes of the GL backend share while one frame is drawn — the target size, the render
// list, the resource cache and the stats — and the count of triangles handed to the driver, so that a
// software rasteriser is given its work in slices.

#include <cstddef>

namespace engine {

class GlResourceCache;
class RenderList;
struct RenderStats;

class GlFrame {
public:
    GlFrame(int width, int height, const RenderList& list, GlResourceCache& cache, RenderStats& stats,
            bool sliceFlushes)
        : width(width), height(height), list(list), cache(cache), stats(stats), sliceFlushes_(sliceFlushes) {}

    // One draw call of this many triangles: counted, and the driver flushed when a slice is full.
    void CountDraw(size_t triangles);
    // Lets the driver start on what it has (only where slices are in use).
    void Flush();

    const int width, height;
    const RenderList& list;
    GlResourceCache& cache;
    RenderStats& stats;

private:
    bool sliceFlushes_;
    size_t unflushedTriangles_ = 0;
};

}  // namespace engine
