#pragma once
// SystemLocale: the languages the player's system prefers, best first, as locale strings ("en_US",
// "pt_BR", "zh_TW"). SDL asks the platform (on Linux the LANGUAGE / LC_ALL / LC_MESSAGES / LANG
// variables, on Android the device settings). Tests replace the source so that a machine's own locale
// does not leak into them.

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
