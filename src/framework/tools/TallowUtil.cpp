/*
 * Converts table cells and darkens colours, and holds the helpers the header's templates call. A
 * cell that does not convert is logged and replaced by 0, so the result keeps one entry per input,
 * in order.
 */
#include "framework/tools/TallowUtil.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Log.h"

namespace Tallow {

namespace {
bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
}  // namespace

// The result points into the caller's characters and must not outlive them; text of white space
// alone comes back empty.
std::string_view Util::detail::TrimWhite(std::string_view text) {
    while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
    return text;
}

void Util::detail::LogEmptyRandomList() { engine::Log::Error("get random list is null"); }

void Util::detail::LogEnumFailure(const std::string& item, bool empty, const std::string& where) {
    engine::Log::Error((where.empty() ? std::string() : where + ": ") + "Failed to convert string to enum: " +
                       (empty ? "Must specify valid information for parsing in the string."
                              : "Requested value '" + item + "' was not found."));
}

// With a factor of 0.3, a channel of 0.8 becomes 0.5 and one of 0.2 stops at 0.
engine::Color Util::GetDarkenedColor(const engine::Color& color, float darkenFactor) {
    auto darken = [darkenFactor](float channel) { return std::clamp(channel - darkenFactor, 0.0f, 1.0f); };
    return {darken(color.r), darken(color.g), darken(color.b), color.a};
}

std::vector<int> Util::ConvertStringArrayToIntArray(const std::vector<std::string>& items) {
    std::vector<int> out;
    out.reserve(items.size());
    for (const std::string& item : items) {
        std::string_view text = Util::detail::TrimWhite(item);
        // from_chars takes '-' but not '+'; one sign at most.
        const bool plus = !text.empty() && text.front() == '+';
        if (plus) text.remove_prefix(1);
        int value = 0;
        auto r = std::from_chars(text.data(), text.data() + text.size(), value);
        // Parsing must reach the end of the text, so "12a" fails. "+-5" needs its own test: with
        // the plus removed, "-5" would pass.
        const bool ok = !text.empty() && !(plus && text.front() == '-') && r.ec == std::errc() &&
                        r.ptr == text.data() + text.size();
        if (!ok) {
            engine::Log::Error("Failed to convert string to int: " + item);
            // For "12a" from_chars has already stored 12, so the value is cleared.
            value = 0;
        }
        out.push_back(value);
    }
    return out;
}

}  // namespace Tallow
