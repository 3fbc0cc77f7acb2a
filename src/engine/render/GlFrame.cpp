#include "engine/render/GlFrame.h"

#include "engine/render/GlApi.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {
// A software driver bins the whole frame before its threads start to rasterise. Handing it the work in
// slices lets the threads fill pixels while the next slice is being set up. Only done there: on a tiled
// mobile GPU a flush would split the render pass and store and reload every tile.
constexpr size_t kFlushTriangles = 4000;
}  // namespace

void GlFrame::CountDraw(size_t triangles) {
    ++stats.drawCalls;
    if (!sliceFlushes_) return;
    unflushedTriangles_ += triangles;
    if (unflushedTriangles_ < kFlushTriangles) return;
    glFlush();
    unflushedTriangles_ = 0;
}

void GlFrame::Flush() {
    if (sliceFlushes_) glFlush();
}

}  // namespace engine
