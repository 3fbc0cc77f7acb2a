#pragma once
// SystemLocale: the languages the player's system prefers, best first, as locale strings ("en_US",
// "pt_BR", "zh_TW"): on Android as SDL hears from the device settings, elsewhere from the LANGUAGE / LC_ALL /
// LC_MESSAGES / LANG variables (read as SDL reads them, without loading it). Tests replace the source so that
// a machine's own locale does not leak into them.

#include <functional>
#include <string>
#include <vector>

namespace engine {

class SystemLocale {
public:
    using Source = std::function<std::vector<std::string>()>;

    // The preferred locales; empty when the system names none.
    static std::vector<std::string> Preferred();
    // Replaces the system as the source; an empty function restores it.
    static void Replace(Source source);
};

}  // namespace engine
