#pragma once
// SystemFonts: the faces the game's texts need (Latin, CJK per region, Thai, ...), looked up by family and
// language through fontconfig, so that any distribution's fonts serve; the Debian paths the game shipped
// with stand in where fontconfig has none. The result is a FontLibrary chain.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/FontLibrary.h"

namespace engine::ui {

struct FontQuery {
    std::vector<std::string> families;  // accepted in this order, by name
    std::string language;               // fontconfig language: "en", "ja", "zh-tw", "th"
    std::u32string samples;             // characters the face must have
    bool anyFamily = false;             // else any face fontconfig offers for the language and samples
    bool bold = false;
};

struct FontFile {
    std::string file;
    int face = 0;
};

// Answers a query with a font file, or nothing.
using FontFinder = std::function<std::optional<FontFile>(const FontQuery&)>;

// The system's fontconfig (its configuration and the caches fc-cache keeps; nothing is rescanned here).
// `configFile` names another configuration instead (tests). Each call loads the configuration once and
// answers every query of the finder it returns from it.
FontFinder FontconfigFinder(const std::string& configFile = "");

struct SystemFontList {
    std::vector<FontSpec> chain;
    // One line for each language left without glyphs (or without its own forms), to be logged once.
    std::vector<std::string> missing;
};

// The chain for every language the game has: what `find` answers first, the Debian paths after it.
// `exists` tells whether a fallback path is there (the file system unless a test says otherwise).
SystemFontList BuildSystemFontList(const FontFinder& find,
                                   const std::function<bool(const std::string&)>& exists = nullptr);

// The system's list through fontconfig. Loading fontconfig's configuration costs a few milliseconds of
// every start, so the answer is remembered in `cacheFile` (none: not remembered) together with the
// modification times of what it came from: fontconfig's configuration files, its font and cache folders,
// the user's font folders and the faces chosen. While none of them changed, the next start reads the
// answer back instead; any change, or a damaged file, looks up afresh and rewrites it.
SystemFontList LookUpSystemFonts(const std::string& cacheFile);

}  // namespace engine::ui
