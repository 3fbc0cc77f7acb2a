#pragma once
// TextTweenCore: a text typed out code point by code point over the tween's duration. The setter gets each
// new prefix once. Also the small UTF-8 helpers it needs. Internal to the tween module except the helpers.

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/tween/TweenCore.h"

namespace engine {

// Number of code points (continuation bytes are not counted).
size_t Utf8Length(std::string_view text);
// The first `codePoints` code points of text; never ends inside a multibyte character.
std::string_view Utf8Prefix(std::string_view text, size_t codePoints);

namespace detail {

class TextTweenCore final : public TweenCore {
public:
    std::string text;
    size_t length = 0;  // code points
    SharedFn<void(const std::string&)> setter;

protected:
    void ApplyAt(int, float loopTime) override;
    void Release() override;

private:
    size_t shown_ = static_cast<size_t>(-1);
};

}  // namespace detail
}  // namespace engine
