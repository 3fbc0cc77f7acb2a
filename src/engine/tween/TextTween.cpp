/*
 * Turns eased progress into a number of code points and hands the setter that prefix of the text
 * whenever the number changes.
 */
#include "engine/tween/TextTween.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// UTF-8 continuation bytes have the form 10xxxxxx; any other byte begins a code point.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

size_t Utf8Length(std::string_view text) {
    size_t count = 0;
    for (unsigned char c : text) {
        if (!IsContinuation(c)) ++count;
    }
    return count;
}

std::string_view Utf8Prefix(std::string_view text, size_t codePoints) {
    if (codePoints == 0) return {};
    size_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsContinuation(static_cast<unsigned char>(text[i]))) continue;
        // This byte begins the first code point too many, so cutting here keeps the previous one
        // whole.
        if (seen == codePoints) return text.substr(0, i);
        ++seen;
    }
    return text;
}

namespace detail {

void TextTweenCore::ApplyAt(int, float loopTime) {
    const float progress = duration > 0.0f ? loopTime / duration : 1.0f;
    size_t count = length;
    if (progress < 1.0f) {
        const float eased = EaseValue(ease, progress) * static_cast<float>(length);
        // Curves that overshoot are held within 0 and length; length 5 at eased 0.5 gives 2.5, so
        // 2 code points.
        count = eased <= 0.0f ? 0 : std::min(length, static_cast<size_t>(std::floor(eased)));
    }
    // shown_ starts at the largest size_t, so even a first count of 0 reaches the setter, as an
    // empty string.
    if (count == shown_) return;
    shown_ = count;
    // The local copy outlives a Release() caused by the setter itself.
    if (auto set = setter) (*set)(std::string(Utf8Prefix(text, count)));
}

void TextTweenCore::Release() {
    setter.reset();
    TweenCore::Release();
}

}  // namespace detail
}  // namespace engine
