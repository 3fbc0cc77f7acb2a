#pragma once
// GlRenderer: the OpenGL 3.3 core / GLES 3.0 backend of Renderer. Each frame it builds the render list,
// then runs the passes in order — opaque meshes, the sky (live, or its copy while it stands still),
// translucent meshes and holograms, particles and trails, world-space canvases — into the scene target
// (the window itself, or a smaller off-screen one stretched onto it at a render scale below 1), then the
// overlay canvases at the window's full size. Its first frames also draw each program in each state it is
// used in, so that a software driver builds every shader variant before play starts.

#include <cstdint>
#include <vector>

#include "engine/render/GlCanvasPass.h"
#include "engine/render/GlMeshBatches.h"
#include "engine/render/GlOpaquePass.h"
#include "engine/render/GlParticlePass.h"
#include "engine/render/GlResourceCache.h"
#include "engine/render/GlSceneTarget.h"
#include "engine/render/GlSkyPass.h"
#include "engine/render/GlSlicedScene.h"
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
    void SetRenderScale(float scale) override;
    float renderScale() const override { return requestedScale_; }
    int programLinks() const override { return GlResourceCache::ProgramLinks(); }
    // True once every warm-up draw has been made for the kind of target the last frame went to.
    bool warmedUp() const override { return warmStep_[warmScaled_ ? 1 : 0] >= kWarmSteps; }
    // Warm-up steps made so far, of both kinds of target.
    int warmUpSteps() const { return warmStep_[0] + warmStep_[1]; }
    void HoldWarmUp(bool hold) override { warmHeld_ = hold; }
    bool BeginSliced(int width, int height, size_t trianglesPerSlice = 0) override;
    bool DrawSlice(bool& whole) override;
    void CancelSliced() override { sliced_.Cancel(); }

private:
    static constexpr int kWarmSteps = 6;
    // Runs warm-up steps into the bound targets until this frame's share of time is spent.
    void WarmUp(GlFrame& scene, GLuint outer, bool scaled, int outerW, int outerH);
    void WarmStep(int step, GlFrame& scene);
    // The scale this frame's scene is drawn at, for a target of this size.
    float SceneScale(int width, int height) const;

    bool ready_ = false;
    bool software_ = false;
    float requestedScale_ = 0.0f;  // 0: chosen for the rasteriser
    float scale_ = 1.0f;
    int warmStep_[2] = {};     // warm-up steps made, into a window-sized target and into a scaled one
    bool warmScaled_ = false;  // the last frame's scene was scaled
    bool warmHeld_ = false;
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
    GlSceneTarget target_;
    GlSlicedScene sliced_;
};

}  // namespace engine
