#include "engine/window/SystemLocale.h"

#include <SDL.h>

namespace engine {
namespace {
SystemLocale::Source& Override() {
    static SystemLocale::Source source;
    return source;
}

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
}  // namespace

std::vector<std::string> SystemLocale::Preferred() { return Override() ? Override()() : FromSystem(); }

void SystemLocale::Replace(Source source) { Override() = std::move(source); }

}  // namespace engine
