#include "app/timelapse/AvLibrary.h"

#include "engine/platform/LibrarySet.h"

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
bool LoadCodecs(std::string& error) {
    // Never destroyed: a coding thread may still be in here while the process exits.
    static engine::LibrarySet& libraries = *new engine::LibrarySet;
    if (!libraries.Open(
            {Soname("libavutil", LIBAVUTIL_VERSION_MAJOR), Soname("libswscale", LIBSWSCALE_VERSION_MAJOR),
             Soname("libavcodec", LIBAVCODEC_VERSION_MAJOR),
             Soname("libavformat", LIBAVFORMAT_VERSION_MAJOR)},
            error))
        return false;
    const char* missing = nullptr;
#define SW_AV_RESOLVE(name)                                               \
    av::p_##name = reinterpret_cast<av::t_##name>(libraries.Find(#name)); \
    if (!av::p_##name && !missing) missing = #name;
    SW_AV_FUNCTIONS(SW_AV_RESOLVE)
#undef SW_AV_RESOLVE
    if (missing) {
#define SW_AV_CLEAR(name) av::p_##name = nullptr;
        SW_AV_FUNCTIONS(SW_AV_CLEAR)
#undef SW_AV_CLEAR
        libraries.Close();
        error = std::string("FFmpeg's libraries lack ") + missing;
        return false;
    }
    return true;
}

}  // namespace

bool LoadFfmpeg(std::string& error) {
    static engine::LoadOnce& once = *new engine::LoadOnce;  // outlives the threads that ask it
    return once.Get(LoadCodecs, error);
}

}  // namespace timelapse
