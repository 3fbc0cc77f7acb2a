/*
 * Keeps an off-screen framebuffer between frames, rebuilt when the requested size changes, and
 * draws its colour texture over another framebuffer. Init comes first, once the cache has linked
 * its programs; then, each frame, Bind, the scene's draws and StretchTo.
 */
#include "engine/render/GlSceneTarget.h"

#include "engine/render/GlResourceCache.h"

namespace engine {

GlSceneTarget::~GlSceneTarget() {
    Release();
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

void GlSceneTarget::Init(const GlResourceCache& cache) {
    // Borrowed from the cache, which deletes it.
    prog_ = cache.program(gl::Program::Stretch);
    texLoc_ = glGetUniformLocation(prog_, "u_tex");
    // Holds no attributes: the shader derives its corners from gl_VertexID, but a core profile
    // still needs a vertex array bound to draw.
    if (!vao_) glGenVertexArrays(1, &vao_);
}

void GlSceneTarget::Release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteTextures(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    // Bind takes a zero fbo_ as the sign to build a new target.
    fbo_ = color_ = depth_ = 0;
    width_ = height_ = 0;
}

bool GlSceneTarget::Bind(int width, int height) {
    if (fbo_ && (width != width_ || height != height_)) Release();
    if (!fbo_) {
        // Without the stretch program the picture could never reach the window.
        if (!prog_) return false;
        glGenFramebuffers(1, &fbo_);
        // Colour as a texture, so that it is stretched by a draw; depth is never read back.
        glGenTextures(1, &color_);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, color_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        // Storage only: the contents are undefined until cleared or drawn.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        // Set before the check; on failure Release zeroes it again, and the next Bind retries.
        width_ = width, height_ = height;
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            Release();
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, width, height);
    return true;
}

void GlSceneTarget::StretchTo(GLuint into, int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, into);
    glViewport(0, 0, width, height);
    // Even without a target, the caller is left with `into` bound and its viewport set.
    if (!fbo_) return;
    // Every pixel of the window is written: nothing to blend, test or keep.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(prog_);
    glUniform1i(texLoc_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, color_);
    glBindVertexArray(vao_);
    // One triangle with corners (-1,-1), (3,-1) and (-1,3) covers the whole screen; its uvs run
    // from 0 to 2, of which 0 to 1 is visible.
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace engine
