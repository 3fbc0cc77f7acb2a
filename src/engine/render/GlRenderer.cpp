// GlRenderer: the OpenGL 3.3 core / GLES 3.0 backend of Renderer.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <limits>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/core/FrameTime.h"
#include "engine/core/Log.h"
#include "engine/render/GlApi.h"
#include "engine/render/GlShaders.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Projection.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

struct Instance {
    float model[16];
    float color[4];
};
static_assert(sizeof(Instance) == 80);

struct DynVertex {
    Vec3 position;
    Vec2 uv;
    Color color;
};

// A vertex of a still cell: already in world space, with the instance colour folded in.
struct StillVertex {
    Vec3 position;
    Vec3 normal;
    Color color;
};

// Frames a renderer must stay unchanged before it is baked into its cell, so that moving and animated
// objects stay instanced and do not rebuild cells every frame.
constexpr uint32_t kStillFrames = 4;
// Edge of the cube of world space whose still renderers share one baked buffer and one culling test.
constexpr float kStillCellSize = 16.0f;
// A software driver bins the whole frame before its threads start to rasterise. Handing it the work in
// slices lets the threads fill pixels while the next slice is being set up. Only done there: on a tiled
// mobile GPU a flush would split the render pass and store and reload every tile.
constexpr int kFlushTriangles = 4000;

bool IsSoftwareRasteriser(const std::string& renderer) {
    for (const char* name : {"llvmpipe", "softpipe", "SwiftShader", "swrast"})
        if (renderer.find(name) != std::string::npos) return true;
    return false;
}

uint64_t StillCellKey(Vec3 p, int kind) {
    auto axis = [](float v) {
        float c = std::clamp(std::floor(v / kStillCellSize), -1048576.0f, 1048575.0f);
        return static_cast<uint64_t>(static_cast<int64_t>(c) + 1048576) & 0x1FFFFF;
    };
    return (axis(p.x) << 43) | (axis(p.y) << 22) | (axis(p.z) << 1) | static_cast<uint64_t>(kind & 1);
}

GLuint Compile(GLenum type, const std::string& src, const char* what) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log - 1, nullptr, log);
        Log::Error(std::string("Shader ") + what + " does not compile: " + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint Link(gl::Program p, bool gles, const char* what) {
    GLuint vs = Compile(GL_VERTEX_SHADER, gl::VertexSource(p, gles), what);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, gl::FragmentSource(p, gles), what);
    if (!vs || !fs) return 0;
    GLuint prog = glCreateProgram();
    glAttachShader(prog, vs);
    glAttachShader(prog, fs);
    glLinkProgram(prog);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(prog, sizeof log - 1, nullptr, log);
        Log::Error(std::string("Shader ") + what + " does not link: " + log);
        glDeleteProgram(prog);
        return 0;
    }
    return prog;
}

void SetColorUniform(GLint loc, const Color& c) { glUniform4f(loc, c.r, c.g, c.b, c.a); }

Color Mul(const Color& a, const Color& b) { return Color{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// 0 lit, 1 unlit, 2 hologram. Lit and unlit surfaces take all they need from the instance, so materials of
// one kind can share a draw call.
int MeshKind(const Material& m) {
    if (m.shader == ShaderKind::Hologram) return 2;
    if (m.shader == ShaderKind::Unlit || m.shader == ShaderKind::Particle || m.shader == ShaderKind::Sky)
        return 1;
    return 0;
}

class GlRenderer : public Renderer {
public:
    ~GlRenderer() override;
    const char* name() const override { return "gl"; }
    const char* dialect() const override { return gles_ ? "glsl300es" : "glsl330"; }
    bool Init() override;
    void RenderFrame(int width, int height) override;
    bool ReadPixels(int width, int height, std::vector<uint8_t>& rgba) override;

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
    };
    struct GpuTexture {
        GLuint tex = 0;
        uint64_t version = 0;
    };
    struct Item {
        const Mesh* mesh;
        const Material* material;
        Mat4 model;
        Color color;
        float depth;
        int kind = 0;
        const Material* key = nullptr;
    };
    struct Batch {
        const Mesh* mesh;
        const Material* material;
        size_t first;  // into instances_
        size_t count;
    };
    // What a lit or unlit opaque renderer looked like last frame.
    struct StillState {
        Mat4 model;
        Color color;
        uint64_t meshId = 0;
        uint64_t seen = 0;
        uint32_t stableFrames = 0;
        int kind = 0;
        bool valid = false;
    };
    struct StillItem {
        uint64_t cell;
        const MeshRenderer* renderer;
        const Mesh* mesh;
        Mat4 model;
        Color color;
    };
    // The still renderers of one cell and one kind, baked into a single world-space buffer: the software
    // rasteriser pays per instance, so a still station costs a handful of plain draws.
    // Triangles of a cell that all face one axis direction (0 +x, 1 -x, 2 +y, 3 -y, 4 +z, 5 -z), or any
    // other way (6). A whole range that faces away from the camera is not submitted at all.
    struct FacingRange {
        uint32_t first = 0, count = 0;
        float limit = 0;  // the plane coordinate the camera must be beyond to see any of them
    };
    static constexpr int kFacings = 7;
    struct StillCell {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
        FacingRange ranges[kFacings];
        Vec3 min{0}, max{0};
        int kind = 0;
        uint64_t seen = 0;
        float depth = 0;
        std::vector<const MeshRenderer*> members;
    };

    GpuMesh& Upload(const Mesh& mesh);
    GLuint TextureFor(const Texture* tex);
    void UseMeshProgram();
    void SetMaterial(const Material& m);
    void DrawBatch(const Batch& b);
    void CountTriangles(size_t triangles);
    // True when the renderer has stayed the same long enough to be drawn from its still cell.
    bool TrackStill(const MeshRenderer* r, const Item& it, int kind);
    void UpdateStillCells();
    void BakeStillCell(StillCell& cell, size_t first, size_t last);
    void DrawStillCells(const Vec4 (&planes)[6], const Vec3& camPos, const Vec3& camFwd, bool orthographic);
    // True when this frame's sky comes from the still-sky texture (filling it when due).
    bool PrepareSky(const Mat4& invViewProj, const Vec3& camPos, int width, int height);
    void DrawSky(const Mat4& invViewProj, const Vec3& camPos, bool cached);
    void SetSkyUniforms(const Material& sky, const Mat4& invViewProj, const Vec3& camPos);
    bool FillSkyCache(const Material& sky, const Mat4& invViewProj, const Vec3& camPos, int width,
                      int height);
    void DrawDynamic(const Mat4& viewProj, const Vec3& camRight, const Vec3& camUp, const Vec3& camPos);
    void DrawCanvases(const Mat4& viewProj, int width, int height, bool worldSpace);
    GLuint UiTextureFor(const ui::UiTexture* tex);

    bool ready_ = false;
    bool gles_ = SW_GLES != 0;
    // The lit program's uniforms, alike in the instanced and the still variant.
    struct LitUniforms {
        GLint viewProj = -1, kind = -1, lightDir = -1, lightColor = -1, ambient = -1, camPos = -1;
    };
    GLuint meshProg_ = 0, stillProg_ = 0, holoProg_ = 0, skyProg_ = 0, skyCopyProg_ = 0, dynProg_ = 0;
    GLuint canvasProgs_[3] = {};  // plain colour, colour texture, glyph coverage
    GLuint emptyVao_ = 0, instanceVbo_ = 0;
    GLuint dynVao_ = 0, dynVbo_ = 0;
    GLuint canvasVao_ = 0, canvasVbo_ = 0, canvasIbo_ = 0;
    LitUniforms meshU_, stillU_;
    GLint hViewProj_ = -1, hCamPos_ = -1, hTime_ = -1, hRimColor_ = -1, hRimPower_ = -1, hScanDensity_ = -1,
          hScanSpeed_ = -1;
    GLuint currentMeshProg_ = 0;
    // The sky of a still camera, kept in a texture: its shader is the dearest per pixel by far.
    GLuint skyFbo_ = 0, skyTex_ = 0;
    GLint kTex_ = -1;
    int skyTexW_ = 0, skyTexH_ = 0;
    std::vector<float> skyKey_, lastSkyKey_, cachedSkyKey_;
    GLint sInvViewProj_ = -1, sCamPos_ = -1, sRotation_ = -1, sExposure_ = -1, sTint_ = -1, sTop_ = -1,
          sHorizon_ = -1, sBottom_ = -1, sNebula_ = -1, sStarDensity_ = -1;
    GLint dMvp_ = -1, dShape_ = -1;
    GLint cMvp_[3] = {-1, -1, -1};
    std::unordered_map<uint64_t, GpuMesh> meshes_;
    std::unordered_map<uint64_t, GpuTexture> textures_;
    std::unordered_map<uint64_t, GpuTexture> uiTextures_;
    std::vector<ui::CanvasDraw> canvases_;           // copies from a copying source
    std::vector<const ui::CanvasDraw*> canvasPtrs_;  // what this frame draws, by sort order
    std::vector<Instance> instances_;
    std::vector<Item> translucent_;
    std::vector<Item> opaque_;
    std::vector<size_t> order_;
    std::vector<Batch> batches_;
    std::vector<DynVertex> dyn_;
    size_t instanceCapacity_ = 0;
    uint64_t frameNo_ = 0;
    size_t unflushedTriangles_ = 0;
    bool sliceFlushes_ = false;
    size_t stillSeen_ = 0;
    std::unordered_map<const MeshRenderer*, StillState> stillStates_;
    std::vector<StillItem> stillItems_;
    std::unordered_map<uint64_t, StillCell> stillCells_;
    std::vector<StillCell*> stillDraw_;
    std::vector<StillVertex> stillVertices_;
    std::vector<uint32_t> stillIndices_;
    std::vector<uint32_t> facingIndices_[kFacings];
};

GlRenderer::~GlRenderer() {
    if (!ready_) return;
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t.tex);
    for (auto& [id, t] : uiTextures_) glDeleteTextures(1, &t.tex);
    GLuint bufs[] = {instanceVbo_, dynVbo_, canvasVbo_, canvasIbo_};
    glDeleteBuffers(4, bufs);
    GLuint vaos[] = {emptyVao_, dynVao_, canvasVao_};
    glDeleteVertexArrays(3, vaos);
    for (auto& [key, c] : stillCells_) {
        glDeleteVertexArrays(1, &c.vao);
        glDeleteBuffers(1, &c.vbo);
        glDeleteBuffers(1, &c.ibo);
    }
    if (skyFbo_) glDeleteFramebuffers(1, &skyFbo_);
    if (skyTex_) glDeleteTextures(1, &skyTex_);
    for (GLuint p : {meshProg_, stillProg_, holoProg_, skyProg_, skyCopyProg_, dynProg_, canvasProgs_[0],
                     canvasProgs_[1], canvasProgs_[2]})
        glDeleteProgram(p);
}

bool GlRenderer::Init() {
    const GLubyte* version = glGetString(GL_VERSION);
    if (!version) {
        Log::Error("The GL renderer has no OpenGL context");
        return false;
    }
    std::string versionText = reinterpret_cast<const char*>(version);
    const GLubyte* rendererName = glGetString(GL_RENDERER);
    std::string rendererText = rendererName ? reinterpret_cast<const char*>(rendererName) : "";
    Log::Info("GL " + versionText + " on " + rendererText);
    sliceFlushes_ = IsSoftwareRasteriser(rendererText);
    // The context decides the shader dialect: ES 3.00 on an ES context (phones, or a desktop test).
    gles_ = versionText.rfind("OpenGL ES", 0) == 0;
    meshProg_ = Link(gl::Program::Mesh, gles_, "mesh");
    stillProg_ = Link(gl::Program::Still, gles_, "still mesh");
    holoProg_ = Link(gl::Program::Hologram, gles_, "hologram");
    skyProg_ = Link(gl::Program::Sky, gles_, "sky");
    skyCopyProg_ = Link(gl::Program::SkyCopy, gles_, "sky copy");
    dynProg_ = Link(gl::Program::Dynamic, gles_, "particle");
    canvasProgs_[0] = Link(gl::Program::Canvas, gles_, "canvas");
    canvasProgs_[1] = Link(gl::Program::CanvasTextured, gles_, "textured canvas");
    canvasProgs_[2] = Link(gl::Program::CanvasGlyph, gles_, "glyph canvas");
    if (!meshProg_ || !stillProg_ || !holoProg_ || !skyProg_ || !skyCopyProg_ || !dynProg_ ||
        !canvasProgs_[0] || !canvasProgs_[1] || !canvasProgs_[2])
        return false;

    for (auto [prog, u] : {std::pair{meshProg_, &meshU_}, std::pair{stillProg_, &stillU_}}) {
        u->viewProj = glGetUniformLocation(prog, "u_viewProj");
        u->kind = glGetUniformLocation(prog, "u_kind");
        u->lightDir = glGetUniformLocation(prog, "u_lightDir");
        u->lightColor = glGetUniformLocation(prog, "u_lightColor");
        u->ambient = glGetUniformLocation(prog, "u_ambient");
        u->camPos = glGetUniformLocation(prog, "u_cameraPos");
    }
    hViewProj_ = glGetUniformLocation(holoProg_, "u_viewProj");
    hCamPos_ = glGetUniformLocation(holoProg_, "u_cameraPos");
    hTime_ = glGetUniformLocation(holoProg_, "u_time");
    hRimColor_ = glGetUniformLocation(holoProg_, "u_rimColor");
    hRimPower_ = glGetUniformLocation(holoProg_, "u_rimPower");
    hScanDensity_ = glGetUniformLocation(holoProg_, "u_scanDensity");
    hScanSpeed_ = glGetUniformLocation(holoProg_, "u_scanSpeed");
    sInvViewProj_ = glGetUniformLocation(skyProg_, "u_invViewProj");
    sCamPos_ = glGetUniformLocation(skyProg_, "u_cameraPos");
    sRotation_ = glGetUniformLocation(skyProg_, "u_rotation");
    sExposure_ = glGetUniformLocation(skyProg_, "u_exposure");
    sTint_ = glGetUniformLocation(skyProg_, "u_tint");
    sTop_ = glGetUniformLocation(skyProg_, "u_top");
    sHorizon_ = glGetUniformLocation(skyProg_, "u_horizon");
    sBottom_ = glGetUniformLocation(skyProg_, "u_bottom");
    sNebula_ = glGetUniformLocation(skyProg_, "u_nebula");
    sStarDensity_ = glGetUniformLocation(skyProg_, "u_starDensity");
    kTex_ = glGetUniformLocation(skyCopyProg_, "u_tex");
    dMvp_ = glGetUniformLocation(dynProg_, "u_mvp");
    dShape_ = glGetUniformLocation(dynProg_, "u_shape");
    for (int v = 0; v < 3; ++v) {
        cMvp_[v] = glGetUniformLocation(canvasProgs_[v], "u_mvp");
        GLint tex = glGetUniformLocation(canvasProgs_[v], "u_tex");
        if (tex >= 0) {
            glUseProgram(canvasProgs_[v]);
            glUniform1i(tex, 0);
        }
    }
    glUseProgram(0);

    glGenVertexArrays(1, &emptyVao_);
    glGenBuffers(1, &instanceVbo_);

    auto dynLayout = [](GLuint vao, GLuint vbo, size_t stride, size_t uvOff, size_t colOff) {
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(uvOff));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(colOff));
    };
    glGenVertexArrays(1, &dynVao_);
    glGenBuffers(1, &dynVbo_);
    dynLayout(dynVao_, dynVbo_, sizeof(DynVertex), offsetof(DynVertex, uv), offsetof(DynVertex, color));
    glGenVertexArrays(1, &canvasVao_);
    glGenBuffers(1, &canvasVbo_);
    glGenBuffers(1, &canvasIbo_);
    dynLayout(canvasVao_, canvasVbo_, sizeof(ui::UiVertex), offsetof(ui::UiVertex, uv),
              offsetof(ui::UiVertex, color));
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ui::UiVertex), nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, canvasIbo_);

    glBindVertexArray(0);

    GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        Log::Error("The GL renderer failed to set up (GL error " + std::to_string(err) + ")");
        return false;
    }
    ready_ = true;
    return true;
}

GlRenderer::GpuMesh& GlRenderer::Upload(const Mesh& mesh) {
    auto it = meshes_.find(mesh.id);
    if (it != meshes_.end()) return it->second;
    GpuMesh g;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, mesh.vertices.size() * sizeof(Vertex), mesh.vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, mesh.indices.size() * sizeof(uint32_t), mesh.indices.data(),
                 GL_STATIC_DRAW);
    for (GLuint a = 3; a <= 7; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    g.count = static_cast<GLsizei>(mesh.indices.size());
    return meshes_[mesh.id] = g;
}

namespace {
// Creates the GL texture on first use and re-uploads the pixels whenever their version changed.
template <class GpuTex>
GLuint UploadTexture(GpuTex& g, uint64_t version, int width, int height, GLint internalFormat, GLenum format,
                     const void* pixels) {
    if (!g.tex) {
        glGenTextures(1, &g.tex);
        glBindTexture(GL_TEXTURE_2D, g.tex);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
        glBindTexture(GL_TEXTURE_2D, g.tex);
    }
    if (g.version != version) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
        g.version = version;
    }
    return g.tex;
}
}  // namespace

GLuint GlRenderer::TextureFor(const Texture* tex) {
    if (!tex || tex->width <= 0 || tex->height <= 0 ||
        tex->pixels.size() < static_cast<size_t>(tex->width) * tex->height * 4)
        return 0;
    return UploadTexture(textures_[tex->id()], tex->version, tex->width, tex->height, GL_RGBA8, GL_RGBA,
                         tex->pixels.data());
}

GLuint GlRenderer::UiTextureFor(const ui::UiTexture* tex) {
    if (!tex || tex->width <= 0 || tex->height <= 0) return 0;
    bool alpha = tex->format == ui::PixelFormat::A8;
    size_t need = static_cast<size_t>(tex->width) * tex->height * (alpha ? 1 : 4);
    if (tex->pixels.size() < need) return 0;
    return UploadTexture(uiTextures_[tex->id], tex->version, tex->width, tex->height,
                         alpha ? GL_R8 : GL_RGBA8, alpha ? GL_RED : GL_RGBA, tex->pixels.data());
}

void GlRenderer::SetMaterial(const Material& m) {
    int kind = MeshKind(m);
    GLuint prog = kind == 2 ? holoProg_ : meshProg_;
    if (prog != currentMeshProg_) {
        glUseProgram(prog);
        currentMeshProg_ = prog;
    }
    if (kind == 2) {
        SetColorUniform(hRimColor_, m.GetColor("_RimColor", Color{0.5f, 0.9f, 1.0f, 0.8f}));
        glUniform1f(hRimPower_, std::max(0.1f, m.GetFloat("_RimPower", 2.0f)));
        glUniform1f(hScanDensity_, m.GetFloat("_ScanDensity", 12.0f));
        glUniform1f(hScanSpeed_, m.GetFloat("_ScanSpeed", 3.0f));
    } else {
        glUniform1i(meshU_.kind, kind);
    }
}

void GlRenderer::DrawBatch(const Batch& b) {
    GpuMesh& g = Upload(*b.mesh);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    size_t base = b.first * sizeof(Instance);
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(base + c * 4 * sizeof(float)));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(base + offsetof(Instance, color)));
    glDrawElementsInstanced(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
    ++stats_.drawCalls;
    stats_.instances += static_cast<int>(b.count);
    CountTriangles(static_cast<size_t>(g.count / 3) * b.count);
}

void GlRenderer::CountTriangles(size_t triangles) {
    if (!sliceFlushes_) return;
    unflushedTriangles_ += triangles;
    if (unflushedTriangles_ < kFlushTriangles) return;
    glFlush();
    unflushedTriangles_ = 0;
}

bool GlRenderer::TrackStill(const MeshRenderer* r, const Item& it, int kind) {
    StillState& s = stillStates_[r];
    bool same = s.valid && s.meshId == it.mesh->id && s.kind == kind &&
                std::memcmp(&s.model, &it.model, sizeof(Mat4)) == 0 &&
                std::memcmp(&s.color, &it.color, sizeof(Color)) == 0;
    s.seen = frameNo_;
    ++stillSeen_;
    if (!same) {
        s.model = it.model;
        s.color = it.color;
        s.meshId = it.mesh->id;
        s.kind = kind;
        s.stableFrames = 0;
        s.valid = true;
        return false;
    }
    if (s.stableFrames < kStillFrames) ++s.stableFrames;
    Vec3 at(it.model[3]);
    if (s.stableFrames < kStillFrames || !std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(at.z))
        return false;
    stillItems_.push_back(StillItem{StillCellKey(at, kind), r, it.mesh, it.model, it.color});
    return true;
}

void GlRenderer::UpdateStillCells() {
    std::stable_sort(stillItems_.begin(), stillItems_.end(),
                     [](const StillItem& a, const StillItem& b) { return a.cell < b.cell; });
    for (size_t first = 0; first < stillItems_.size();) {
        size_t last = first;
        while (last < stillItems_.size() && stillItems_[last].cell == stillItems_[first].cell) ++last;
        StillCell& cell = stillCells_[stillItems_[first].cell];
        cell.seen = frameNo_;
        bool same = cell.members.size() == last - first;
        for (size_t i = first; same && i < last; ++i)
            same = cell.members[i - first] == stillItems_[i].renderer;
        if (!same) BakeStillCell(cell, first, last);
        first = last;
    }
    for (auto it = stillCells_.begin(); it != stillCells_.end();) {
        if (it->second.seen == frameNo_) {
            ++it;
            continue;
        }
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ibo);
        it = stillCells_.erase(it);
    }
    // Forget renderers that were destroyed or disabled, now and then rather than every frame.
    if (stillStates_.size() > 2 * stillSeen_ + 256)
        std::erase_if(stillStates_, [this](const auto& e) { return e.second.seen != frameNo_; });
}

void GlRenderer::BakeStillCell(StillCell& cell, size_t first, size_t last) {
    stillVertices_.clear();
    stillIndices_.clear();
    cell.members.clear();
    cell.kind = static_cast<int>(stillItems_[first].cell & 1);
    cell.min = Vec3(std::numeric_limits<float>::max());
    cell.max = Vec3(-std::numeric_limits<float>::max());
    for (size_t i = first; i < last; ++i) {
        const StillItem& it = stillItems_[i];
        cell.members.push_back(it.renderer);
        const Mat4& m = it.model;
        glm::mat3 m3(m);
        // The same normal as the instanced shader: M·(n / s²) is the inverse-transpose for rotation × scale.
        Vec3 s2(glm::dot(m3[0], m3[0]), glm::dot(m3[1], m3[1]), glm::dot(m3[2], m3[2]));
        s2 = glm::max(s2, Vec3(1e-8f));
        auto base = static_cast<uint32_t>(stillVertices_.size());
        for (const Vertex& v : it.mesh->vertices) {
            Vec3 p(m * Vec4(v.position, 1));
            Vec3 n = m3 * (v.normal / s2);
            float len = glm::length(n);
            stillVertices_.push_back(StillVertex{p, len > 0 ? n / len : n, it.color});
            cell.min = glm::min(cell.min, p);
            cell.max = glm::max(cell.max, p);
        }
        for (uint32_t index : it.mesh->indices) stillIndices_.push_back(base + index);
    }
    // Sort the triangles by the way they face. The geometric normal of the wound triangle is what the
    // GL culls by, so a range judged back-facing here is one the GL would have dropped.
    for (auto& f : facingIndices_) f.clear();
    float lo[kFacings], hi[kFacings];
    std::fill(std::begin(lo), std::end(lo), std::numeric_limits<float>::max());
    std::fill(std::begin(hi), std::end(hi), -std::numeric_limits<float>::max());
    for (size_t t = 0; t + 2 < stillIndices_.size(); t += 3) {
        uint32_t i0 = stillIndices_[t], i1 = stillIndices_[t + 1], i2 = stillIndices_[t + 2];
        int facing = kFacings - 1;
        if (i0 < stillVertices_.size() && i1 < stillVertices_.size() && i2 < stillVertices_.size()) {
            const Vec3 &a = stillVertices_[i0].position, &b = stillVertices_[i1].position,
                       &c = stillVertices_[i2].position;
            Vec3 g = glm::cross(b - a, c - a);
            float len = glm::length(g);
            for (int axis = 0; len > 1e-12f && axis < 3; ++axis) {
                float n = g[axis] / len;
                if (std::fabs(n) < 0.99999f) continue;
                facing = axis * 2 + (n > 0 ? 0 : 1);
                lo[facing] = std::min({lo[facing], a[axis], b[axis], c[axis]});
                hi[facing] = std::max({hi[facing], a[axis], b[axis], c[axis]});
            }
        }
        facingIndices_[facing].insert(facingIndices_[facing].end(), {i0, i1, i2});
    }
    stillIndices_.clear();
    for (int f = 0; f < kFacings; ++f) {
        cell.ranges[f].first = static_cast<uint32_t>(stillIndices_.size());
        cell.ranges[f].count = static_cast<uint32_t>(facingIndices_[f].size());
        // Faces turned towards +axis are seen from above their highest point only, and the other way round.
        cell.ranges[f].limit = f % 2 == 0 ? hi[f] : lo[f];
        stillIndices_.insert(stillIndices_.end(), facingIndices_[f].begin(), facingIndices_[f].end());
    }
    if (!cell.vao) {
        glGenVertexArrays(1, &cell.vao);
        glGenBuffers(1, &cell.vbo);
        glGenBuffers(1, &cell.ibo);
        glBindVertexArray(cell.vao);
        glBindBuffer(GL_ARRAY_BUFFER, cell.vbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(StillVertex),
                              reinterpret_cast<void*>(offsetof(StillVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(StillVertex),
                              reinterpret_cast<void*>(offsetof(StillVertex, normal)));
        glEnableVertexAttribArray(7);
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(StillVertex),
                              reinterpret_cast<void*>(offsetof(StillVertex, color)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, cell.ibo);
    } else {
        glBindVertexArray(cell.vao);
        glBindBuffer(GL_ARRAY_BUFFER, cell.vbo);
    }
    glBufferData(GL_ARRAY_BUFFER, stillVertices_.size() * sizeof(StillVertex), stillVertices_.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, stillIndices_.size() * sizeof(uint32_t), stillIndices_.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    cell.count = static_cast<GLsizei>(stillIndices_.size());
}

void GlRenderer::DrawStillCells(const Vec4 (&planes)[6], const Vec3& camPos, const Vec3& camFwd,
                                bool orthographic) {
    stillDraw_.clear();
    for (auto& [key, cell] : stillCells_) {
        if (cell.count == 0) continue;
        bool outside = false;
        for (const Vec4& p : planes) {
            // The box corner furthest along the plane's normal.
            Vec3 far(p.x >= 0 ? cell.max.x : cell.min.x, p.y >= 0 ? cell.max.y : cell.min.y,
                     p.z >= 0 ? cell.max.z : cell.min.z);
            outside = outside || glm::dot(Vec3(p), far) + p.w < 0;
        }
        if (outside) {
            stats_.culled += static_cast<int>(cell.members.size());
            continue;
        }
        cell.depth = glm::dot((cell.min + cell.max) * 0.5f - camPos, camFwd);
        stillDraw_.push_back(&cell);
    }
    if (stillDraw_.empty()) return;
    std::sort(stillDraw_.begin(), stillDraw_.end(),
              [](const StillCell* a, const StillCell* b) { return a->depth < b->depth; });
    glUseProgram(stillProg_);
    currentMeshProg_ = stillProg_;
    int kind = -1;
    for (const StillCell* cell : stillDraw_) {
        if (cell->kind != kind) {
            kind = cell->kind;
            glUniform1i(stillU_.kind, kind);
        }
        glBindVertexArray(cell->vao);
        ++stats_.stillCells;
        stats_.stillRenderers += static_cast<int>(cell->members.size());
        stats_.instances += static_cast<int>(cell->members.size());
        // Runs of ranges that may face the camera, each run one draw.
        uint32_t runFirst = 0, runCount = 0;
        auto flushRun = [&] {
            if (runCount == 0) return;
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(runCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<size_t>(runFirst) * sizeof(uint32_t)));
            ++stats_.drawCalls;
            CountTriangles(runCount / 3);
            runCount = 0;
        };
        for (int f = 0; f < kFacings; ++f) {
            const FacingRange& r = cell->ranges[f];
            if (r.count == 0) continue;
            bool away = false;
            if (f < kFacings - 1) {
                int axis = f / 2;
                float sign = f % 2 == 0 ? 1.0f : -1.0f;
                // A perspective camera sees a face only from in front of its plane; an orthographic one
                // only when looking against its normal. The margins keep edge-on faces.
                away = orthographic ? sign * camFwd[axis] > 1e-4f : sign * (camPos[axis] - r.limit) < -1e-3f;
            }
            if (away) {
                flushRun();
                continue;
            }
            if (runCount == 0) runFirst = r.first;
            runCount += r.count;
        }
        flushRun();
    }
}

void GlRenderer::SetSkyUniforms(const Material& sky, const Mat4& invViewProj, const Vec3& camPos) {
    glUseProgram(skyProg_);
    glUniformMatrix4fv(sInvViewProj_, 1, GL_FALSE, glm::value_ptr(invViewProj));
    glUniform3fv(sCamPos_, 1, glm::value_ptr(camPos));
    glUniform1f(sRotation_, sky.GetFloat("_Rotation", 0.0f));
    glUniform1f(sExposure_, std::max(0.0f, sky.GetFloat("_Exposure", 1.0f)));
    SetColorUniform(sTint_, sky.color);
    SetColorUniform(sTop_, sky.GetColor("_TopColor", Color{0.01f, 0.015f, 0.05f, 1}));
    SetColorUniform(sHorizon_, sky.GetColor("_HorizonColor", Color{0.06f, 0.08f, 0.2f, 1}));
    SetColorUniform(sBottom_, sky.GetColor("_BottomColor", Color{0.02f, 0.01f, 0.04f, 1}));
    SetColorUniform(sNebula_, sky.GetColor("_NebulaColor", Color{0.25f, 0.12f, 0.35f, 1}));
    glUniform1f(sStarDensity_, std::clamp(sky.GetFloat("_StarDensity", 1.0f), 0.0f, 10.0f));
}

bool GlRenderer::FillSkyCache(const Material& sky, const Mat4& invViewProj, const Vec3& camPos, int width,
                              int height) {
    if (!skyTex_) glGenTextures(1, &skyTex_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, skyTex_);
    if (skyTexW_ != width || skyTexH_ != height) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        skyTexW_ = width, skyTexH_ = height;
    }
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    if (!skyFbo_) glGenFramebuffers(1, &skyFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, skyFbo_);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, skyTex_, 0);
    bool ok = glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok) {
        // The full-screen triangle must not meet the scene's depth test or face culling.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        SetSkyUniforms(sky, invViewProj, camPos);
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats_.drawCalls;
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
    return ok;
}

bool GlRenderer::PrepareSky(const Mat4& invViewProj, const Vec3& camPos, int width, int height) {
    const auto& sky = RenderSettings::skybox();
    if (!sky || sky->shader != ShaderKind::Sky) return false;
    // Everything the sky's pixels depend on. A sky that stays the same for two frames in a row is drawn
    // once more into a texture, and copied from there for as long as it stays so.
    skyKey_.assign(glm::value_ptr(invViewProj), glm::value_ptr(invViewProj) + 16);
    skyKey_.insert(skyKey_.end(), {camPos.x, camPos.y, camPos.z, sky->GetFloat("_Rotation", 0.0f),
                                   sky->GetFloat("_Exposure", 1.0f), sky->GetFloat("_StarDensity", 1.0f),
                                   static_cast<float>(width), static_cast<float>(height)});
    for (const Color& c : {sky->color, sky->GetColor("_TopColor", Color{0.01f, 0.015f, 0.05f, 1}),
                           sky->GetColor("_HorizonColor", Color{0.06f, 0.08f, 0.2f, 1}),
                           sky->GetColor("_BottomColor", Color{0.02f, 0.01f, 0.04f, 1}),
                           sky->GetColor("_NebulaColor", Color{0.25f, 0.12f, 0.35f, 1})})
        skyKey_.insert(skyKey_.end(), {c.r, c.g, c.b, c.a});
    bool cached = skyKey_ == cachedSkyKey_;
    if (!cached && skyKey_ == lastSkyKey_) {
        cached = FillSkyCache(*sky, invViewProj, camPos, width, height);
        if (cached) cachedSkyKey_ = skyKey_;
    }
    lastSkyKey_.swap(skyKey_);
    return cached;
}

void GlRenderer::DrawSky(const Mat4& invViewProj, const Vec3& camPos, bool cached) {
    const auto& sky = RenderSettings::skybox();
    if (!sky || sky->shader != ShaderKind::Sky) return;
    // The full sky is drawn after the opaque pass at the far plane, so that only uncovered pixels pay for
    // it; the copy of a still sky is cheap enough to go first, under everything.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(cached ? GL_ALWAYS : GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBindVertexArray(emptyVao_);
    if (cached) {
        glUseProgram(skyCopyProg_);
        glUniform1i(kTex_, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, skyTex_);
    } else {
        SetSkyUniforms(*sky, invViewProj, camPos);
    }
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    glEnable(GL_CULL_FACE);
}

void GlRenderer::DrawDynamic(const Mat4& viewProj, const Vec3& right, const Vec3& up, const Vec3& camPos) {
    auto push = [this](Vec3 p, Vec2 uv, Color c) { dyn_.push_back(DynVertex{p, uv, c}); };
    auto drawRun = [this](int shape, bool additive) {
        if (dyn_.empty()) return;
        glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glUniform1i(dShape_, shape);
        glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
        glBufferData(GL_ARRAY_BUFFER, dyn_.size() * sizeof(DynVertex), dyn_.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(dyn_.size()));
        ++stats_.drawCalls;
        dyn_.clear();
    };
    glUseProgram(dynProg_);
    glUniformMatrix4fv(dMvp_, 1, GL_FALSE, glm::value_ptr(viewProj));
    glBindVertexArray(dynVao_);
    glDisable(GL_CULL_FACE);
    for (ParticleSystem* ps : ParticleSystem::All()) {
        if (ps->particles().empty()) continue;
        Color tint = ps->material ? ps->material->color : Color{};
        bool additive = ps->material && ps->material->GetFloat("_Additive", 0) > 0.5f;
        for (const Particle& p : ps->particles()) {
            float s = ps->SizeOf(p) * 0.5f;
            Color c = Mul(ps->ColorOf(p), tint);
            Vec3 r = right * s, u = up * s;
            Vec3 a = p.position - r - u, b = p.position + r - u, cc = p.position + r + u,
                 d = p.position - r + u;
            push(a, {0, 0}, c), push(b, {1, 0}, c), push(cc, {1, 1}, c);
            push(a, {0, 0}, c), push(cc, {1, 1}, c), push(d, {0, 1}, c);
        }
        stats_.particles += ps->particleCount();
        drawRun(0, additive);
    }
    for (TrailRenderer* tr : TrailRenderer::All()) {
        const auto& pts = tr->points();
        if (pts.size() < 2) continue;
        Color tint = tr->material ? tr->material->color : Color{};
        bool additive = tr->material && tr->material->GetFloat("_Additive", 0) > 0.5f;
        auto edge = [&](size_t i, Vec3& l, Vec3& r, Color& c) {
            Vec3 p = pts[i].position;
            Vec3 dir = i + 1 < pts.size() ? pts[i + 1].position - p : p - pts[i - 1].position;
            Vec3 side = glm::cross(dir, camPos - p);
            float len = glm::length(side);
            side = len > 1e-6f ? side / len : right;
            float t = tr->time > 0 ? std::clamp(pts[i].age / tr->time, 0.0f, 1.0f) : 0.0f;
            float w = (tr->startWidth + (tr->endWidth - tr->startWidth) * t) * 0.5f;
            Color base{tr->startColor.r + (tr->endColor.r - tr->startColor.r) * t,
                       tr->startColor.g + (tr->endColor.g - tr->startColor.g) * t,
                       tr->startColor.b + (tr->endColor.b - tr->startColor.b) * t,
                       tr->startColor.a + (tr->endColor.a - tr->startColor.a) * t};
            c = Mul(base, tint);
            l = p - side * w;
            r = p + side * w;
        };
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            Vec3 l0, r0, l1, r1;
            Color c0, c1;
            edge(i, l0, r0, c0);
            edge(i + 1, l1, r1, c1);
            push(l0, {0, 0}, c0), push(r0, {0, 1}, c0), push(r1, {1, 1}, c1);
            push(l0, {0, 0}, c0), push(r1, {1, 1}, c1), push(l1, {1, 0}, c1);
        }
        drawRun(1, additive);
    }
    glEnable(GL_CULL_FACE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void GlRenderer::DrawCanvases(const Mat4& viewProj, int width, int height, bool worldSpace) {
    int variant = -1;
    bool mvpSet[3] = {};
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(canvasVao_);
    for (const ui::CanvasDraw* cp : canvasPtrs_) {
        const ui::CanvasDraw& c = *cp;
        if (c.worldSpace != worldSpace || c.vertices.empty() || c.indices.empty()) continue;
        // Overlay positions are in the pixel space the UI laid them out in; stretch it over the target.
        float sw = c.screenWidth > 0 ? static_cast<float>(c.screenWidth) : static_cast<float>(width);
        float sh = c.screenHeight > 0 ? static_cast<float>(c.screenHeight) : static_cast<float>(height);
        Mat4 mvp = worldSpace ? viewProj * c.model : glm::ortho(0.0f, sw, 0.0f, sh, -1.0f, 1.0f);
        mvpSet[0] = mvpSet[1] = mvpSet[2] = false;
        glBindBuffer(GL_ARRAY_BUFFER, canvasVbo_);
        glBufferData(GL_ARRAY_BUFFER, c.vertices.size() * sizeof(ui::UiVertex), c.vertices.data(),
                     GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, c.indices.size() * sizeof(uint32_t), c.indices.data(),
                     GL_STREAM_DRAW);
        ++stats_.canvases;
        for (const ui::UiDrawCommand& cmd : c.commands) {
            if (cmd.indexCount == 0 ||
                static_cast<size_t>(cmd.firstIndex) + cmd.indexCount > c.indices.size())
                continue;
            GLuint tex = 0;
            bool alphaOnly = false;
            if (cmd.texture) {
                tex = UiTextureFor(cmd.texture);
                alphaOnly = cmd.texture->format == ui::PixelFormat::A8;
            } else if (cmd.sprite) {
                tex = TextureFor(dynamic_cast<const Texture*>(cmd.sprite));
            }
            int want = tex ? (alphaOnly ? 2 : 1) : 0;
            if (want != variant) {
                variant = want;
                glUseProgram(canvasProgs_[variant]);
            }
            if (!mvpSet[variant]) {
                glUniformMatrix4fv(cMvp_[variant], 1, GL_FALSE, glm::value_ptr(mvp));
                mvpSet[variant] = true;
            }
            if (tex) glBindTexture(GL_TEXTURE_2D, tex);
            bool scissor = cmd.clip && !worldSpace;
            if (scissor) {
                float kx = width / sw, ky = height / sh;
                glEnable(GL_SCISSOR_TEST);
                glScissor(static_cast<GLint>(std::floor(cmd.clipX * kx)),
                          static_cast<GLint>(std::floor(cmd.clipY * ky)),
                          static_cast<GLsizei>(std::max(0.0f, std::ceil(cmd.clipW * kx))),
                          static_cast<GLsizei>(std::max(0.0f, std::ceil(cmd.clipH * ky))));
            }
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<size_t>(cmd.firstIndex) * sizeof(uint32_t)));
            ++stats_.drawCalls;
            if (scissor) glDisable(GL_SCISSOR_TEST);
        }
    }
}

void GlRenderer::RenderFrame(int width, int height) {
    stats_ = RenderStats{};
    if (!ready_ || width <= 0 || height <= 0) return;
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);

    canvases_.clear();
    canvasPtrs_.clear();
    if (canvasPointerSource()) {
        canvasPointerSource()(canvasPtrs_);
    } else if (canvasSource()) {
        canvasSource()(canvases_);
        for (const auto& c : canvases_) canvasPtrs_.push_back(&c);
    }
    std::erase(canvasPtrs_, nullptr);
    std::stable_sort(
        canvasPtrs_.begin(), canvasPtrs_.end(),
        [](const ui::CanvasDraw* a, const ui::CanvasDraw* b) { return a->sortOrder < b->sortOrder; });

    Camera* cam = Camera::main();
    Color bg = cam ? cam->background : Color{0, 0, 0, 1};
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    Mat4 viewProj(1.0f);
    if (cam) {
        Transform& ct = cam->transform();
        Vec3 camPos = ct.position();
        Vec3 camFwd = ct.forward();
        float aspect = static_cast<float>(width) / static_cast<float>(height);
        Mat4 view = ViewMatrix(*cam);
        Mat4 proj = ProjectionMatrix(*cam, aspect);
        viewProj = proj * view;
        Mat4 invViewProj = glm::inverse(viewProj);

        Light* light = Light::main();
        Vec3 lightDir = light ? -light->transform().forward() : glm::normalize(Vec3(0.3f, 1.0f, -0.4f));
        Color lc = light ? light->color : Color{1, 1, 1, 1};
        float li = light ? light->intensity : 1.0f;
        Color amb = light ? light->ambient : Color{0.35f, 0.38f, 0.45f, 1};

        // Opaque renderers gathered per (mesh, material); translucent ones kept for sorting.
        instances_.clear();
        translucent_.clear();
        batches_.clear();
        opaque_.clear();
        stillItems_.clear();
        ++frameNo_;
        unflushedTriangles_ = 0;
        stillSeen_ = 0;
        // Frustum planes (Gribb-Hartmann) for culling by bounding sphere.
        Vec4 planes[6];
        {
            glm::mat4 t = glm::transpose(viewProj);
            planes[0] = t[3] + t[0], planes[1] = t[3] - t[0], planes[2] = t[3] + t[1];
            planes[3] = t[3] - t[1], planes[4] = t[3] + t[2], planes[5] = t[3] - t[2];
            for (Vec4& p : planes) p /= std::max(1e-8f, glm::length(Vec3(p)));
        }
        for (MeshRenderer* r : MeshRenderer::All()) {
            if (!r->IsActiveAndEnabled()) continue;
            const Mesh* mesh = r->mesh().get();
            const Material* mat = r->sharedMaterial().get();
            if (!mesh || !mat || mat->shader == ShaderKind::Sky) continue;
            ++stats_.meshRenderers;
            Item it{mesh, mat, r->transform().localToWorldMatrix(), Mul(mat->color, r->tint), 0, 0, nullptr};
            bool translucent = mat->IsTranslucent() || r->tint.a < 0.999f;
            int kind = MeshKind(*mat);
            if (!translucent && kind != 2 && TrackStill(r, it, kind)) continue;
            {
                Vec3 localCentre = (mesh->boundsMin + mesh->boundsMax) * 0.5f;
                Vec3 centre = Vec3(it.model * Vec4(localCentre, 1));
                float scale = std::sqrt(std::max({glm::dot(Vec3(it.model[0]), Vec3(it.model[0])),
                                                  glm::dot(Vec3(it.model[1]), Vec3(it.model[1])),
                                                  glm::dot(Vec3(it.model[2]), Vec3(it.model[2]))}));
                float radius = glm::length(mesh->boundsMax - localCentre) * scale;
                bool outside = false;
                for (const Vec4& p : planes) outside = outside || glm::dot(Vec3(p), centre) + p.w < -radius;
                if (outside) {
                    ++stats_.culled;
                    continue;
                }
            }
            if (translucent) {
                Vec3 centre = Vec3(it.model * Vec4((mesh->boundsMin + mesh->boundsMax) * 0.5f, 1));
                it.depth = glm::dot(centre - camPos, camFwd);
                translucent_.push_back(it);
            } else {
                it.depth = glm::dot(Vec3(it.model[3]) - camPos, camFwd);
                opaque_.push_back(it);
            }
        }
        auto add = [this](const Item& it) {
            Instance in;
            std::memcpy(in.model, glm::value_ptr(it.model), sizeof in.model);
            in.color[0] = it.color.r, in.color[1] = it.color.g, in.color[2] = it.color.b,
            in.color[3] = it.color.a;
            instances_.push_back(in);
        };
        // Opaque draws grouped by shader kind, then mesh: one instanced call per group, near to far inside.
        // Lit and unlit materials differ only in the colour each instance carries, so they are merged
        // (holograms keep their material, whose uniforms they need).
        for (Item& it : opaque_) {
            int kind = MeshKind(*it.material);
            it.kind = kind;
            it.key = kind == 2 ? it.material : nullptr;
        }
        order_.resize(opaque_.size());
        for (size_t i = 0; i < order_.size(); ++i) order_[i] = i;
        std::sort(order_.begin(), order_.end(), [this](size_t a, size_t b) {
            const Item &x = opaque_[a], &y = opaque_[b];
            if (x.kind != y.kind) return x.kind < y.kind;
            if (x.key != y.key) return x.key < y.key;
            if (x.mesh != y.mesh) return x.mesh < y.mesh;
            return x.depth < y.depth;  // near first: hidden fragments fail the depth test early
        });
        for (size_t i : order_) {
            const Item& it = opaque_[i];
            if (!batches_.empty() && batches_.back().mesh == it.mesh &&
                MeshKind(*batches_.back().material) == it.kind &&
                (it.kind != 2 || batches_.back().material == it.material))
                ++batches_.back().count;
            else
                batches_.push_back(Batch{it.mesh, it.material, instances_.size(), 1});
            add(it);
        }
        size_t opaqueBatches = batches_.size();
        UpdateStillCells();
        std::stable_sort(translucent_.begin(), translucent_.end(),
                         [](const Item& a, const Item& b) { return a.depth > b.depth; });
        for (const Item& it : translucent_) {
            // Neighbours in depth order that share mesh and material still go in one call.
            if (batches_.size() > opaqueBatches && batches_.back().mesh == it.mesh &&
                batches_.back().material == it.material)
                ++batches_.back().count;
            else
                batches_.push_back(Batch{it.mesh, it.material, instances_.size(), 1});
            add(it);
        }
        if (!instances_.empty()) {
            glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
            size_t bytes = instances_.size() * sizeof(Instance);
            if (bytes > instanceCapacity_) {
                instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
                glBufferData(GL_ARRAY_BUFFER, instanceCapacity_, nullptr, GL_STREAM_DRAW);
            }
            glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances_.data());
        }

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // The view flips z, so faces wound counter-clockwise in the world arrive clockwise on screen.
        glFrontFace(GL_CW);
        glDisable(GL_BLEND);
        glUseProgram(holoProg_);
        glUniformMatrix4fv(hViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform3fv(hCamPos_, 1, glm::value_ptr(camPos));
        glUniform1f(hTime_, static_cast<float>(std::fmod(FrameTime::UnscaledTime(), 3600.0)));
        Vec3 lightDirN = glm::normalize(lightDir);
        for (auto [prog, u] : {std::pair{stillProg_, &stillU_}, std::pair{meshProg_, &meshU_}}) {
            glUseProgram(prog);
            glUniformMatrix4fv(u->viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
            glUniform3fv(u->lightDir, 1, glm::value_ptr(lightDirN));
            glUniform3f(u->lightColor, lc.r * li, lc.g * li, lc.b * li);
            glUniform3f(u->ambient, amb.r, amb.g, amb.b);
            glUniform3fv(u->camPos, 1, glm::value_ptr(camPos));
        }
        currentMeshProg_ = meshProg_;
        bool skyDone = PrepareSky(invViewProj, camPos, width, height);
        if (skyDone) {
            DrawSky(invViewProj, camPos, true);
            glDepthFunc(GL_LEQUAL);
            glDepthMask(GL_TRUE);
            glUseProgram(meshProg_);
        }
        DrawStillCells(planes, camPos, camFwd, cam->orthographic);
        const Material* current = nullptr;
        for (size_t i = 0; i < batches_.size(); ++i) {
            if (i == opaqueBatches) {
                if (!skyDone) DrawSky(invViewProj, camPos, false);
                skyDone = true;
                glUseProgram(meshProg_);
                currentMeshProg_ = meshProg_;
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(GL_FALSE);
                current = nullptr;
            }
            if (batches_[i].material != current) {
                current = batches_[i].material;
                SetMaterial(*current);
            }
            DrawBatch(batches_[i]);
        }
        if (!skyDone) DrawSky(invViewProj, camPos, false);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        Mat4 camWorld = ct.localToWorldMatrix();
        DrawDynamic(viewProj, glm::normalize(Vec3(camWorld[0])), glm::normalize(Vec3(camWorld[1])), camPos);
        glDisable(GL_CULL_FACE);
        DrawCanvases(viewProj, width, height, true);
    }

    // Let the driver start on the scene while the interface is set up.
    if (sliceFlushes_) glFlush();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    DrawCanvases(viewProj, width, height, false);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

bool GlRenderer::ReadPixels(int width, int height, std::vector<uint8_t>& rgba) {
    if (!ready_ || width <= 0 || height <= 0) return false;
    std::vector<uint8_t> raw(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (!gles_) glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    if (glGetError() != GL_NO_ERROR) return false;
    rgba.resize(raw.size());
    size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(rgba.data() + y * row, raw.data() + (height - 1 - y) * row, row);
    return true;
}

}  // namespace

std::unique_ptr<Renderer> CreateGlRenderer() { return std::make_unique<GlRenderer>(); }

}  // namespace engine
