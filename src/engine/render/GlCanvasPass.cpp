/*
 * Streams the user interface's draw lists through one vertex and one index buffer and draws each
 * command with one of three programs, chosen by its texture. Init must come first, since it makes
 * the vertex array and looks up the programs that Draw and WarmUp use. Collect then gathers and
 * sorts a frame's canvases, and Draw goes through that list once for each kind, skipping the other
 * kind. The list holds plain pointers, into copies_ or to the source's own canvases, so those must
 * stay alive and unchanged until the last Draw of the frame.
 */
#include "engine/render/GlCanvasPass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/GlFrame.h"
#include "engine/render/GlResourceCache.h"
#include "engine/render/Texture.h"

namespace engine {

// A pass that was never initialised holds only zero names and makes no GL call here, so it can go
// without a context; otherwise the context must be current. Names made together are tested by the
// first one.
GlCanvasPass::~GlCanvasPass() {
    GLuint bufs[] = {vbo_, ibo_};
    if (vbo_) glDeleteBuffers(2, bufs);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (warmTex_[0]) glDeleteTextures(6, warmTex_);
}

// The three vertices are identical, so the triangle has no area and colours no pixel whatever
// matrix the program holds. Blending stays on and culling off afterwards. For world space the
// depth mask also stays off, and glClear obeys it, so it must be switched on again before depth is
// cleared.
void GlCanvasPass::WarmUp(bool worldSpace) {
    if (!warmTex_[0]) {
        // The driver specialises its samplers on the format and on whether each side is a power of two.
        struct Kind {
            int w, h;
            bool coverage;
        };
        // The order matters: the draw loop below uses the colour texture program for the first
        // four and the glyph program for the last two.
        constexpr Kind kKinds[6] = {{4, 4, false}, {3, 4, false}, {4, 3, false},
                                    {3, 3, false}, {4, 4, true},  {3, 3, true}};
        const uint8_t pixels[4 * 4 * 4] = {};
        glGenTextures(6, warmTex_);
        // A coverage row 3 pixels wide is 3 bytes, while GL's default alignment would step 4 bytes
        // from row to row. The setting is context-wide and is left at 1.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        for (int i = 0; i < 6; ++i) {
            glBindTexture(GL_TEXTURE_2D, warmTex_[i]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glTexImage2D(GL_TEXTURE_2D, 0, kKinds[i].coverage ? GL_R8 : GL_RGBA8, kKinds[i].w, kKinds[i].h, 0,
                         kKinds[i].coverage ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        }
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    if (worldSpace) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    const ui::UiVertex none[3] = {};
    const uint32_t indices[3] = {0, 1, 2};
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(none), none, GL_STREAM_DRAW);
    // The index buffer needs no bind of its own, because the vertex array remembers it from Init;
    // the GL_ARRAY_BUFFER binding is not part of that state.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(indices), indices, GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    auto draw = [] { glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr); };
    glUseProgram(progs_[0]);
    draw();
    for (int i = 0; i < 6; ++i) {
        glUseProgram(progs_[i < 4 ? 1 : 2]);
        glBindTexture(GL_TEXTURE_2D, warmTex_[i]);
        draw();
    }
    // Clipped lists go through the scissor.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    draw();
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

void GlCanvasPass::Init(const GlResourceCache& cache) {
    const gl::Program programs[3] = {gl::Program::Canvas, gl::Program::CanvasTextured,
                                     gl::Program::CanvasGlyph};
    for (int v = 0; v < 3; ++v) {
        progs_[v] = cache.program(programs[v]);
        mvp_[v] = glGetUniformLocation(progs_[v], "u_mvp");
        GLint tex = glGetUniformLocation(progs_[v], "u_tex");
        // The location is -1 when a program has no active u_tex. Unit 0 is the one Draw binds its
        // textures to.
        if (tex >= 0) {
            glUseProgram(progs_[v]);
            glUniform1i(tex, 0);
        }
    }
    glUseProgram(0);
    // A repeated Init refreshes programs and locations but keeps the buffers.
    if (vao_) return;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ui::UiVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ui::UiVertex),
                          reinterpret_cast<void*>(offsetof(ui::UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ui::UiVertex),
                          reinterpret_cast<void*>(offsetof(ui::UiVertex, color)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBindVertexArray(0);
}

void GlCanvasPass::Collect() {
    copies_.clear();
    canvases_.clear();
    if (Renderer::canvasPointerSource()) {
        Renderer::canvasPointerSource()(canvases_);
    } else if (Renderer::canvasSource()) {
        Renderer::canvasSource()(copies_);
        // Pointers are taken only once copies_ is full, as growing the vector would move its
        // elements.
        for (const auto& c : copies_) canvases_.push_back(&c);
    }
    // Must precede the sort, whose comparison dereferences both pointers. The sort is stable, so
    // canvases of equal order keep the source's order.
    std::erase(canvases_, nullptr);
    std::stable_sort(
        canvases_.begin(), canvases_.end(),
        [](const ui::CanvasDraw* a, const ui::CanvasDraw* b) { return a->sortOrder < b->sortOrder; });
}

void GlCanvasPass::Draw(GlFrame& frame, const Mat4& viewProj, bool worldSpace) {
    const int width = frame.width, height = frame.height;
    int variant = -1;
    bool mvpSet[3] = {};
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    for (const ui::CanvasDraw* cp : canvases_) {
        const ui::CanvasDraw& c = *cp;
        if (c.worldSpace != worldSpace || c.vertices.empty() || c.indices.empty()) continue;
        // Overlay positions are in the pixel space the UI laid them out in; stretch it over the target.
        float sw = c.screenWidth > 0 ? static_cast<float>(c.screenWidth) : static_cast<float>(width);
        float sh = c.screenHeight > 0 ? static_cast<float>(c.screenHeight) : static_cast<float>(height);
        Mat4 mvp = worldSpace ? viewProj * c.model : glm::ortho(0.0f, sw, 0.0f, sh, -1.0f, 1.0f);
        // A uniform belongs to its program, so each program needs this canvas's matrix again on
        // its first use.
        mvpSet[0] = mvpSet[1] = mvpSet[2] = false;
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferData(GL_ARRAY_BUFFER, c.vertices.size() * sizeof(ui::UiVertex), c.vertices.data(),
                     GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, c.indices.size() * sizeof(uint32_t), c.indices.data(),
                     GL_STREAM_DRAW);
        ++frame.stats.canvases;
        for (const ui::UiDrawCommand& cmd : c.commands) {
            // A range that runs past the indices is skipped whole: first 6 with count 6 out of 9
            // indices draws nothing.
            if (cmd.indexCount == 0 ||
                static_cast<size_t>(cmd.firstIndex) + cmd.indexCount > c.indices.size())
                continue;
            GLuint tex = 0;
            bool alphaOnly = false;
            if (cmd.texture) {
                tex = frame.cache.UiTexture(cmd.texture);
                alphaOnly = cmd.texture->format == ui::PixelFormat::A8;
            } else if (cmd.sprite) {
                tex = frame.cache.Texture(dynamic_cast<const Texture*>(cmd.sprite));
            }
            // A texture name of 0 falls back to plain colour, even if the command names a texture
            // or sprite.
            int want = tex ? (alphaOnly ? 2 : 1) : 0;
            if (want != variant) {
                variant = want;
                glUseProgram(progs_[variant]);
            }
            if (!mvpSet[variant]) {
                glUniformMatrix4fv(mvp_[variant], 1, GL_FALSE, glm::value_ptr(mvp));
                mvpSet[variant] = true;
            }
            if (tex) glBindTexture(GL_TEXTURE_2D, tex);
            bool scissor = cmd.clip && !worldSpace;
            if (scissor) {
                // Clip rectangles scale like the positions. With a 1920 wide layout on a 960 wide
                // target kx is 0.5, so clipX 101 becomes 50 and clipW 51 becomes 26. A negative
                // size is raised to 0, since glScissor rejects it.
                float kx = width / sw, ky = height / sh;
                glEnable(GL_SCISSOR_TEST);
                glScissor(static_cast<GLint>(std::floor(cmd.clipX * kx)),
                          static_cast<GLint>(std::floor(cmd.clipY * ky)),
                          static_cast<GLsizei>(std::max(0.0f, std::ceil(cmd.clipW * kx))),
                          static_cast<GLsizei>(std::max(0.0f, std::ceil(cmd.clipH * ky))));
            }
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<size_t>(cmd.firstIndex) * sizeof(uint32_t)));
            // Counts the draw call but adds no triangles towards a flush.
            frame.CountDraw(0);
            if (scissor) glDisable(GL_SCISSOR_TEST);
        }
    }
}

}  // namespace engine
