#include "engine/render/GlApi.h"

#if !defined(__ANDROID__)
#include <dlfcn.h>

#include <initializer_list>
#endif

namespace engine {

#if defined(__ANDROID__)
bool LoadGlEntryPoints(std::string&) { return true; }
#else

namespace gl {
#define SW_GL_POINTER(name) t_##name p_##name = nullptr;
SW_GL_FUNCTIONS(SW_GL_POINTER)
#undef SW_GL_POINTER
}  // namespace gl

namespace {
using ProcLookup = void* (*)(const char*);

// The libraries a window's context may have brought in, the desktop's first; their exported entry points
// dispatch to whichever context is current (libglvnd), as the lookup functions' answers do.
struct GlLibrary {
    const char* file;
    const char* lookup;  // the library's own GetProcAddress, for what it does not export
};
constexpr GlLibrary kLibraries[] = {
    {"libGL.so.1", "glXGetProcAddressARB"},
    {"libOpenGL.so.0", nullptr},
    {"libGLESv2.so.2", nullptr},
    {"libEGL.so.1", "eglGetProcAddress"},
};
}  // namespace

bool LoadGlEntryPoints(std::string& error) {
    for (const GlLibrary& lib : kLibraries) {
        // Only a library already loaded (by the window): loading one here would give no context.
        void* handle = dlopen(lib.file, RTLD_LAZY | RTLD_NOLOAD);
        if (!handle) continue;
        ProcLookup lookup = lib.lookup ? reinterpret_cast<ProcLookup>(dlsym(handle, lib.lookup)) : nullptr;
        auto find = [&](const char* name) -> void* {
            if (void* p = dlsym(handle, name)) return p;
            return lookup ? lookup(name) : nullptr;
        };
        const char* missing = nullptr;
#define SW_GL_RESOLVE(name)                                     \
    gl::p_##name = reinterpret_cast<gl::t_##name>(find(#name)); \
    if (!gl::p_##name && !missing) missing = #name;
        SW_GL_FUNCTIONS(SW_GL_RESOLVE)
#undef SW_GL_RESOLVE
        // The window keeps the library loaded; this handle only counted one more use of it.
        dlclose(handle);
        if (!missing) return true;
        error = std::string(lib.file) + " lacks " + missing;
        return false;
    }
    error = "no OpenGL library is loaded (a window with a GL context must be open first)";
    return false;
}
#endif

}  // namespace engine
