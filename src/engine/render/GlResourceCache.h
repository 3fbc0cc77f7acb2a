#pragma once
// GlResourceCache: the GPU copies the GL backend keeps between frames — the linked shader programs, one
// vertex array per mesh, one texture per sprite or UI texture (uploaded again when its version changes),
// and the buffers of the baked still cells. Everything is made on first use and freed with the cache.

#include <cstdint>
#include <unordered_map>

#include "engine/render/GlApi.h"
#include "engine/render/GlShaders.h"
#include "engine/render/StillCells.h"

namespace engine {

class Mesh;
class Texture;
namespace ui {
struct UiTexture;
}

class GlResourceCache {
public:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;  // indices
    };

    GlResourceCache() = default;
    ~GlResourceCache();
    GlResourceCache(const GlResourceCache&) = delete;
    GlResourceCache& operator=(const GlResourceCache&) = delete;

    // Compiles and links every program in the dialect of the context; false (logged) when one fails.
    bool LinkPrograms(bool gles);
    GLuint program(gl::Program p) const { return programs_[static_cast<int>(p)]; }
    // Programs linked by every cache of the process so far.
    static int ProgramLinks();

    // The mesh's vertex array: positions, normals and uvs at 0–2, the instance inputs (3–7) enabled with
    // a divisor of 1 and pointed at the instance buffer by whoever draws.
    const GpuMesh& Mesh(const engine::Mesh& mesh);
    // The texture of a sprite, decoding its pixels on first use; 0 when it has none.
    GLuint Texture(const engine::Texture* texture);
    // The texture of a UI image (A8 coverage as one red channel, or RGBA8); 0 when it has none.
    GLuint UiTexture(const ui::UiTexture* texture);
    // The vertex array of a still cell, uploaded again when the cell was baked anew.
    const GpuMesh& StillCell(uint64_t key, const StillCells::Cell& cell);
    void DropStillCell(uint64_t key);

private:
    struct GpuTexture {
        GLuint tex = 0;
        uint64_t version = 0;
    };
    struct GpuCell {
        GpuMesh mesh;
        uint64_t version = 0;
    };

    GLuint programs_[static_cast<int>(gl::Program::Count)] = {};
    std::unordered_map<uint64_t, GpuMesh> meshes_;
    std::unordered_map<uint64_t, GpuTexture> textures_;
    std::unordered_map<uint64_t, GpuTexture> uiTextures_;
    std::unordered_map<uint64_t, GpuCell> cells_;
};

}  // namespace engine
