#include "engine/render/GlSceneTarget.h"

namespace engine {

GlSceneTarget::~GlSceneTarget() { Release(); }

void GlSceneTarget::Release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    GLuint rbs[] = {color_, depth_};
    if (color_) glDeleteRenderbuffers(2, rbs);
    fbo_ = color_ = depth_ = 0;
    width_ = height_ = 0;
}

bool GlSceneTarget::Bind(int width, int height) {
    if (fbo_ && (width != width_ || height != height_)) Release();
    if (!fbo_) {
        glGenFramebuffers(1, &fbo_);
        GLuint rbs[2] = {};
        glGenRenderbuffers(2, rbs);
        color_ = rbs[0], depth_ = rbs[1];
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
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

void GlSceneTarget::BlitTo(GLuint into, int width, int height) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, into);
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, into);
    glViewport(0, 0, width, height);
}

}  // namespace engine
