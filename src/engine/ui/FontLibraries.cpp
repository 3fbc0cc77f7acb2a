#include "engine/ui/FontLibraries.h"

#include "engine/platform/LibrarySet.h"

namespace engine::ui {

namespace fontlib {
#define SW_FONT_POINTER(name) t_##name p_##name = nullptr;
SW_FONT_FUNCTIONS(SW_FONT_POINTER)
#undef SW_FONT_POINTER
}  // namespace fontlib

namespace {

// Kept for the life of the process: faces and fontconfig's caches live as long as the texts do.
bool LoadFonts(std::string& error) {
    // Never destroyed: a loading thread may still be in here while the process exits.
    static LibrarySet& libraries = *new LibrarySet;
    if (!libraries.Open({"libfreetype.so.6", "libharfbuzz.so.0", "libfontconfig.so.1"}, error)) return false;
    const char* missing = nullptr;
#define SW_FONT_RESOLVE(name)                                                       \
    fontlib::p_##name = reinterpret_cast<fontlib::t_##name>(libraries.Find(#name)); \
    if (!fontlib::p_##name && !missing) missing = #name;
    SW_FONT_FUNCTIONS(SW_FONT_RESOLVE)
#undef SW_FONT_RESOLVE
    if (missing) {
#define SW_FONT_CLEAR(name) fontlib::p_##name = nullptr;
        SW_FONT_FUNCTIONS(SW_FONT_CLEAR)
#undef SW_FONT_CLEAR
        libraries.Close();
        error = std::string("the font libraries lack ") + missing;
        return false;
    }
    return true;
}

}  // namespace

bool LoadFontLibraries(std::string& error) {
    static LoadOnce& once = *new LoadOnce;  // outlives the threads that ask it
    return once.Get(LoadFonts, error);
}

}  // namespace engine::ui
