#pragma once
// RenderModule: plugs the render module into the engine — component types prefabs may name
// (MeshRenderer, Skybox, ParticleSystem, TrailRenderer, Animator), the material and sprite loaders of
// the asset store, and the animation step of the frame (stage 6). Headless runs use it too, so that the
// same scene and logic run with or without a window.

namespace engine {

class RenderModule {
public:
    // Idempotent.
    static void Register();
    // Advances animators, particles and trails by this frame's delta; runs once per frame however
    // often it is called. Add it to FrameStage::Animate.
    static void Animate();
    // Register() plus the animation stage; call again after Runtime::ClearStages().
    static void Install();
};

}  // namespace engine
