#pragma once
// LineBreaker: where a paragraph may break into lines, from ICU's line-break iterator in the text
// engine's language (FontLibrary::Language). ICU knows the rules of every script the game shows: words
// found by dictionary in Thai, any character boundary in Chinese and Japanese but never before closing
// punctuation or small kana, spaces elsewhere. Without a working iterator lines break after spaces only.

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine::ui {

class LineBreaker {
public:
    // out[i] is 1 when a line may start at code point i of `text` (the breaks after spaces sit before
    // the next word); out has text.size() + 1 entries. Main thread only: the iterator is shared.
    static void Breaks(std::u32string_view text, std::vector<uint8_t>& out);
};

}  // namespace engine::ui
