#pragma once
// Json: the engine's JSON value type and readers that report faults instead of throwing.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

using Json = nlohmann::json;

// Nesting deeper than this is refused: each level costs memory and stack, and no real document needs it.
inline constexpr int kDefaultJsonDepth = 512;

// Strict JSON. On success replaces `out` and returns true; on failure leaves `out` alone and puts a
// message with line and column into `error`. Arrays and objects nested deeper than `maxDepth` are an
// error (found before anything is built, so a file of a million "[" costs no memory). A UTF-8
// byte-order mark at the start is skipped. A key that repeats in one object keeps its last value.
bool ParseJson(std::string_view text, Json& out, std::string& error, int maxDepth = kDefaultJsonDepth);

// JSON as people write it by hand: "#" starts a comment that runs to the end of the line (outside
// strings), and strings may also be written in single quotes ('it\'s', 'say "hi"'). The escape \' gives
// a single quote in strings of either quote style; every other escape is standard JSON's. A UTF-8
// byte-order mark at the start is skipped. A key that repeats in one object is an error naming its line
// and column: hand-written files mean one of the two, and silently taking the last hides the slip. Same
// contract as ParseJson otherwise; never throws.
bool ParseRelaxedJson(std::string_view text, Json& out, std::string& error, int maxDepth = kDefaultJsonDepth);

// Serialises without throwing: invalid UTF-8 in strings is replaced by U+FFFD. indent < 0 gives one line.
std::string DumpJson(const Json& value, int indent = -1);

}  // namespace engine
