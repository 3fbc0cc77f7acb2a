#pragma once
// LangArg: one argument of a localised, formatted text ("Lv.{0}"), kept by value so that the text can be
// formatted again with the same arguments when the language changes.

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

class LangArg {
public:
    using Value = std::variant<int64_t, float, double, bool, std::string>;

    template <std::integral I>
    requires(!std::same_as<I, bool> && !std::same_as<I, char>) LangArg(I v)
        : value_(static_cast<int64_t>(v)) {}
    LangArg(bool v) : value_(v) {}
    LangArg(float v) : value_(v) {}
    LangArg(double v) : value_(v) {}
    LangArg(const char* s) : value_(std::string(s ? s : "")) {}
    LangArg(std::string s) : value_(std::move(s)) {}
    LangArg(std::string_view s) : value_(std::string(s)) {}

    const Value& value() const { return value_; }
    bool operator==(const LangArg&) const = default;

private:
    Value value_;
};

using LangArgs = std::vector<LangArg>;

// `pattern` with its "{0}", "{1:00}", … placeholders filled from `args` (the engine's composite format).
std::string FormatLangText(std::string_view pattern, const LangArgs& args);
