#include "engine/render/GlSlicedScene.h"

#include "engine/render/GlApi.h"
#include "engine/render/GlFrame.h"
#include "engine/render/RenderList.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Camera.h"

namespace engine {

void GlSlicedScene::Init(GlResourceCache& cache) {
    if (ready_) return;
    batches_.Init(cache);
    opaque_.Init(cache);
    sky_.Init(cache);
    particles_.Init(cache);
    ready_ = true;
}

bool GlSlicedScene::Begin(GlResourceCache& cache, RenderList& list, int width, int height,
                          size_t trianglesPerSlice) {
    active_ = false;
    Camera* cam = Camera::main();
    if (!cam || width <= 0 || height <= 0) return false;
    Init(cache);
    width_ = width;
    height_ = height;
    next_ = 0;
    view_ = FrameView::Of(*cam, width, height);
    // The player's frame is drawn: its list can choose cells for this view until it is built again.
    StillCells& still = list.still();
    still.Select(view_);
    kept_.clear();
    runs_ = still.runs();
    bounds_.clear();
    size_t triangles = 0;
    for (const StillCells::Draw& d : still.draws()) {
        kept_.push_back({d.key, d.cell->version, d.firstRun, d.runCount});
        for (size_t r = d.firstRun; r < d.firstRun + d.runCount; ++r) triangles += runs_[r].count / 3;
        if (triangles >= trianglesPerSlice) {
            bounds_.push_back(kept_.size());
            triangles = 0;
        }
    }
    if (triangles > 0) bounds_.push_back(kept_.size());
    bounds_.push_back(kept_.size());  // the last share: what moves, the sky and what is translucent
    active_ = true;
    return true;
}

bool GlSlicedScene::Step(GlResourceCache& cache, RenderList& list, bool sliceFlushes, bool& whole) {
    whole = false;
    if (!active_) return false;
    glViewport(0, 0, width_, height_);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    if (next_ == 0) {
        const Camera* cam = Camera::main();
        const Color bg = cam ? cam->background : Color{0, 0, 0, 1};
        glClearColor(bg.r, bg.g, bg.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    RenderStats unused;
    if (next_ + 1 < bounds_.size()) {
        GlFrame frame(width_, height_, list, cache, unused, sliceFlushes);
        opaque_.DrawKeptCells(frame, view_, kept_, runs_, next_ == 0 ? 0 : bounds_[next_ - 1],
                              bounds_[next_]);
        frame.Flush();
        ++next_;
    } else {
        // Built again now, so that nothing it points at has gone since.
        if (!list.Build(width_, height_)) {
            active_ = false;
            return false;
        }
        GlFrame frame(width_, height_, list, cache, unused, sliceFlushes);
        batches_.BeginFrame(frame);
        const bool skyCached = sky_.Prepare(frame);
        opaque_.DrawBatches(frame, batches_);
        sky_.Draw(frame, skyCached);
        transparent_.Draw(frame, batches_);
        particles_.Draw(frame);
        frame.Flush();
        active_ = false;
        whole = true;
    }
    // As a frame of the renderer leaves it.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    return true;
}

}  // namespace engine
