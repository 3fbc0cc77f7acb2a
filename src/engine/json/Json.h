#pragma once
// Json: the engine's JSON value type and readers that report faults instead of throwing.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

using Json = nlohmann::json;

// Strict JSON. On success replaces `out` and returns true; on failure leaves `out` alone and puts a
// message with line and column into `error`.
bool ParseJson(std::string_view text, Json& out, std::string& error);

// JSON as people write it by hand: "#" starts a comment that runs to the end of the line (outside
// strings), and strings may also be written in single quotes ('it\'s', 'say "hi"'). Everything else is
// standard JSON. Same contract as ParseJson; never throws.
bool ParseRelaxedJson(std::string_view text, Json& out, std::string& error);

// Serialises without throwing: invalid UTF-8 in strings is replaced by U+FFFD. indent < 0 gives one line.
std::string DumpJson(const Json& value, int indent = -1);

}  // namespace engine
