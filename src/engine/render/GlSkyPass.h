#pragma once
// GlSkyPass: the sky material drawn as one full-screen triangle at the far plane, after the opaque pass so
// that only the uncovered pixels pay for it. Its gradient and nebula are baked into a small cube map in the
// sky's unturned frame, baked again only when their colours or the cube's size change, so that a turning
// (or brightening) sky costs one lookup and the star field per pixel. A sky that stays the same for two
// frames in a row is drawn once more into a screen-sized texture and copied from there into the target
// before the opaque pass (in place of clearing its colour), for as long as it stays so; while it then
// only turns and brightens slowly, one band of that texture's rows is drawn anew each frame.

#include <vector>

#include "engine/render/GlApi.h"

namespace engine {

class GlFrame;
class GlResourceCache;
class Material;

class GlSkyPass {
public:
    // Texels along each edge of a cube face. 0 draws the whole sky per pixel instead (the reference the
    // cube is held to); the next frame bakes again at a new size.
    static void SetCubeSize(int texels);
    static int cubeSize();
    // Off: a turning sky is drawn whole every frame (the reference the banded copy is held to).
    static void SetTurnCached(bool on);

    GlSkyPass() = default;
    ~GlSkyPass();
    GlSkyPass(const GlSkyPass&) = delete;
    GlSkyPass& operator=(const GlSkyPass&) = delete;

    void Init(const GlResourceCache& cache);
    // Bakes the cube when due. True when this frame's sky comes from the still-sky texture (filling it when
    // due); then CopyUnder goes first (or, where it cannot, Draw(frame, true) after the opaque pass).
    // Otherwise Draw(frame, false) goes after the opaque pass.
    bool Prepare(GlFrame& frame);
    void Draw(GlFrame& frame, bool cached);
    // With the frame's sky from the still-sky texture: copies it whole into the bound target, in place of
    // clearing its colour, before anything is drawn; the opaque pass then covers what it covers and
    // Draw is not needed. False (nothing done) where the copy cannot be made.
    bool CopyUnder(GlFrame& frame);
    // Goes once through every way the sky is drawn (bake, still-sky fill, copy, live) into the bound
    // target, which the caller clears afterwards: the driver builds those shader variants now.
    void WarmUp(GlFrame& frame);

private:
    struct SkyProgram {
        GLuint prog = 0;
        GLint invViewProj = -1, camPos = -1, rotation = -1, exposure = -1, tint = -1, top = -1, horizon = -1,
              bottom = -1, nebula = -1, starDensity = -1, cube = -1, faceMajor = -1, faceU = -1, faceV = -1;
    };
    static SkyProgram Locate(GLuint prog);
    void SetUniforms(const SkyProgram& p, const Material& sky, const GlFrame& frame);
    // The program that draws the sky into the frame: the cube lookup, or the whole sky without a cube.
    const SkyProgram& DrawProgram() const { return cubeReady_ ? cube_ : direct_; }
    void BakeCube(const Material& sky, GlFrame& frame);
    // The whole still-sky texture (band < 0), or one band of its rows.
    bool FillCache(const Material& sky, GlFrame& frame, int band);
    // Renews one band of the texture of a sky that only turns or brightens, slowly; false when the sky
    // changed in any other way (then it is drawn live).
    bool TurnCache(const Material& sky, GlFrame& frame);
    // Copies the still-sky texture over the bound target of its size.
    bool BlitInto(GlFrame& frame);

    SkyProgram direct_, bake_, cube_;
    GLuint copyProg_ = 0, emptyVao_ = 0;
    GLuint fbo_ = 0, tex_ = 0, cubeTex_ = 0;
    int texW_ = 0, texH_ = 0, cubeTexSize_ = 0;
    bool cubeReady_ = false;
    std::vector<float> key_, lastKey_, cachedKey_, cubeKey_, bakedCubeKey_, turnKey_;
    int nextBand_ = 0;
    bool copiedLastFrame_ = false;  // the texture was kept current in the last frame
    int lastW_ = 0, lastH_ = 0;     // the size of the last frame's target
    bool cacheWhole_ = false;       // the texture is the sky of cachedKey_ in every row
    GLint copyTex_ = -1;
};

}  // namespace engine
