#pragma once
// GlMeshBatches: draws batches of the render list as instanced calls. It keeps the instance buffer, sets
// the frame's camera and light on the mesh and hologram programs, and switches between them as the
// batches' materials ask. The opaque and the transparent pass both draw through it.

#include <cstddef>

#include "engine/render/GlApi.h"

namespace engine {

class GlFrame;
class GlResourceCache;
class Material;
struct MeshBatch;

class GlMeshBatches {
public:
    GlMeshBatches() = default;
    ~GlMeshBatches();
    GlMeshBatches(const GlMeshBatches&) = delete;
    GlMeshBatches& operator=(const GlMeshBatches&) = delete;

    void Init(const GlResourceCache& cache);
    // Uploads the frame's instances and sets its camera, light and time on both programs.
    void BeginFrame(const GlFrame& frame);
    // Draws batches [first, last) of the list, setting each material that differs from the one before.
    void Draw(GlFrame& frame, size_t first, size_t last);
    // One degenerate instanced draw of each program in the state set now (see GlRenderer's warm-up).
    void WarmUp(GlFrame& frame);

private:
    void SetMaterial(const Material& material);

    GLuint meshProg_ = 0, holoProg_ = 0, instanceVbo_ = 0;
    size_t instanceCapacity_ = 0;
    GLuint currentProg_ = 0;
    GLint viewProj_ = -1, kind_ = -1, lightDir_ = -1, lightColor_ = -1, ambient_ = -1, camPos_ = -1;
    GLint hViewProj_ = -1, hCamPos_ = -1, hTime_ = -1, hRimColor_ = -1, hRimPower_ = -1, hScanDensity_ = -1,
          hScanSpeed_ = -1;
};

}  // namespace engine
