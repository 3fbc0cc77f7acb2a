/*
 * Draws a picture as a chain of phases: Begin picks the still cells and splits them into shares,
 * then each Step does one piece of work, going through Cells, Build, Batches and Over. Cells and
 * Build work from the caller's list, while the later phases read only the kept copy, so that list
 * may change between them. An empty phase of cells or batches is skipped. Every ending, good or
 * bad, goes through Cancel, and Begin can then start afresh.
 */
#include "engine/render/GlSlicedScene.h"

#include <algorithm>
#include <unordered_set>

#include "engine/render/GlApi.h"
#include "engine/render/GlFrame.h"
#include "engine/render/MeshRenderer.h"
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

// Letting go of alive_ may leave the pointers in shot_ dangling. That holds because the phases
// that draw shot_ are reached only through Build, which fills both again.
void GlSlicedScene::Cancel() {
    active_ = false;
    alive_.clear();
}

bool GlSlicedScene::Begin(GlResourceCache& cache, RenderList& list, int width, int height, Budget budget) {
    Cancel();
    Camera* cam = Camera::main();
    if (!cam || width <= 0 || height <= 0) return false;
    Init(cache);
    width_ = width;
    height_ = height;
    budget_ = budget;
    next_ = 0;
    cleared_ = false;
    phase_ = Phase::Cells;
    view_ = FrameView::Of(*cam, width, height);
    // The player's frame is drawn: its list can choose cells for this view until it is built again.
    StillCells& still = list.still();
    still.Select(view_);
    kept_.clear();
    // Copied, because the list's own selection does not outlast its next build, while the shares
    // are drawn over later frames.
    runs_ = still.runs();
    bounds_.clear();
    size_t triangles = 0;
    for (const StillCells::Draw& d : still.draws()) {
        kept_.push_back({d.key, d.cell->version, d.firstRun, d.runCount});
        for (size_t r = d.firstRun; r < d.firstRun + d.runCount; ++r) triangles += runs_[r].count / 3;
        // A share closes with the cell that reaches the budget, so it can run over but never
        // splits a cell. With a budget of 1000 and cells of 600, 500 and 300 triangles, bounds_
        // becomes {2, 3}: the first share draws cells 0 and 1, the second draws cell 2.
        if (triangles >= budget_.stillTriangles) {
            bounds_.push_back(kept_.size());
            triangles = 0;
        }
    }
    if (triangles > 0) bounds_.push_back(kept_.size());
    if (bounds_.empty()) phase_ = Phase::Build;
    active_ = true;
    return true;
}

void GlSlicedScene::Keep(const RenderList& list) {
    shot_.CopyDrawsFrom(list);
    alive_.clear();
    // The batches hold plain pointers, so their owners are looked up among the live renderers.
    // Erasing each match keeps a mesh or material once however many renderers share it, and lets
    // the loop stop as soon as all are found.
    std::unordered_set<const void*> wanted;
    for (const MeshBatch& b : shot_.batches()) wanted.insert(b.mesh), wanted.insert(b.material);
    for (MeshRenderer* r : MeshRenderer::All()) {
        if (wanted.empty()) break;
        if (wanted.erase(r->sharedMaterial().get())) alive_.push_back(r->sharedMaterial());
        if (wanted.erase(r->mesh().get())) alive_.push_back(r->mesh());
    }
}

bool GlSlicedScene::Step(GlResourceCache& cache, RenderList& list, bool sliceFlushes, bool& whole) {
    whole = false;
    if (!active_) return false;
    glViewport(0, 0, width_, height_);
    // glClear obeys the scissor box and the depth mask, so both are reset before it.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    if (!cleared_) {
        const Camera* cam = Camera::main();
        const Color bg = cam ? cam->background : Color{0, 0, 0, 1};
        glClearColor(bg.r, bg.g, bg.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        cleared_ = true;
    }
    RenderStats unused;
    switch (phase_) {
        case Phase::Cells: {
            GlFrame frame(width_, height_, list, cache, unused, sliceFlushes);
            opaque_.DrawKeptCells(frame, view_, kept_, runs_, next_ == 0 ? 0 : bounds_[next_ - 1],
                                  bounds_[next_]);
            frame.Flush();
            if (++next_ >= bounds_.size()) phase_ = Phase::Build;
            break;
        }
        case Phase::Build: {
            // What moves is taken now, as it stands, and drawn over the next frames.
            if (!list.Build(width_, height_)) {
                Cancel();
                return false;
            }
            GlFrame frame(width_, height_, list, cache, unused, sliceFlushes);
            opaque_.DropRemoved(frame);
            Keep(list);
            // From here next_ counts batches, no longer shares of cells.
            next_ = 0;
            phase_ = shot_.opaqueBatchCount() > 0 ? Phase::Batches : Phase::Over;
            break;
        }
        case Phase::Batches: {
            GlFrame frame(width_, height_, shot_, cache, unused, sliceFlushes);
            batches_.BeginFrame(frame);
            // With 10 batches and a budget of 4, the steps draw 0 to 3, 4 to 7, then 8 and 9.
            const size_t last = std::min(shot_.opaqueBatchCount(), next_ + budget_.batches);
            opaque_.DrawBatches(frame, batches_, next_, last);
            frame.Flush();
            next_ = last;
            if (next_ >= shot_.opaqueBatchCount()) phase_ = Phase::Over;
            break;
        }
        case Phase::Over: {
            GlFrame frame(width_, height_, shot_, cache, unused, sliceFlushes);
            batches_.BeginFrame(frame);
            const bool skyCached = sky_.Prepare(frame);
            // Prepare may have drawn into the sky's own textures, which have their own sizes.
            glViewport(0, 0, width_, height_);
            opaque_.DrawBatches(frame, batches_, 0,
                                0);  // the state the sky is drawn in after the opaque pass
            sky_.Draw(frame, skyCached);
            transparent_.Draw(frame, batches_);
            particles_.Draw(frame);
            frame.Flush();
            Cancel();
            // active() is false after a finished picture and after a lost one, so this flag and
            // the return value tell them apart.
            whole = true;
            break;
        }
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
