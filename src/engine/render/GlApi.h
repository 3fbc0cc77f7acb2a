/*
 * Gives GL code one set of gl* names to call on either platform. Off Android a single X-macro list
 * drives it: here it declares a pointer type and an extern pointer for each entry point, and the
 * loader's source expands the same list to define the pointers as null and to look each one up by
 * name. The macros at the end turn a plain call such as glClear(mask) into a call through its
 * pointer. LoadGlEntryPoints must therefore have returned true before the first GL call, and a new
 * entry point needs both a line in the list and a macro.
 */
#pragma once
// The OpenGL entry points: GLES 3 on Android (linked), desktop GL 3.3 core elsewhere. On the desktop nothing
// links libGL: the window's context brings its library, and LoadGlEntryPoints fills a table from it that
// the gl* names below stand for, so that a process that never opens a window never maps a GL driver.

#include <string>

#if defined(__ANDROID__)
#include <GLES3/gl3.h>
// Defined on both branches, as 1 or 0, so test it with #if; #ifdef would hold on the desktop too.
#define SW_GLES 1
#else
// The prototypes give each entry point's type; nothing calls them by their own symbol.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
// The value 0 still counts as defined, which lets shared code write #if SW_GLES without a platform
// check.
#define SW_GLES 0
#endif

namespace engine {
// Fills the table from the GL library of the current context (once it has one). False with the reason
// when no GL library is loaded or one entry point is missing; true at once on Android.
bool LoadGlEntryPoints(std::string& error);
}  // namespace engine

#if !defined(__ANDROID__)
// Applies the macro X to each name, with nothing between the results, so X has to bring its own
// semicolons. Every entry is required: the loader returns false as soon as one lookup ends in
// null, and its error names the first one missing. An entry point that some drivers lack would
// therefore shut those drivers out altogether if it were added here.
#define SW_GL_FUNCTIONS(X)       \
    X(glActiveTexture)           \
    X(glAttachShader)            \
    X(glBindBuffer)              \
    X(glBindFramebuffer)         \
    X(glBindRenderbuffer)        \
    X(glBindTexture)             \
    X(glBindVertexArray)         \
    X(glBlendFunc)               \
    X(glBlitFramebuffer)         \
    X(glBufferData)              \
    X(glBufferSubData)           \
    X(glCheckFramebufferStatus)  \
    X(glClear)                   \
    X(glClearColor)              \
    X(glClientWaitSync)          \
    X(glCompileShader)           \
    X(glCreateProgram)           \
    X(glCreateShader)            \
    X(glCullFace)                \
    X(glDeleteBuffers)           \
    X(glDeleteFramebuffers)      \
    X(glDeleteProgram)           \
    X(glDeleteRenderbuffers)     \
    X(glDeleteShader)            \
    X(glDeleteSync)              \
    X(glDeleteTextures)          \
    X(glDeleteVertexArrays)      \
    X(glDepthFunc)               \
    X(glDepthMask)               \
    X(glDisable)                 \
    X(glDrawArrays)              \
    X(glDrawElements)            \
    X(glDrawElementsInstanced)   \
    X(glEnable)                  \
    X(glEnableVertexAttribArray) \
    X(glFenceSync)               \
    X(glFinish)                  \
    X(glFlush)                   \
    X(glFramebufferRenderbuffer) \
    X(glFramebufferTexture2D)    \
    X(glFrontFace)               \
    X(glGenBuffers)              \
    X(glGenFramebuffers)         \
    X(glGenRenderbuffers)        \
    X(glGenTextures)             \
    X(glGenVertexArrays)         \
    X(glGetError)                \
    X(glGetIntegerv)             \
    X(glGetProgramInfoLog)       \
    X(glGetProgramiv)            \
    X(glGetShaderInfoLog)        \
    X(glGetShaderiv)             \
    X(glGetString)               \
    X(glGetUniformLocation)      \
    X(glLinkProgram)             \
    X(glMapBufferRange)          \
    X(glPixelStorei)             \
    X(glReadBuffer)              \
    X(glReadPixels)              \
    X(glRenderbufferStorage)     \
    X(glScissor)                 \
    X(glShaderSource)            \
    X(glTexImage2D)              \
    X(glTexParameteri)           \
    X(glUniform1f)               \
    X(glUniform1i)               \
    X(glUniform3f)               \
    X(glUniform3fv)              \
    X(glUniform4f)               \
    X(glUniformMatrix4fv)        \
    X(glUnmapBuffer)             \
    X(glUseProgram)              \
    X(glVertexAttribDivisor)     \
    X(glVertexAttribPointer)     \
    X(glViewport)

namespace engine::gl {
// Each entry point's type, taken before the names below stand for the table.
#define SW_GL_POINTER(name)             \
    using t_##name = decltype(&::name); \
    extern t_##name p_##name;
// For glClear this yields "using t_glClear = decltype(&::glClear); extern t_glClear p_glClear;".
// The operand of decltype is not evaluated, so the linker is never asked for the real symbol. The
// expansion has to stay above the macros below: with glClear already defined, &::name would become
// &::::engine::gl::p_glClear, which does not compile. The loader's expansions can come later
// because they use the name only with # and ##, which take it unexpanded.
SW_GL_FUNCTIONS(SW_GL_POINTER)
#undef SW_GL_POINTER
}  // namespace engine::gl

// The leading :: makes each name resolve from any namespace, engine::gl included. These are
// object-like macros, so they replace the bare word wherever it appears, not just in calls:
// writing ::glClear no longer compiles, and a variable or member of that name would be rewritten
// too. The system GL headers have to be read before this point, as they are above, or their
// prototypes would be rewritten as well.
#define glActiveTexture ::engine::gl::p_glActiveTexture
#define glAttachShader ::engine::gl::p_glAttachShader
#define glBindBuffer ::engine::gl::p_glBindBuffer
#define glBindFramebuffer ::engine::gl::p_glBindFramebuffer
#define glBindRenderbuffer ::engine::gl::p_glBindRenderbuffer
#define glBindTexture ::engine::gl::p_glBindTexture
#define glBindVertexArray ::engine::gl::p_glBindVertexArray
#define glBlendFunc ::engine::gl::p_glBlendFunc
#define glBlitFramebuffer ::engine::gl::p_glBlitFramebuffer
#define glBufferData ::engine::gl::p_glBufferData
#define glBufferSubData ::engine::gl::p_glBufferSubData
#define glCheckFramebufferStatus ::engine::gl::p_glCheckFramebufferStatus
#define glClear ::engine::gl::p_glClear
#define glClearColor ::engine::gl::p_glClearColor
#define glClientWaitSync ::engine::gl::p_glClientWaitSync
#define glCompileShader ::engine::gl::p_glCompileShader
#define glCreateProgram ::engine::gl::p_glCreateProgram
#define glCreateShader ::engine::gl::p_glCreateShader
#define glCullFace ::engine::gl::p_glCullFace
#define glDeleteBuffers ::engine::gl::p_glDeleteBuffers
#define glDeleteFramebuffers ::engine::gl::p_glDeleteFramebuffers
#define glDeleteProgram ::engine::gl::p_glDeleteProgram
#define glDeleteRenderbuffers ::engine::gl::p_glDeleteRenderbuffers
#define glDeleteShader ::engine::gl::p_glDeleteShader
#define glDeleteSync ::engine::gl::p_glDeleteSync
#define glDeleteTextures ::engine::gl::p_glDeleteTextures
#define glDeleteVertexArrays ::engine::gl::p_glDeleteVertexArrays
#define glDepthFunc ::engine::gl::p_glDepthFunc
#define glDepthMask ::engine::gl::p_glDepthMask
#define glDisable ::engine::gl::p_glDisable
#define glDrawArrays ::engine::gl::p_glDrawArrays
#define glDrawElements ::engine::gl::p_glDrawElements
#define glDrawElementsInstanced ::engine::gl::p_glDrawElementsInstanced
#define glEnable ::engine::gl::p_glEnable
#define glEnableVertexAttribArray ::engine::gl::p_glEnableVertexAttribArray
#define glFenceSync ::engine::gl::p_glFenceSync
#define glFinish ::engine::gl::p_glFinish
#define glFlush ::engine::gl::p_glFlush
#define glFramebufferRenderbuffer ::engine::gl::p_glFramebufferRenderbuffer
#define glFramebufferTexture2D ::engine::gl::p_glFramebufferTexture2D
#define glFrontFace ::engine::gl::p_glFrontFace
#define glGenBuffers ::engine::gl::p_glGenBuffers
#define glGenFramebuffers ::engine::gl::p_glGenFramebuffers
#define glGenRenderbuffers ::engine::gl::p_glGenRenderbuffers
#define glGenTextures ::engine::gl::p_glGenTextures
#define glGenVertexArrays ::engine::gl::p_glGenVertexArrays
#define glGetError ::engine::gl::p_glGetError
#define glGetIntegerv ::engine::gl::p_glGetIntegerv
#define glGetProgramInfoLog ::engine::gl::p_glGetProgramInfoLog
#define glGetProgramiv ::engine::gl::p_glGetProgramiv
#define glGetShaderInfoLog ::engine::gl::p_glGetShaderInfoLog
#define glGetShaderiv ::engine::gl::p_glGetShaderiv
#define glGetString ::engine::gl::p_glGetString
#define glGetUniformLocation ::engine::gl::p_glGetUniformLocation
#define glLinkProgram ::engine::gl::p_glLinkProgram
#define glMapBufferRange ::engine::gl::p_glMapBufferRange
#define glPixelStorei ::engine::gl::p_glPixelStorei
#define glReadBuffer ::engine::gl::p_glReadBuffer
#define glReadPixels ::engine::gl::p_glReadPixels
#define glRenderbufferStorage ::engine::gl::p_glRenderbufferStorage
#define glScissor ::engine::gl::p_glScissor
#define glShaderSource ::engine::gl::p_glShaderSource
#define glTexImage2D ::engine::gl::p_glTexImage2D
#define glTexParameteri ::engine::gl::p_glTexParameteri
#define glUniform1f ::engine::gl::p_glUniform1f
#define glUniform1i ::engine::gl::p_glUniform1i
#define glUniform3f ::engine::gl::p_glUniform3f
#define glUniform3fv ::engine::gl::p_glUniform3fv
#define glUniform4f ::engine::gl::p_glUniform4f
#define glUniformMatrix4fv ::engine::gl::p_glUniformMatrix4fv
#define glUnmapBuffer ::engine::gl::p_glUnmapBuffer
#define glUseProgram ::engine::gl::p_glUseProgram
#define glVertexAttribDivisor ::engine::gl::p_glVertexAttribDivisor
#define glVertexAttribPointer ::engine::gl::p_glVertexAttribPointer
// The macros pair one to one with the list. A macro without a list entry names a pointer that was
// never declared; an entry without a macro still compiles, but its calls go to the header's
// prototype, a symbol nothing here links.
#define glViewport ::engine::gl::p_glViewport
#endif
