#include "engine/render/GlSkyPass.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/GlFrame.h"
#include "engine/render/GlResourceCache.h"
#include "engine/render/Material.h"
#include "engine/render/RenderList.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {
const Color kTop{0.01f, 0.015f, 0.05f, 1}, kHorizon{0.06f, 0.08f, 0.2f, 1}, kBottom{0.02f, 0.01f, 0.04f, 1},
    kNebula{0.25f, 0.12f, 0.35f, 1};

void SetColor(GLint loc, const Color& c) { glUniform4f(loc, c.r, c.g, c.b, c.a); }

// The sky of this frame, or null when there is none to draw.
const Material* Sky() {
    const auto& sky = RenderSettings::skybox();
    return sky && sky->shader == ShaderKind::Sky ? sky.get() : nullptr;
}
}  // namespace

GlSkyPass::~GlSkyPass() {
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (tex_) glDeleteTextures(1, &tex_);
}

void GlSkyPass::Init(const GlResourceCache& cache) {
    skyProg_ = cache.program(gl::Program::Sky);
    copyProg_ = cache.program(gl::Program::SkyCopy);
    invViewProj_ = glGetUniformLocation(skyProg_, "u_invViewProj");
    camPos_ = glGetUniformLocation(skyProg_, "u_cameraPos");
    rotation_ = glGetUniformLocation(skyProg_, "u_rotation");
    exposure_ = glGetUniformLocation(skyProg_, "u_exposure");
    tint_ = glGetUniformLocation(skyProg_, "u_tint");
    top_ = glGetUniformLocation(skyProg_, "u_top");
    horizon_ = glGetUniformLocation(skyProg_, "u_horizon");
    bottom_ = glGetUniformLocation(skyProg_, "u_bottom");
    nebula_ = glGetUniformLocation(skyProg_, "u_nebula");
    starDensity_ = glGetUniformLocation(skyProg_, "u_starDensity");
    copyTex_ = glGetUniformLocation(copyProg_, "u_tex");
    if (!emptyVao_) glGenVertexArrays(1, &emptyVao_);
}

void GlSkyPass::SetUniforms(const Material& sky, const GlFrame& frame) {
    const FrameView& v = frame.list.view();
    glUseProgram(skyProg_);
    glUniformMatrix4fv(invViewProj_, 1, GL_FALSE, glm::value_ptr(v.invViewProj));
    glUniform3fv(camPos_, 1, glm::value_ptr(v.cameraPosition));
    glUniform1f(rotation_, sky.GetFloat("_Rotation", 0.0f));
    glUniform1f(exposure_, std::max(0.0f, sky.GetFloat("_Exposure", 1.0f)));
    SetColor(tint_, sky.color);
    SetColor(top_, sky.GetColor("_TopColor", kTop));
    SetColor(horizon_, sky.GetColor("_HorizonColor", kHorizon));
    SetColor(bottom_, sky.GetColor("_BottomColor", kBottom));
    SetColor(nebula_, sky.GetColor("_NebulaColor", kNebula));
    glUniform1f(starDensity_, std::clamp(sky.GetFloat("_StarDensity", 1.0f), 0.0f, 10.0f));
}

bool GlSkyPass::FillCache(const Material& sky, GlFrame& frame) {
    int width = frame.width, height = frame.height;
    if (!tex_) glGenTextures(1, &tex_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex_);
    if (texW_ != width || texH_ != height) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        texW_ = width, texH_ = height;
    }
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    if (!fbo_) glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex_, 0);
    bool ok = glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok) {
        // The full-screen triangle must not meet the scene's depth test or face culling.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        SetUniforms(sky, frame);
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        frame.CountDraw(0);
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
    return ok;
}

bool GlSkyPass::Prepare(GlFrame& frame) {
    const Material* sky = Sky();
    if (!sky) return false;
    const FrameView& v = frame.list.view();
    // Everything the sky's pixels depend on.
    key_.assign(glm::value_ptr(v.invViewProj), glm::value_ptr(v.invViewProj) + 16);
    key_.insert(key_.end(),
                {v.cameraPosition.x, v.cameraPosition.y, v.cameraPosition.z, sky->GetFloat("_Rotation", 0.0f),
                 sky->GetFloat("_Exposure", 1.0f), sky->GetFloat("_StarDensity", 1.0f),
                 static_cast<float>(frame.width), static_cast<float>(frame.height)});
    for (const Color& c :
         {sky->color, sky->GetColor("_TopColor", kTop), sky->GetColor("_HorizonColor", kHorizon),
          sky->GetColor("_BottomColor", kBottom), sky->GetColor("_NebulaColor", kNebula)})
        key_.insert(key_.end(), {c.r, c.g, c.b, c.a});
    bool cached = key_ == cachedKey_;
    if (!cached && key_ == lastKey_) {
        cached = FillCache(*sky, frame);
        if (cached) cachedKey_ = key_;
    }
    lastKey_.swap(key_);
    return cached;
}

void GlSkyPass::Draw(GlFrame& frame, bool cached) {
    const Material* sky = Sky();
    if (!sky) return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(cached ? GL_ALWAYS : GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBindVertexArray(emptyVao_);
    if (cached) {
        glUseProgram(copyProg_);
        glUniform1i(copyTex_, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, tex_);
    } else {
        SetUniforms(*sky, frame);
    }
    glDrawArrays(GL_TRIANGLES, 0, 3);
    frame.CountDraw(0);
    glEnable(GL_CULL_FACE);
}

}  // namespace engine
