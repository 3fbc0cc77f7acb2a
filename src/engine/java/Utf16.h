#pragma once
// Utf16: the conversions between the engine's UTF-8 texts and Java's UTF-16 strings. Text outside the Basic
// Multilingual Plane becomes a surrogate pair and back; malformed input turns into U+FFFD instead of
// failing.

#include <string>
#include <string_view>

namespace engine::java {

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace engine::java
