#include "engine/sdl/SdlLibrary.h"

#include <cstdlib>
#include <mutex>

#if !defined(__ANDROID__)
#include <dlfcn.h>
#endif

namespace engine::sdl {

#if defined(__ANDROID__)
bool Load(std::string&) { return true; }
bool Loaded() { return true; }
#else

#define SW_SDL_POINTER(name) t_##name p_##name = nullptr;
SW_SDL_FUNCTIONS(SW_SDL_POINTER)
#undef SW_SDL_POINTER

namespace {
constexpr const char* kLibrary = "libSDL2-2.0.so.0";

std::mutex g_mutex;
bool g_loaded = false;
std::string g_error;  // why the one attempt failed

bool LoadOnce() {
    const char* env = std::getenv("SW_SDL_LIBRARY");
    const std::string file = env && *env ? env : kLibrary;
    // Kept for the life of the process: SDL's threads and what its drivers keep outlive any window.
    void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        g_error = file + " cannot be loaded (" + (why ? why : "not found") + "); install SDL2";
        return false;
    }
    std::string missing;
#define SW_SDL_RESOLVE(name)                                      \
    p_##name = reinterpret_cast<t_##name>(dlsym(library, #name)); \
    if (!p_##name && missing.empty()) missing = #name;
    SW_SDL_FUNCTIONS(SW_SDL_RESOLVE)
#undef SW_SDL_RESOLVE
    if (!missing.empty()) {
#define SW_SDL_CLEAR(name) p_##name = nullptr;
        SW_SDL_FUNCTIONS(SW_SDL_CLEAR)
#undef SW_SDL_CLEAR
        dlclose(library);
        g_error = file + " is too old: it lacks " + missing + " (SDL 2.0.14 or newer is needed)";
        return false;
    }
    return true;
}
}  // namespace

bool Load(std::string& error) {
    std::lock_guard<std::mutex> lock(g_mutex);
    // One attempt a process: the answer does not change while it runs.
    static bool tried = false;
    if (!tried) {
        tried = true;
        g_loaded = LoadOnce();
    }
    if (!g_loaded) error = g_error;
    return g_loaded;
}

bool Loaded() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_loaded;
}
#endif

}  // namespace engine::sdl
