#pragma once
// The OpenGL entry points: GLES 3 on Android, desktop GL 3.3 core elsewhere (Mesa's libGL exports them).

#if defined(__ANDROID__)
#include <GLES3/gl3.h>
#define SW_GLES 1
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#define SW_GLES 0
#endif
