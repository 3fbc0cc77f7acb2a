#pragma once
// GlRenderer: the OpenGL 3.3 core / GLES 3.0 backend of Renderer. Each frame it builds the render list,
// then runs the passes in order — the cached sky copy (when the sky stands still), opaque meshes, the live
// sky, translucent meshes and holograms, particles and trails, world-space canvases, overlay canvases —
// over the GPU copies that the resource cache keeps.

#include <cstdint>
#include <vector>

#include "engine/render/GlCanvasPass.h"
#include "engine/render/GlMeshBatches.h"
#include "engine/render/GlOpaquePass.h"
#include "engine/render/GlParticlePass.h"
#include "engine/render/GlResourceCache.h"
#include "engine/render/GlSkyPass.h"
#include "engine/render/GlTransparentPass.h"
#include "engine/render/RenderList.h"
#include "engine/render/Renderer.h"

namespace engine {

class GlRenderer : public Renderer {
public:
    const char* name() const override { return "gl"; }
    const char* dialect() const override { return gles_ ? "glsl300es" : "glsl330"; }
    bool Init() override;
    void RenderFrame(int width, int height) override;
    bool ReadPixels(int width, int height, std::vector<uint8_t>& rgba) override;

private:
    bool ready_ = false;
    bool gles_ = SW_GLES != 0;
    bool sliceFlushes_ = false;
    // The passes borrow the cache's programs: it is declared first so that it goes last.
    GlResourceCache cache_;
    RenderList list_;
    GlMeshBatches batches_;
    GlSkyPass sky_;
    GlOpaquePass opaque_;
    GlTransparentPass transparent_;
    GlParticlePass particles_;
    GlCanvasPass canvases_;
};

}  // namespace engine
