#include "engine/window/SystemLocale.h"

#include <cstdlib>
#include <string_view>

#include "engine/sdl/SdlLibrary.h"

namespace engine {
namespace {
SystemLocale::Source& Override() {
    static SystemLocale::Source source;
    return source;
}

#if defined(__ANDROID__)
std::vector<std::string> FromSystem() {
    std::vector<std::string> out;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return out;
    for (const SDL_Locale* l = locales; l->language; ++l) {
        std::string code = l->language;
        if (l->country) code += std::string("_") + l->country;
        out.push_back(std::move(code));
    }
    SDL_free(locales);
    return out;
}
#else
// "en_US.UTF-8", "sr_RS@latin" → "en_US", "sr_RS"; "C" and "POSIX" name no language.
void AddLocale(std::string_view s, std::vector<std::string>& out) {
    s = s.substr(0, s.find_first_of(".@"));
    if (s.empty() || s == "C" || s == "POSIX") return;
    out.emplace_back(s);
}

// What the desktop's settings say, read from the environment as SDL reads it (so that a headless run,
// which loads no SDL, picks the same language): LANGUAGE's list first, else the one locale of messages.
std::vector<std::string> FromSystem() {
    std::vector<std::string> out;
    if (const char* list = std::getenv("LANGUAGE"); list && *list) {
        std::string_view all(list);
        while (!all.empty()) {
            size_t colon = all.find(':');
            AddLocale(all.substr(0, colon), out);
            all = colon == std::string_view::npos ? std::string_view() : all.substr(colon + 1);
        }
        if (!out.empty()) return out;
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        if (v && *v) {
            AddLocale(v, out);
            break;
        }
    }
    return out;
}
#endif
}  // namespace

std::vector<std::string> SystemLocale::Preferred() { return Override() ? Override()() : FromSystem(); }

void SystemLocale::Replace(Source source) { Override() = std::move(source); }

}  // namespace engine
