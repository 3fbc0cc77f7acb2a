#pragma once
// GlSkyPass: the sky material drawn as one full-screen triangle at the far plane. Its shader is the dearest
// per pixel by far, so a sky that stays the same for two frames in a row is drawn once more into a texture
// and copied from there, under everything, for as long as it stays so; a changing sky is drawn after the
// opaque pass, where only the uncovered pixels pay for it.

#include <vector>

#include "engine/render/GlApi.h"

namespace engine {

class GlFrame;
class GlResourceCache;
class Material;

class GlSkyPass {
public:
    GlSkyPass() = default;
    ~GlSkyPass();
    GlSkyPass(const GlSkyPass&) = delete;
    GlSkyPass& operator=(const GlSkyPass&) = delete;

    void Init(const GlResourceCache& cache);
    // True when this frame's sky comes from the still-sky texture (filling it when due); then Draw(frame,
    // true) goes first. Otherwise Draw(frame, false) goes after the opaque pass.
    bool Prepare(GlFrame& frame);
    void Draw(GlFrame& frame, bool cached);

private:
    void SetUniforms(const Material& sky, const GlFrame& frame);
    bool FillCache(const Material& sky, GlFrame& frame);

    GLuint skyProg_ = 0, copyProg_ = 0, emptyVao_ = 0;
    GLuint fbo_ = 0, tex_ = 0;
    int texW_ = 0, texH_ = 0;
    std::vector<float> key_, lastKey_, cachedKey_;
    GLint invViewProj_ = -1, camPos_ = -1, rotation_ = -1, exposure_ = -1, tint_ = -1, top_ = -1,
          horizon_ = -1, bottom_ = -1, nebula_ = -1, starDensity_ = -1;
    GLint copyTex_ = -1;
};

}  // namespace engine
