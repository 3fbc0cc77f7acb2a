/*
 * Turns particles and trail points into plain triangles in vertices_, which DrawRun uploads, draws
 * and empties before the next system starts its own. Both kinds share one vertex array, buffer and
 * program, and only the shape uniform and the blend function differ between runs. Particle systems
 * go first, then trails, each in the order its All() gives. Draw relies on Init having run and on
 * the depth test being on already.
 */
#include "engine/render/GlParticlePass.h"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/GlFrame.h"
#include "engine/render/GlResourceCache.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderList.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"

namespace engine {
namespace {
Color Mul(const Color& a, const Color& b) { return Color{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
}  // namespace

GlParticlePass::~GlParticlePass() {
    // The guards keep a pass that was never set up from calling GL. The program is borrowed from
    // the cache and not deleted here.
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

void GlParticlePass::Init(const GlResourceCache& cache) {
    prog_ = cache.program(gl::Program::Dynamic);
    mvp_ = glGetUniformLocation(prog_, "u_mvp");
    shape_ = glGetUniformLocation(prog_, "u_shape");
    // A second Init takes the program and its locations afresh but keeps the buffers.
    if (vao_) return;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    // An attribute pointer records the buffer bound at this moment. DrawRun later replaces that
    // buffer's storage but not its name, so the layout stays valid.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
}

// Expects the pass's program and vertex array to be bound.
void GlParticlePass::DrawRun(GlFrame& frame, int shape, bool additive) {
    if (vertices_.empty()) return;
    // With source 0.5 at alpha 0.5 over 0.4, additive gives 0.25 + 0.4 = 0.65 and plain gives 0.25
    // + 0.2 = 0.45.
    glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    glUniform1i(shape_, shape);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, vertices_.size() * sizeof(Vertex), vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    frame.CountDraw(0);
    vertices_.clear();
}

void GlParticlePass::WarmUp() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glUseProgram(prog_);
    glBindVertexArray(vao_);
    const Vertex none[3] = {};
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(none), none, GL_STREAM_DRAW);
    for (bool additive : {false, true}) {
        glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
}

void GlParticlePass::Draw(GlFrame& frame) {
    const FrameView& v = frame.list.view();
    const Vec3 right = v.cameraRight, up = v.cameraUp, camPos = v.cameraPosition;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are hidden by solid ones but must not hide each other. Writes are still off
    // on return, and a depth clear does nothing until they are turned on again.
    glDepthMask(GL_FALSE);
    glUseProgram(prog_);
    glUniformMatrix4fv(mvp_, 1, GL_FALSE, glm::value_ptr(v.viewProj));
    glBindVertexArray(vao_);
    glDisable(GL_CULL_FACE);
    for (ParticleSystem* ps : ParticleSystem::All()) {
        if (ps->particles().empty()) continue;
        Color tint = ps->material ? ps->material->color : Color{};
        bool additive = ps->material && ps->material->GetFloat("_Additive", 0) > 0.5f;
        for (const Particle& p : ps->particles()) {
            // Half the size goes to each side of the centre: size 2 at x = 5 spans 4 to 6.
            float s = ps->SizeOf(p) * 0.5f;
            Color c = Mul(ps->ColorOf(p), tint);
            Vec3 r = right * s, u = up * s;
            Vec3 a = p.position - r - u, b = p.position + r - u, cc = p.position + r + u,
                 d = p.position - r + u;
            // Two triangles share the diagonal from a to cc. There is no index buffer, so each
            // particle costs six vertices.
            Push(a, {0, 0}, c), Push(b, {1, 0}, c), Push(cc, {1, 1}, c);
            Push(a, {0, 0}, c), Push(cc, {1, 1}, c), Push(d, {0, 1}, c);
        }
        frame.stats.particles += ps->particleCount();
        DrawRun(frame, 0, additive);
    }
    for (TrailRenderer* tr : TrailRenderer::All()) {
        const auto& pts = tr->points();
        // A direction takes two points; with fewer, edge would read outside the array.
        if (pts.size() < 2) continue;
        Color tint = tr->material ? tr->material->color : Color{};
        bool additive = tr->material && tr->material->GetFloat("_Additive", 0) > 0.5f;
        auto edge = [&](size_t i, Vec3& l, Vec3& r, Color& c) {
            Vec3 p = pts[i].position;
            // The last point has no next one and takes the direction of the segment before it.
            Vec3 dir = i + 1 < pts.size() ? pts[i + 1].position - p : p - pts[i - 1].position;
            Vec3 side = glm::cross(dir, camPos - p);
            float len = glm::length(side);
            // The cross product vanishes where points coincide or the trail runs straight at the
            // camera; dividing by its length would give NaN corners.
            side = len > 1e-6f ? side / len : right;
            float t = tr->time > 0 ? std::clamp(pts[i].age / tr->time, 0.0f, 1.0f) : 0.0f;
            // With time 2, age 1, startWidth 0.4 and endWidth 0, t is 0.5, the full width 0.2 and
            // w 0.1.
            float w = (tr->startWidth + (tr->endWidth - tr->startWidth) * t) * 0.5f;
            Color base{tr->startColor.r + (tr->endColor.r - tr->startColor.r) * t,
                       tr->startColor.g + (tr->endColor.g - tr->startColor.g) * t,
                       tr->startColor.b + (tr->endColor.b - tr->startColor.b) * t,
                       tr->startColor.a + (tr->endColor.a - tr->startColor.a) * t};
            c = Mul(base, tint);
            l = p - side * w;
            r = p + side * w;
        };
        // Inner points are worked out twice with equal results, so neighbouring segments meet
        // without a gap. Five points give four segments, 24 vertices.
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            Vec3 l0, r0, l1, r1;
            Color c0, c1;
            edge(i, l0, r0, c0);
            edge(i + 1, l1, r1, c1);
            Push(l0, {0, 0}, c0), Push(r0, {0, 1}, c0), Push(r1, {1, 1}, c1);
            Push(l0, {0, 0}, c0), Push(r1, {1, 1}, c1), Push(l1, {1, 0}, c1);
        }
        DrawRun(frame, 1, additive);
    }
    glEnable(GL_CULL_FACE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace engine
