#pragma once
// EnumNames<E>: the name table of a game enumeration, so that table cells, save keys and log lines can
// spell its members. An enumeration opts in with a specialisation that lists its members in value
// order from 0:
//
//   template <> struct EnumNames<FacilityType> {
//       static constexpr std::string_view kTypeName = "FacilityType";
//       static constexpr std::array<std::string_view, 10> kNames = {"None", "AlloyPoint", ...};
//   };

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumNames<E>::kTypeName;
    EnumNames<E>::kNames;
};

namespace enum_names_detail {
inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}
}  // namespace enum_names_detail

// Number of members.
template <NamedEnum E>
constexpr int32_t EnumCount() {
    return static_cast<int32_t>(EnumNames<E>::kNames.size());
}

// True when the value names a member.
template <NamedEnum E>
constexpr bool IsDefinedEnum(E value) {
    const auto v = static_cast<int64_t>(value);
    return v >= 0 && v < EnumCount<E>();
}

// The member's name; for a value outside the table its decimal text, so log lines stay readable.
template <NamedEnum E>
std::string EnumName(E value) {
    if (IsDefinedEnum(value)) return std::string(EnumNames<E>::kNames[static_cast<size_t>(value)]);
    return std::to_string(static_cast<int64_t>(value));
}

template <NamedEnum E>
constexpr std::string_view EnumTypeName() {
    return EnumNames<E>::kTypeName;
}

// The member of that name (letter case ignored when asked); nothing for any other text.
template <NamedEnum E>
std::optional<E> ParseEnumName(std::string_view text, bool ignoreCase) {
    const auto& names = EnumNames<E>::kNames;
    for (size_t i = 0; i < names.size(); ++i) {
        if (ignoreCase ? enum_names_detail::EqualsIgnoreCase(names[i], text) : names[i] == text)
            return static_cast<E>(i);
    }
    return std::nullopt;
}

// A member name (letter case ignored) or the decimal value of a member; nothing for any other text.
template <NamedEnum E>
std::optional<E> ParseEnumNameOrValue(std::string_view text) {
    if (auto byName = ParseEnumName<E>(text, true)) return byName;
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    int64_t value = 0;
    auto r = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || r.ec != std::errc() || r.ptr != digits.data() + digits.size()) return std::nullopt;
    if (value < 0 || value >= EnumCount<E>()) return std::nullopt;
    return static_cast<E>(value);
}
