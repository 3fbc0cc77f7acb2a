#include "engine/ui/FontLibraries.h"

#include <dlfcn.h>

#include <mutex>
#include <vector>

namespace engine::ui {

namespace fontlib {
#define SW_FONT_POINTER(name) t_##name p_##name = nullptr;
SW_FONT_FUNCTIONS(SW_FONT_POINTER)
#undef SW_FONT_POINTER
}  // namespace fontlib

namespace {

// Kept for the life of the process: faces and fontconfig's caches live as long as the texts do.
bool LoadOnce(std::string& error) {
    const char* files[] = {"libfreetype.so.6", "libharfbuzz.so.0", "libfontconfig.so.1"};
    std::vector<void*> handles;
    for (const char* file : files) {
        void* h = dlopen(file, RTLD_NOW | RTLD_LOCAL);
        if (!h) {
            const char* why = dlerror();
            error = std::string(file) + " cannot be loaded (" + (why ? why : "not found") + ")";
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
#define SW_FONT_RESOLVE(name)                                             \
    fontlib::p_##name = reinterpret_cast<fontlib::t_##name>(find(#name)); \
    if (!fontlib::p_##name && !missing) missing = #name;
    SW_FONT_FUNCTIONS(SW_FONT_RESOLVE)
#undef SW_FONT_RESOLVE
    if (missing) {
#define SW_FONT_CLEAR(name) fontlib::p_##name = nullptr;
        SW_FONT_FUNCTIONS(SW_FONT_CLEAR)
#undef SW_FONT_CLEAR
        for (void* h : handles) dlclose(h);
        error = std::string("the font libraries lack ") + missing;
        return false;
    }
    return true;
}

}  // namespace

bool LoadFontLibraries(std::string& error) {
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

}  // namespace engine::ui
