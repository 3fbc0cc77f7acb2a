#pragma once
// GlTransparentPass: translucent meshes and holograms, back to front, blended over the scene and tested
// against its depth without writing it.

namespace engine {

class GlFrame;
class GlMeshBatches;

class GlTransparentPass {
public:
    void Draw(GlFrame& frame, GlMeshBatches& batches);
};

}  // namespace engine
