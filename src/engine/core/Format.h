#pragma once
// Format: composite formatting in the style the game's texts are written in ("{0}_{1}", "{0:00}",
// "{1:0.0%}"), always in the invariant culture (point as decimal separator, no grouping unless asked).

#include <array>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

// Custom numeric patterns: '0' digit or zero, '#' digit if significant, '.' decimal point, '%' times 100,
// '\x' and '...' literals, anything else literal; rounding is half away from zero. Standard patterns
// "F<n>", "N<n>" (with ',' grouping) and "D<n>" are understood too. An empty pattern gives the shortest
// text that reads back as the same double.
std::string FormatNumber(double value, std::string_view pattern);

// A duration as a time-span pattern: "mm\:ss" gives the minutes of the hour part and the seconds, both
// two digits; also d, h, hh, m, s, ss, f... (fractions) and '\x' / '...' literals. Negative or invalid
// durations count as zero.
std::string FormatTime(double seconds, std::string_view pattern);

// One argument of Format, viewed for the duration of the call.
class FormatArg {
public:
    enum class Kind { Int, UInt, Float, Double, Bool, Text };

    template <std::signed_integral I>
    requires(!std::same_as<I, char>) FormatArg(I v) : kind_(Kind::Int), int_(v) {}
    template <std::unsigned_integral U>
    requires(!std::same_as<U, bool> && !std::same_as<U, char>) FormatArg(U v) : kind_(Kind::UInt), uint_(v) {}
    FormatArg(bool v) : kind_(Kind::Bool), bool_(v) {}
    FormatArg(char c) : kind_(Kind::Text), owned_(1, c) { text_ = owned_; }
    FormatArg(float v) : kind_(Kind::Float), double_(v) {}
    FormatArg(double v) : kind_(Kind::Double), double_(v) {}
    FormatArg(const char* s) : kind_(Kind::Text), text_(s ? s : "") {}
    FormatArg(const std::string& s) : kind_(Kind::Text), text_(s) {}
    FormatArg(std::string_view s) : kind_(Kind::Text), text_(s) {}
    // An enumeration prints through `ToFormatString(e)` when its namespace declares one (returning a
    // text), and as its number otherwise. Most callers simply pass the member name.
    template <class E>
    requires std::is_enum_v<E> FormatArg(E e) {
        if constexpr (requires { ToFormatString(e); }) {
            kind_ = Kind::Text;
            owned_ = std::string(ToFormatString(e));
            text_ = owned_;
        } else {
            kind_ = Kind::Int;
            int_ = static_cast<int64_t>(static_cast<std::underlying_type_t<E>>(e));
        }
    }

    FormatArg(const FormatArg&) = delete;
    FormatArg& operator=(const FormatArg&) = delete;

    // Appends the argument formatted with `itemFormat` (the text after ':' in a placeholder, may be empty).
    void AppendTo(std::string& out, std::string_view itemFormat) const;

private:
    Kind kind_ = Kind::Int;
    int64_t int_ = 0;
    uint64_t uint_ = 0;
    double double_ = 0;
    bool bool_ = false;
    std::string_view text_;
    std::string owned_;
};

// Formats with a list of arguments already wrapped; Format() below is the usual entry.
std::string FormatArgs(std::string_view pattern, const FormatArg* args, size_t count);

// "{index[,alignment][:pattern]}" placeholders; "{{" and "}}" give braces. A placeholder whose index is
// out of range, or that is malformed, stays in the text as written and the pattern is logged once.
template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return FormatArgs(pattern, nullptr, 0);
    } else {
        const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
        return FormatArgs(pattern, list.data(), list.size());
    }
}

namespace format_detail {
// FormatNumber on a value known to only `significantDigits` digits (7 for a float, 15 for a double).
std::string FormatWithPrecision(double value, std::string_view pattern, int significantDigits);
}  // namespace format_detail

}  // namespace engine
