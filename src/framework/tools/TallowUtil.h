#pragma once
// Tallow::Util: helpers shared by the whole game: random picks, colours and the table-cell converters.
// The operations on scene objects are in framework/tools/TallowUtilScene.h, those on the UI toolkit in
// framework/proxy/TallowUtilUi.h, so that code below the scene (the model) can use these alone.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace Tallow::Util {

// Out of line for the templates below; not for callers.
namespace detail {
std::string_view TrimWhite(std::string_view text);
void LogEmptyRandomList();
void LogEnumFailure(const std::string& item, bool empty, const std::string& where = {});
}  // namespace detail

// A uniformly random element; for an empty list logs "get random list is null" and gives T{}.
template <class T>
T RandomValue(const std::vector<T>& list) {
    if (list.empty()) {
        detail::LogEmptyRandomList();
        return T{};
    }
    return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size()) - 1))];
}

// Red, green and blue each reduced by darkenFactor and clamped to 0..1; alpha unchanged.
engine::Color GetDarkenedColor(const engine::Color& color, float darkenFactor);

// Decimal integers (surrounding white space and a sign allowed, 32-bit range). An item that does
// not convert logs "Failed to convert string to int: <item>" and becomes 0.
std::vector<int> ConvertStringArrayToIntArray(const std::vector<std::string>& items);

// Enumeration members by name through `parse` (given the item without surrounding white space; it
// decides letter case). An item it rejects logs "Failed to convert string to enum: <reason>" (after
// `where` and ": " when a place is given) and becomes the zero value.
template <class T>
std::vector<T> ConvertStringArrayToEnumArray(const std::vector<std::string>& items,
                                             const std::function<std::optional<T>(std::string_view)>& parse,
                                             const std::string& where = {}) {
    std::vector<T> out;
    out.reserve(items.size());
    for (const std::string& item : items) {
        std::string_view trimmed = detail::TrimWhite(item);
        std::optional<T> value = parse && !trimmed.empty() ? parse(trimmed) : std::nullopt;
        if (!value) detail::LogEnumFailure(item, trimmed.empty(), where);
        out.push_back(value.value_or(T{}));
    }
    return out;
}

}  // namespace Tallow::Util
