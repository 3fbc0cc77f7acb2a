/*
 * Draws baked still cells as index ranges out of vertex arrays the cache hands out by key, and
 * leaves the instanced batches to GlMeshBatches. A whole frame goes through Draw, which takes
 * cells and ranges from the current list; DrawKeptCells takes them from a caller's saved selection
 * and must check that they still hold. Init has to run before anything is drawn. The still program
 * and its uniforms are set anew for each group of cells, because other passes switch programs in
 * between.
 */
#include "engine/render/GlOpaquePass.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/GlFrame.h"
#include "engine/render/GlMeshBatches.h"
#include "engine/render/GlResourceCache.h"
#include "engine/render/RenderList.h"

namespace engine {

void GlOpaquePass::Init(const GlResourceCache& cache) {
    stillProg_ = cache.program(gl::Program::Still);
    viewProj_ = glGetUniformLocation(stillProg_, "u_viewProj");
    kind_ = glGetUniformLocation(stillProg_, "u_kind");
    lightDir_ = glGetUniformLocation(stillProg_, "u_lightDir");
    lightColor_ = glGetUniformLocation(stillProg_, "u_lightColor");
    ambient_ = glGetUniformLocation(stillProg_, "u_ambient");
    camPos_ = glGetUniformLocation(stillProg_, "u_cameraPos");
}

// Sets the whole state rather than trusting what ran before: GlParticlePass, for one, returns with
// depth writes off.
void GlOpaquePass::SetState() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The view flips z, so faces wound counter-clockwise in the world arrive clockwise on screen.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
}

void GlOpaquePass::Draw(GlFrame& frame, GlMeshBatches& batches) {
    SetState();
    DrawStillCells(frame);
    batches.Draw(frame, 0, frame.list.opaqueBatchCount());
}

void GlOpaquePass::DrawBatches(GlFrame& frame, GlMeshBatches& batches, size_t first, size_t last) {
    SetState();
    // Translucent batches follow the opaque ones in the list, so the clamp keeps a range that is
    // too long out of them.
    batches.Draw(frame, first, std::min(last, frame.list.opaqueBatchCount()));
}

void GlOpaquePass::DropRemoved(GlFrame& frame) {
    // The copies of cells that are gone go with them.
    for (uint64_t key : frame.list.still().removed()) frame.cache.DropStillCell(key);
}

// glUniform calls write to the program in use, so glUseProgram comes first. The kind is left to
// the callers, as it changes from cell to cell.
void GlOpaquePass::UseStillProgram(const FrameView& v) {
    glUseProgram(stillProg_);
    glUniformMatrix4fv(viewProj_, 1, GL_FALSE, glm::value_ptr(v.viewProj));
    glUniform3fv(lightDir_, 1, glm::value_ptr(v.lightDirection));
    glUniform3fv(lightColor_, 1, glm::value_ptr(v.lightColor));
    glUniform3f(ambient_, v.ambient.r, v.ambient.g, v.ambient.b);
    glUniform3fv(camPos_, 1, glm::value_ptr(v.cameraPosition));
}

void GlOpaquePass::DrawKeptCells(GlFrame& frame, const FrameView& view, const std::vector<KeptCell>& kept,
                                 const std::vector<StillCells::Run>& runs, size_t first, size_t last) {
    SetState();
    const auto& cells = frame.list.still().cells();
    UseStillProgram(view);
    // Remembers the kind last sent, to skip repeats: cells of kinds 0, 0, 1 set the uniform twice,
    // not three times.
    int kind = -1;
    for (size_t i = first; i < last && i < kept.size(); ++i) {
        const KeptCell& k = kept[i];
        auto it = cells.find(k.key);
        if (it == cells.end() || it->second.indices.empty()) continue;
        const StillCells::Cell& cell = it->second;
        if (cell.kind != kind) {
            kind = cell.kind;
            glUniform1i(kind_, kind);
        }
        glBindVertexArray(frame.cache.StillCell(k.key, cell).vao);
        if (cell.version != k.version) {
            // Its facing ranges moved with the bake: all of it, the back faces culled by GL.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cell.indices.size()), GL_UNSIGNED_INT, nullptr);
            frame.CountDraw(cell.indices.size() / 3);
            continue;
        }
        // The saved ranges fit only the index order of the version they were taken from, which the
        // check above has confirmed. A range's first counts indices while GL wants a byte offset:
        // first 300 becomes 1200.
        for (size_t r = k.firstRun; r < k.firstRun + k.runCount && r < runs.size(); ++r) {
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(runs[r].count), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<size_t>(runs[r].first) * sizeof(uint32_t)));
            frame.CountDraw(runs[r].count / 3);
        }
    }
    glBindVertexArray(0);
}

void GlOpaquePass::WarmUp(GlFrame& frame) {
    // A key no baked cell has (cells are keyed by position and kind, never all ones).
    constexpr uint64_t kKey = ~uint64_t{0};
    // All three corners share one point, so the triangle covers no pixel under any matrix, and the
    // uniforms need not be set.
    StillCells::Cell cell;
    cell.vertices.assign(3, StillCells::Vertex{Vec3(0), Vec3(0, 1, 0), Color{}});
    cell.indices = {0, 1, 2};
    cell.version = 1;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(stillProg_);
    glBindVertexArray(frame.cache.StillCell(kKey, cell).vao);
    glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
    frame.cache.DropStillCell(kKey);
    glBindVertexArray(0);
}

void GlOpaquePass::DrawStillCells(GlFrame& frame) {
    const StillCells& still = frame.list.still();
    // Comes before the early return, so that copies of removed cells are freed even when no still
    // cell is drawn.
    DropRemoved(frame);
    if (still.draws().empty()) return;
    UseStillProgram(frame.list.view());
    int kind = -1;
    for (const StillCells::Draw& d : still.draws()) {
        if (d.cell->kind != kind) {
            kind = d.cell->kind;
            glUniform1i(kind_, kind);
        }
        const GlResourceCache::GpuMesh& g = frame.cache.StillCell(d.key, *d.cell);
        glBindVertexArray(g.vao);
        // These ranges index the same list's runs, so no version check is needed: firstRun 4 with
        // runCount 2 draws runs 4 and 5.
        for (size_t r = d.firstRun; r < d.firstRun + d.runCount; ++r) {
            const StillCells::Run& run = still.runs()[r];
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.count), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<size_t>(run.first) * sizeof(uint32_t)));
            frame.CountDraw(run.count / 3);
        }
    }
}

}  // namespace engine
