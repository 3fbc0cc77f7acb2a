#include "app/timelapse/AvLibrary.h"

#include <dlfcn.h>

#include <mutex>
#include <vector>

namespace timelapse {

namespace av {
#define SW_AV_POINTER(name) t_##name p_##name = nullptr;
SW_AV_FUNCTIONS(SW_AV_POINTER)
#undef SW_AV_POINTER
}  // namespace av

namespace {

std::string Soname(const char* base, int major) { return std::string(base) + ".so." + std::to_string(major); }

// Every library first, so that each function is looked up in all of them; kept for the life of the
// process (coder threads and their caches outlive any one video).
bool LoadOnce(std::string& error) {
    const std::string files[] = {
        Soname("libavutil", LIBAVUTIL_VERSION_MAJOR), Soname("libswscale", LIBSWSCALE_VERSION_MAJOR),
        Soname("libavcodec", LIBAVCODEC_VERSION_MAJOR), Soname("libavformat", LIBAVFORMAT_VERSION_MAJOR)};
    std::vector<void*> handles;
    for (const std::string& file : files) {
        void* h = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!h) {
            const char* why = dlerror();
            error = file + " cannot be loaded (" + (why ? why : "not found") + ")";
            for (void* open : handles) dlclose(open);
            return false;
        }
        handles.push_back(h);
    }
    auto find = [&](const char* name) -> void* {
        for (void* h : handles)
            if (void* p = dlsym(h, name)) return p;
        return nullptr;
    };
    const char* missing = nullptr;
#define SW_AV_RESOLVE(name)                                     \
    av::p_##name = reinterpret_cast<av::t_##name>(find(#name)); \
    if (!av::p_##name && !missing) missing = #name;
    SW_AV_FUNCTIONS(SW_AV_RESOLVE)
#undef SW_AV_RESOLVE
    if (missing) {
#define SW_AV_CLEAR(name) av::p_##name = nullptr;
        SW_AV_FUNCTIONS(SW_AV_CLEAR)
#undef SW_AV_CLEAR
        for (void* h : handles) dlclose(h);
        error = std::string("FFmpeg's libraries lack ") + missing;
        return false;
    }
    return true;
}

}  // namespace

bool LoadFfmpeg(std::string& error) {
    static std::mutex mutex;
    static bool tried = false, loaded = false;
    static std::string why;
    std::lock_guard<std::mutex> lock(mutex);
    if (!tried) {
        tried = true;
        loaded = LoadOnce(why);
    }
    if (!loaded) error = why;
    return loaded;
}

}  // namespace timelapse
