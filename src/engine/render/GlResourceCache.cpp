/*
 * Turns shader sources, meshes, textures and baked cells into GL objects and hands the same
 * objects back on later calls. Lookups go by id or key: a mesh is uploaded once per id, while
 * textures and cells remember the version they were uploaded from and are sent again when it
 * differs. LinkPrograms runs each program through Link and Compile and stores 0 for one that
 * fails. The GL work, the destructor's included, needs the context to be current.
 */
#include "engine/render/GlResourceCache.h"

#include <cstddef>
#include <iterator>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {
// Counts link attempts, failed ones included; a program whose shaders did not compile never gets
// that far.
int gLinks = 0;

GLuint Compile(GLenum type, const std::string& src, const char* what) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        // The log buffer is zeroed and one byte is held back, so the text stays terminated even if
        // the driver writes nothing.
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
    // Both stages are compiled before this test, so errors in both are logged in one run; the
    // stage that did compile is freed here.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint prog = glCreateProgram();
    glAttachShader(prog, vs);
    glAttachShader(prog, fs);
    glLinkProgram(prog);
    ++gLinks;
    // Deleting an attached shader only marks it: GL frees it once the program goes.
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

// Creates the GL texture on first use and re-uploads the pixels whenever their version changed.
GLuint UploadTexture(GLuint& tex, uint64_t& uploaded, uint64_t version, int width, int height,
                     GLint internalFormat, GLenum format, const void* pixels) {
    if (!tex) {
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        // The default minifying filter expects mipmaps; with only level 0 uploaded, the texture
        // would be incomplete and could not be sampled.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
        glBindTexture(GL_TEXTURE_2D, tex);
    }
    if (uploaded != version) {
        // Rows are tightly packed. With the default alignment of 4, a one-byte-per-pixel row 5
        // wide would be read as 8 bytes and the image would shear.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
        uploaded = version;
    }
    // The texture is left bound to the active unit, whether or not anything was uploaded.
    return tex;
}

// GL ignores the name 0, so an empty mesh may be passed; the reset lets the same one be passed
// twice.
void DeleteMesh(GlResourceCache::GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    m = {};
}

}  // namespace

GlResourceCache::~GlResourceCache() {
    for (auto& [id, m] : meshes_) DeleteMesh(m);
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t.tex);
    for (auto& [id, t] : uiTextures_) glDeleteTextures(1, &t.tex);
    for (auto& [key, c] : cells_) DeleteMesh(c.mesh);
    for (GLuint p : programs_)
        if (p) glDeleteProgram(p);
}

int GlResourceCache::ProgramLinks() { return gLinks; }

bool GlResourceCache::LinkPrograms(bool gles) {
    static constexpr const char* kNames[] = {"mesh",     "still mesh",      "hologram",     "sky",
                                             "sky copy", "sky bake",        "sky cube",     "particle",
                                             "canvas",   "textured canvas", "glyph canvas", "stretch"};
    // Names are looked up by enum value. This checks their number only, so a reordered enum needs
    // the list reordered by hand.
    static_assert(std::size(kNames) == static_cast<size_t>(gl::Program::Count));
    bool ok = true;
    for (int p = 0; p < static_cast<int>(gl::Program::Count); ++p) {
        // Relinking deletes the old program, so names and uniform locations fetched earlier must
        // be fetched again.
        if (programs_[p]) glDeleteProgram(programs_[p]);
        programs_[p] = Link(static_cast<gl::Program>(p), gles, kNames[p]);
        // A failure does not stop the loop: the remaining programs are still linked and their
        // errors logged.
        ok = ok && programs_[p] != 0;
    }
    return ok;
}

const GlResourceCache::GpuMesh& GlResourceCache::Mesh(const engine::Mesh& mesh) {
    auto it = meshes_.find(mesh.id);
    // Only the id is compared, so vertices changed under the same id are not uploaded again. The
    // reference survives later insertions, as unordered_map does not move its elements.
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
    // The index buffer binding is part of the vertex array, so it must be made while that is bound
    // and not undone before the unbind below.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, mesh.indices.size() * sizeof(uint32_t), mesh.indices.data(),
                 GL_STATIC_DRAW);
    // Locations 3 to 6 take the four columns of the instance matrix and 7 its colour; divisor 1
    // advances them once per instance instead of per vertex.
    for (GLuint a = 3; a <= 7; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    g.count = static_cast<GLsizei>(mesh.indices.size());
    return meshes_[mesh.id] = g;
}

GLuint GlResourceCache::Texture(const engine::Texture* tex) {
    if (!tex || !tex->EnsurePixels()) return 0;
    GpuTexture& g = textures_[tex->id()];
    return UploadTexture(g.tex, g.version, tex->version, tex->width, tex->height, GL_RGBA8, GL_RGBA,
                         tex->pixels.data());
}

GLuint GlResourceCache::UiTexture(const ui::UiTexture* tex) {
    if (!tex || tex->width <= 0 || tex->height <= 0) return 0;
    bool alpha = tex->format == ui::PixelFormat::A8;
    // Widened before multiplying, so large sizes do not overflow int. A 64×32 image needs 2048
    // bytes as A8 and 8192 as RGBA8; with fewer, the upload would read past the end.
    size_t need = static_cast<size_t>(tex->width) * tex->height * (alpha ? 1 : 4);
    if (tex->pixels.size() < need) return 0;
    GpuTexture& g = uiTextures_[tex->id];
    return UploadTexture(g.tex, g.version, tex->version, tex->width, tex->height, alpha ? GL_R8 : GL_RGBA8,
                         alpha ? GL_RED : GL_RGBA, tex->pixels.data());
}

const GlResourceCache::GpuMesh& GlResourceCache::StillCell(uint64_t key, const StillCells::Cell& cell) {
    // A new key gets an empty entry here; its zero vertex array forces the first upload even if
    // the cell's version is 0.
    GpuCell& g = cells_[key];
    if (g.version == cell.version && g.mesh.vao) return g.mesh;
    using V = StillCells::Vertex;
    if (!g.mesh.vao) {
        glGenVertexArrays(1, &g.mesh.vao);
        glGenBuffers(1, &g.mesh.vbo);
        glGenBuffers(1, &g.mesh.ibo);
        glBindVertexArray(g.mesh.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.mesh.vbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(V),
                              reinterpret_cast<void*>(offsetof(V, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(V),
                              reinterpret_cast<void*>(offsetof(V, normal)));
        // The colour shares location 7 with the instanced meshes but has no divisor, so it is read
        // per vertex.
        glEnableVertexAttribArray(7);
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(V),
                              reinterpret_cast<void*>(offsetof(V, color)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.mesh.ibo);
    } else {
        // The vertex array brings its index buffer back with it, but not the GL_ARRAY_BUFFER
        // binding, which the upload below needs.
        glBindVertexArray(g.mesh.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.mesh.vbo);
    }
    // The whole store is replaced, so a cell may grow or shrink; the attribute pointers stay valid
    // because the buffer name is unchanged.
    glBufferData(GL_ARRAY_BUFFER, cell.vertices.size() * sizeof(V), cell.vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, cell.indices.size() * sizeof(uint32_t), cell.indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    g.mesh.count = static_cast<GLsizei>(cell.indices.size());
    g.version = cell.version;
    return g.mesh;
}

void GlResourceCache::DropStillCell(uint64_t key) {
    auto it = cells_.find(key);
    if (it == cells_.end()) return;
    // Erasing the entry alone would leak its GL objects. References returned by StillCell for this
    // key end here.
    DeleteMesh(it->second.mesh);
    cells_.erase(it);
}

}  // namespace engine
