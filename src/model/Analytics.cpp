/*
 * Turns an analytics event into one line of text and, in the null service, sends that line to the
 * debug log. Properties keep the order of the vector.
 */
#include "model/Analytics.h"

#include <type_traits>

#include "engine/core/Log.h"

std::string EventLine(const std::string& eventName, const EventProperties& properties) {
    std::string line = "Event " + eventName;
    for (const auto& [name, value] : properties) {
        line += " " + name + "=";
        std::visit(
            [&line](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::string>) {
                    line += v;
                } else if constexpr (std::is_same_v<T, bool>) {
                    // Has its own branch because to_string would print 1 or 0.
                    line += v ? "true" : "false";
                } else {
                    // Only numbers arrive here: an integer 3 gives "3", a float 1.5 gives
                    // "1.500000".
                    line += std::to_string(v);
                }
            },
            value);
    }
    return line;
}

void NullAnalytics::Event(const std::string& eventName, const EventProperties& properties) {
    log_.Reached("events are only written to the debug log");
    engine::Log::Debug(EventLine(eventName, properties));
}
