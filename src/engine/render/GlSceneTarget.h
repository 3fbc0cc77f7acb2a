#pragma once
// GlSceneTarget: an off-screen colour and depth target for drawing the 3D scene below the window's
// resolution, stretched onto the window afterwards, so that a software rasteriser fills fewer pixels while
// the interface stays sharp on top.

#include "engine/render/GlApi.h"

namespace engine {

class GlResourceCache;

class GlSceneTarget {
public:
    GlSceneTarget() = default;
    ~GlSceneTarget();
    GlSceneTarget(const GlSceneTarget&) = delete;
    GlSceneTarget& operator=(const GlSceneTarget&) = delete;

    void Init(const GlResourceCache& cache);
    // Binds a target of this size (made or resized as needed); false when the driver cannot make one.
    bool Bind(int width, int height);
    // Stretches the target over the framebuffer `into` (of this size), filtered, and binds that.
    void StretchTo(GLuint into, int width, int height);

private:
    void Release();

    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    GLuint prog_ = 0, vao_ = 0;
    GLint texLoc_ = -1;
    int width_ = 0, height_ = 0;
};

}  // namespace engine
