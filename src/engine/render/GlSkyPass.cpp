#include "engine/render/GlSkyPass.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/GlFrame.h"
#include "engine/render/GlResourceCache.h"
#include "engine/render/Material.h"
#include "engine/render/RenderList.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {
// Fallbacks for colours the material leaves out. Prepare's key and SetUniforms must use the same
// ones, or a bake could differ from the key that stands for it.
const Color kTop{0.01f, 0.015f, 0.05f, 1}, kHorizon{0.06f, 0.08f, 0.2f, 1}, kBottom{0.02f, 0.01f, 0.04f, 1},
    kNebula{0.25f, 0.12f, 0.35f, 1};

// The nebula's finest noise has cells of about 1/50 radian; 256 texels across a 90° face give two to four
// texels to each, so the linear lookup holds its shape, at 1.5 MB and a bake cheaper than one frame.
int gCubeSize = 256;
bool gTurnCached = true;

// A slowly turning sky is kept in the still-sky texture and renewed one band of rows a frame, so that a
// frame pays for a quarter of the star field instead of all of it. A band is at most this many frames
// old; the sky turns a fraction of a pixel in that time.
constexpr int kBands = 4;
// Turning or brightening faster than this a frame (degrees, exposure) draws the whole sky every frame.
constexpr float kMaxTurnStep = 0.02f, kMaxExposureStep = 0.005f;

// The axes of each cube face in the order of GL_TEXTURE_CUBE_MAP_POSITIVE_X + i: the direction through
// face pixel (u, v) in [-1, 1]² is major + u·uAxis + v·vAxis.
struct Face {
    float major[3], u[3], v[3];
};
// Must match GL's own cube layout, or the lookup would turn or mirror faces. On face 0, pixel
// (0.5, -0.5) gives (1, 0, 0) + 0.5·(0, 0, -1) - 0.5·(0, -1, 0) = (1, 0.5, -0.5).
constexpr Face kFaces[6] = {
    {{1, 0, 0}, {0, 0, -1}, {0, -1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},   {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    {{0, 0, 1}, {1, 0, 0}, {0, -1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, -1, 0}},
};

void SetColor(GLint loc, const Color& c) { glUniform4f(loc, c.r, c.g, c.b, c.a); }

// The sky of this frame, or null when there is none to draw.
const Material* Sky() {
    // A skybox material of another shader kind counts as no sky. Prepare and Draw each ask anew,
    // so the skybox must not change between them within a frame.
    const auto& sky = RenderSettings::skybox();
    return sky && sky->shader == ShaderKind::Sky ? sky.get() : nullptr;
}

void AppendColors(std::vector<float>& key, std::initializer_list<Color> colors) {
    for (const Color& c : colors) key.insert(key.end(), {c.r, c.g, c.b, c.a});
}
}  // namespace

void GlSkyPass::SetCubeSize(int texels) { gCubeSize = std::clamp(texels, 0, 2048); }
void GlSkyPass::SetTurnCached(bool on) { gTurnCached = on; }
int GlSkyPass::cubeSize() { return gCubeSize; }

// Needs the GL context that made these objects to be current still.
GlSkyPass::~GlSkyPass() {
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (tex_) glDeleteTextures(1, &tex_);
    if (cubeTex_) glDeleteTextures(1, &cubeTex_);
}

// One struct serves three programs: a uniform that a program lacks gets location -1, and GL
// ignores writes to -1.
GlSkyPass::SkyProgram GlSkyPass::Locate(GLuint prog) {
    SkyProgram p;
    p.prog = prog;
    p.invViewProj = glGetUniformLocation(prog, "u_invViewProj");
    p.camPos = glGetUniformLocation(prog, "u_cameraPos");
    p.rotation = glGetUniformLocation(prog, "u_rotation");
    p.exposure = glGetUniformLocation(prog, "u_exposure");
    p.tint = glGetUniformLocation(prog, "u_tint");
    p.top = glGetUniformLocation(prog, "u_top");
    p.horizon = glGetUniformLocation(prog, "u_horizon");
    p.bottom = glGetUniformLocation(prog, "u_bottom");
    p.nebula = glGetUniformLocation(prog, "u_nebula");
    p.starDensity = glGetUniformLocation(prog, "u_starDensity");
    p.cube = glGetUniformLocation(prog, "u_cube");
    p.faceMajor = glGetUniformLocation(prog, "u_faceMajor");
    p.faceU = glGetUniformLocation(prog, "u_faceU");
    p.faceV = glGetUniformLocation(prog, "u_faceV");
    return p;
}

// The cache must already hold its programs. The guard on emptyVao_ lets Init run again without
// leaking the vertex array, which core profiles demand for a draw even without vertex attributes.
void GlSkyPass::Init(const GlResourceCache& cache) {
    direct_ = Locate(cache.program(gl::Program::Sky));
    bake_ = Locate(cache.program(gl::Program::SkyBake));
    cube_ = Locate(cache.program(gl::Program::SkyCube));
    copyProg_ = cache.program(gl::Program::SkyCopy);
    copyTex_ = glGetUniformLocation(copyProg_, "u_tex");
    if (!emptyVao_) glGenVertexArrays(1, &emptyVao_);
#if !SW_GLES
    // Desktop GL filters each cube face on its own unless told otherwise (GLES 3 always filters across).
    const GLubyte* version = glGetString(GL_VERSION);
    // A desktop build can still be given an ES context, whose version string begins with "OpenGL
    // ES"; the switch is not part of core ES 3.
    if (version && std::string(reinterpret_cast<const char*>(version)).rfind("OpenGL ES", 0) != 0)
        glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
#endif
}

// Leaves p.prog in use, which the callers' later uniform writes and draw rely on. The cube sampler
// is pointed at unit 0, so callers bind the cube there.
void GlSkyPass::SetUniforms(const SkyProgram& p, const Material& sky, const GlFrame& frame) {
    const FrameView& v = frame.list.view();
    glUseProgram(p.prog);
    glUniformMatrix4fv(p.invViewProj, 1, GL_FALSE, glm::value_ptr(v.invViewProj));
    glUniform3fv(p.camPos, 1, glm::value_ptr(v.cameraPosition));
    glUniform1f(p.rotation, sky.GetFloat("_Rotation", 0.0f));
    glUniform1f(p.exposure, std::max(0.0f, sky.GetFloat("_Exposure", 1.0f)));
    SetColor(p.tint, sky.color);
    SetColor(p.top, sky.GetColor("_TopColor", kTop));
    SetColor(p.horizon, sky.GetColor("_HorizonColor", kHorizon));
    SetColor(p.bottom, sky.GetColor("_BottomColor", kBottom));
    SetColor(p.nebula, sky.GetColor("_NebulaColor", kNebula));
    glUniform1f(p.starDensity, std::clamp(sky.GetFloat("_StarDensity", 1.0f), 0.0f, 10.0f));
    glUniform1i(p.cube, 0);
}

// Clears cubeReady_ first, so each early return leaves DrawProgram on the per-pixel sky.
void GlSkyPass::BakeCube(const Material& sky, GlFrame& frame) {
    int size = gCubeSize;
    cubeReady_ = false;
    if (size <= 0 || !bake_.prog || !cube_.prog) return;
    if (!cubeTex_) glGenTextures(1, &cubeTex_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_CUBE_MAP, cubeTex_);
    // A change of colours redraws into the same storage; only a new size allocates again.
    if (cubeTexSize_ != size) {
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAX_LEVEL, 0);
        // Ten bits a channel: the dark gradient keeps its smoothness through exposure, in eight bits' room.
        for (int i = 0; i < 6; ++i)
            glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + i, 0, GL_RGB10_A2, size, size, 0, GL_RGBA,
                         GL_UNSIGNED_INT_2_10_10_10_REV, nullptr);
        cubeTexSize_ = size;
    }
    // The frame's target need not be framebuffer 0, so it is read back here and bound again
    // afterwards.
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    if (!fbo_) glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glViewport(0, 0, size, size);
    SetUniforms(bake_, sky, frame);
    glBindVertexArray(emptyVao_);
    bool ok = true;
    for (int i = 0; i < 6 && ok; ++i) {
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_CUBE_MAP_POSITIVE_X + i,
                               cubeTex_, 0);
        ok = glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (!ok) break;
        glUniform3fv(bake_.faceMajor, 1, kFaces[i].major);
        glUniform3fv(bake_.faceU, 1, kFaces[i].u);
        glUniform3fv(bake_.faceV, 1, kFaces[i].v);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        frame.CountDraw(0);
    }
    // Detaches the last face, so that the cube is no longer a render target when the sky samples
    // it.
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
    glViewport(0, 0, frame.width, frame.height);
    if (!ok) {
        // Drawn per pixel from now on; the frame still looks right, only dearer.
        Log::Warning("The sky's cube map cannot be drawn into; the sky is drawn per pixel");
        // Forgetting the size as well makes a later bake allocate storage for its new texture.
        glDeleteTextures(1, &cubeTex_);
        cubeTex_ = 0;
        cubeTexSize_ = 0;
        return;
    }
    cubeReady_ = true;
}

bool GlSkyPass::FillCache(const Material& sky, GlFrame& frame, int band) {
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
        const SkyProgram& p = DrawProgram();
        SetUniforms(p, sky, frame);
        if (cubeReady_) glBindTexture(GL_TEXTURE_CUBE_MAP, cubeTex_);
        glBindVertexArray(emptyVao_);
        if (band >= 0) {
            int y0 = height * band / kBands, y1 = height * (band + 1) / kBands;
            glEnable(GL_SCISSOR_TEST);
            glScissor(0, y0, width, y1 - y0);
        }
        glDrawArrays(GL_TRIANGLES, 0, 3);
        if (band >= 0) glDisable(GL_SCISSOR_TEST);
        frame.CountDraw(0);
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
    return ok;
}

bool GlSkyPass::Prepare(GlFrame& frame) {
    const Material* sky = Sky();
    if (!sky) return false;
    // Everything the cube's texels depend on: the base colours and the size.
    cubeKey_.assign(1, static_cast<float>(gCubeSize));
    AppendColors(cubeKey_, {sky->GetColor("_TopColor", kTop), sky->GetColor("_HorizonColor", kHorizon),
                            sky->GetColor("_BottomColor", kBottom), sky->GetColor("_NebulaColor", kNebula)});
    if (cubeKey_ != bakedCubeKey_) {
        BakeCube(*sky, frame);
        bakedCubeKey_ = cubeKey_;
    }

    const FrameView& v = frame.list.view();
    // Everything the sky's pixels depend on.
    key_.assign(glm::value_ptr(v.invViewProj), glm::value_ptr(v.invViewProj) + 16);
    key_.insert(key_.end(),
                {v.cameraPosition.x, v.cameraPosition.y, v.cameraPosition.z, sky->GetFloat("_Rotation", 0.0f),
                 sky->GetFloat("_Exposure", 1.0f), sky->GetFloat("_StarDensity", 1.0f),
                 static_cast<float>(frame.width), static_cast<float>(frame.height)});
    key_.insert(key_.end(), cubeKey_.begin(), cubeKey_.end());
    AppendColors(key_, {sky->color});
    // A lone frame of another size (an off-screen shot between window frames) is drawn live and leaves
    // the window's copy and its turning as they were; two frames in a row of one size are the target's.
    const bool lone = texW_ > 0 && (frame.width != texW_ || frame.height != texH_) &&
                      (frame.width != lastW_ || frame.height != lastH_);
    lastW_ = frame.width, lastH_ = frame.height;
    if (lone) return false;
    bool cached = cacheWhole_ && key_ == cachedKey_;
    if (!cached && key_ == lastKey_) {
        cached = FillCache(*sky, frame, -1);
        if (cached) cachedKey_ = key_, cacheWhole_ = true;
    } else if (!cached) {
        cached = TurnCache(*sky, frame);
    }
    if (!cached) turnKey_.clear();
    copiedLastFrame_ = cached;
    lastKey_.swap(key_);
    return cached;
}

bool GlSkyPass::TurnCache(const Material& sky, GlFrame& frame) {
    // Since the last frame only turned and brightened, and slowly.
    constexpr size_t kRotation = 19, kExposure = 20;
    if (!gTurnCached || lastKey_.size() != key_.size()) return false;
    auto sameBut = [&](const std::vector<float>& other) {
        if (other.size() != key_.size()) return false;
        for (size_t i = 0; i < key_.size(); ++i)
            if (i != kRotation && i != kExposure && key_[i] != other[i]) return false;
        return true;
    };
    if (!sameBut(lastKey_) || std::abs(key_[kRotation] - lastKey_[kRotation]) > kMaxTurnStep ||
        std::abs(key_[kExposure] - lastKey_[kExposure]) > kMaxExposureStep)
        return false;
    // A texture of another view or size, or one not kept up in the last frame, is first filled whole.
    if (!copiedLastFrame_ || !sameBut(cachedKey_)) {
        if (!FillCache(sky, frame, -1)) return false;
        cachedKey_ = key_;
        cacheWhole_ = true;
        turnKey_.clear();
    }
    // Bands are renewed in turn from the frame the whole texture was right.
    if (turnKey_ != cachedKey_) {
        turnKey_ = cachedKey_;
        nextBand_ = 0;
        if (key_ == cachedKey_) return true;  // just filled
    }
    if (!FillCache(sky, frame, nextBand_)) return false;
    // Rows of several frames now: the copy is no longer that of the sky of cachedKey_ alone.
    cacheWhole_ = false;
    nextBand_ = (nextBand_ + 1) % kBands;
    return true;
}

void GlSkyPass::WarmUp(GlFrame& frame) {
    const Material* sky = Sky();
    if (!sky) return;
    if (!cubeReady_ && gCubeSize > 0) {
        BakeCube(*sky, frame);
        bakedCubeKey_.clear();  // baked for real on the first frame that asks
    }
    FillCache(*sky, frame, -1);
    FillCache(*sky, frame, 0);
    BlitInto(frame);
    cachedKey_.clear();
    turnKey_.clear();
    copiedLastFrame_ = false;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBindVertexArray(emptyVao_);
    glActiveTexture(GL_TEXTURE0);
    // Drawn over the whole target: the frame clears it afterwards.
    glUseProgram(copyProg_);
    glUniform1i(copyTex_, 0);
    glBindTexture(GL_TEXTURE_2D, tex_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    for (const SkyProgram* p : {&direct_, &cube_}) {
        if (!p->prog) continue;
        SetUniforms(*p, *sky, frame);
        if (p == &cube_ && cubeTex_) glBindTexture(GL_TEXTURE_CUBE_MAP, cubeTex_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glEnable(GL_CULL_FACE);
}

bool GlSkyPass::CopyUnder(GlFrame& frame) { return copiedLastFrame_ && BlitInto(frame); }

bool GlSkyPass::BlitInto(GlFrame& frame) {
    if (!tex_ || !fbo_ || texW_ != frame.width || texH_ != frame.height) return false;
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex_, 0);
    bool ok = glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Same size, same format, no filter: a software driver copies the rows as they are.
    if (ok)
        glBlitFramebuffer(0, 0, frame.width, frame.height, 0, 0, frame.width, frame.height,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(target));
    if (ok) frame.CountDraw(0);
    return ok;
}

void GlSkyPass::Draw(GlFrame& frame, bool cached) {
    const Material* sky = Sky();
    if (!sky) return;
    glEnable(GL_DEPTH_TEST);
    // At the far plane after the opaque pass: only the pixels nothing covers are filled.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBindVertexArray(emptyVao_);
    glActiveTexture(GL_TEXTURE0);
    if (cached) {
        glUseProgram(copyProg_);
        glUniform1i(copyTex_, 0);
        glBindTexture(GL_TEXTURE_2D, tex_);
    } else {
        SetUniforms(DrawProgram(), *sky, frame);
        if (cubeReady_) glBindTexture(GL_TEXTURE_CUBE_MAP, cubeTex_);
    }
    glDrawArrays(GL_TRIANGLES, 0, 3);
    frame.CountDraw(0);
    glEnable(GL_CULL_FACE);
}

}  // namespace engine
