/*
 * Draws the render list's meshes with one instanced call per batch. BeginFrame uploads every
 * instance into one shared buffer and sets the uniforms that hold for the whole frame; Draw then
 * takes a range of batches, so a frame may be drawn in several calls, and aims the instance
 * attributes at each batch's part of that buffer. Init must come before both, and BeginFrame
 * before the frame's first Draw.
 */
#include "engine/render/GlMeshBatches.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/FrameTime.h"
#include "engine/render/GlFrame.h"
#include "engine/render/GlResourceCache.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderList.h"

namespace engine {

GlMeshBatches::~GlMeshBatches() {
    if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
}

void GlMeshBatches::Init(const GlResourceCache& cache) {
    meshProg_ = cache.program(gl::Program::Mesh);
    holoProg_ = cache.program(gl::Program::Hologram);
    viewProj_ = glGetUniformLocation(meshProg_, "u_viewProj");
    kind_ = glGetUniformLocation(meshProg_, "u_kind");
    lightDir_ = glGetUniformLocation(meshProg_, "u_lightDir");
    lightColor_ = glGetUniformLocation(meshProg_, "u_lightColor");
    ambient_ = glGetUniformLocation(meshProg_, "u_ambient");
    camPos_ = glGetUniformLocation(meshProg_, "u_cameraPos");
    hViewProj_ = glGetUniformLocation(holoProg_, "u_viewProj");
    hCamPos_ = glGetUniformLocation(holoProg_, "u_cameraPos");
    hTime_ = glGetUniformLocation(holoProg_, "u_time");
    hRimColor_ = glGetUniformLocation(holoProg_, "u_rimColor");
    hRimPower_ = glGetUniformLocation(holoProg_, "u_rimPower");
    hScanDensity_ = glGetUniformLocation(holoProg_, "u_scanDensity");
    hScanSpeed_ = glGetUniformLocation(holoProg_, "u_scanSpeed");
    if (!instanceVbo_) glGenBuffers(1, &instanceVbo_);
}

// Uniforms go to the program in use, so each group follows its own glUseProgram. They keep their
// values when programs are switched, which is why Draw sets only the material's.
void GlMeshBatches::BeginFrame(const GlFrame& frame) {
    const auto& instances = frame.list.instances();
    if (!instances.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        size_t bytes = instances.size() * sizeof(MeshInstance);
        // Grows to at least double, so a slowly rising count does not reallocate each frame: from
        // 1000 bytes, a need of 1200 gives 2000 and a need of 3000 gives 3000. It never shrinks.
        if (bytes > instanceCapacity_) {
            instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
            glBufferData(GL_ARRAY_BUFFER, instanceCapacity_, nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances.data());
    }
    const FrameView& v = frame.list.view();
    glUseProgram(holoProg_);
    glUniformMatrix4fv(hViewProj_, 1, GL_FALSE, glm::value_ptr(v.viewProj));
    glUniform3fv(hCamPos_, 1, glm::value_ptr(v.cameraPosition));
    // Wrapped each hour before narrowing to float, which keeps steps finer than a millisecond:
    // 7265 s is sent as 65.
    glUniform1f(hTime_, static_cast<float>(std::fmod(FrameTime::UnscaledTime(), 3600.0)));
    glUseProgram(meshProg_);
    glUniformMatrix4fv(viewProj_, 1, GL_FALSE, glm::value_ptr(v.viewProj));
    glUniform3fv(lightDir_, 1, glm::value_ptr(v.lightDirection));
    glUniform3fv(lightColor_, 1, glm::value_ptr(v.lightColor));
    glUniform3f(ambient_, v.ambient.r, v.ambient.g, v.ambient.b);
    glUniform3fv(camPos_, 1, glm::value_ptr(v.cameraPosition));
}

// Switches program only when it differs from currentProg_, so that field must be reset whenever
// other code may have bound another one.
void GlMeshBatches::SetMaterial(const Material& m) {
    MeshKind kind = MeshKindOf(m);
    GLuint prog = kind == kMeshHologram ? holoProg_ : meshProg_;
    if (prog != currentProg_) {
        glUseProgram(prog);
        currentProg_ = prog;
    }
    if (kind == kMeshHologram) {
        Color rim = m.GetColor("_RimColor", Color{0.5f, 0.9f, 1.0f, 0.8f});
        glUniform4f(hRimColor_, rim.r, rim.g, rim.b, rim.a);
        glUniform1f(hRimPower_, std::max(0.1f, m.GetFloat("_RimPower", 2.0f)));
        glUniform1f(hScanDensity_, m.GetFloat("_ScanDensity", 12.0f));
        glUniform1f(hScanSpeed_, m.GetFloat("_ScanSpeed", 3.0f));
    } else {
        glUniform1i(kind_, kind);
    }
}

// Overwrites the start of the instance buffer, so it must not run between BeginFrame and the Draw
// calls that rely on it.
void GlMeshBatches::WarmUp(GlFrame& frame) {
    static const std::shared_ptr<const Mesh> kMesh = Mesh::Primitive(PrimitiveKind::Quad, Vec3(1));
    MeshInstance none{};  // a zero matrix: every corner at the origin, nothing drawn
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    if (instanceCapacity_ < sizeof(none)) {
        instanceCapacity_ = sizeof(none);
        glBufferData(GL_ARRAY_BUFFER, instanceCapacity_, nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(none), &none);
    const GlResourceCache::GpuMesh& g = frame.cache.Mesh(*kMesh);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              reinterpret_cast<void*>(c * 4 * sizeof(float)));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          reinterpret_cast<void*>(offsetof(MeshInstance, color)));
    for (GLuint prog : {meshProg_, holoProg_}) {
        glUseProgram(prog);
        glDrawElementsInstanced(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr, 1);
    }
    currentProg_ = 0;
    glBindVertexArray(0);
}

// Draws batches from first up to but not including last, which may lie beyond the end of the list.
// Neighbouring batches with the same material set its uniforms once.
void GlMeshBatches::Draw(GlFrame& frame, size_t first, size_t last) {
    // Other passes use other programs in between: bind again on the first batch.
    currentProg_ = 0;
    const Material* current = nullptr;
    const auto& batches = frame.list.batches();
    for (size_t i = first; i < last && i < batches.size(); ++i) {
        const MeshBatch& b = batches[i];
        if (b.material != current) {
            current = b.material;
            SetMaterial(*current);
        }
        const GlResourceCache::GpuMesh& g = frame.cache.Mesh(*b.mesh);
        glBindVertexArray(g.vao);
        // glVertexAttribPointer records the buffer bound at that moment, so the instance buffer
        // has to be bound before the pointers are set.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        // The draw call has no first-instance argument, so the batch's start goes into the
        // attribute offsets instead. The matrix takes locations 3 to 6, one column of 16 bytes
        // each, and must lie at the start of MeshInstance; the colour takes 7.
        size_t base = b.first * sizeof(MeshInstance);
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                                  reinterpret_cast<void*>(base + c * 4 * sizeof(float)));
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              reinterpret_cast<void*>(base + offsetof(MeshInstance, color)));
        glDrawElementsInstanced(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.count));
        // For example, 36 indices are 12 triangles, and 50 instances of them count as 600 towards
        // the next flush.
        frame.CountDraw(static_cast<size_t>(g.count / 3) * b.count);
    }
}

}  // namespace engine
