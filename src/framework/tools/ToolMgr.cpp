/*
 * Draws random integers and turns hexadecimal colour texts into colours. HexToColor leaves the
 * parsing to ParseHexColor, which reports failure by its return value, and does the logging and
 * the white fallback itself.
 */
#include "framework/tools/ToolMgr.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Writes out only on success, after every digit has been checked.
bool ParseHexColor(std::string_view text, engine::Color& out) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    const size_t n = text.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return false;
    const bool shortForm = n <= 4;
    // Alpha keeps this 1 when the text has only three or six digits.
    float channels[4] = {1, 1, 1, 1};
    const size_t count = shortForm ? n : n / 2;
    for (size_t i = 0; i < count; ++i) {
        int value;
        if (shortForm) {
            int d = HexDigit(text[i]);
            if (d < 0) return false;
            // Multiplying by 17 repeats the digit: 8 gives 136, the same as "88", and f gives 255.
            value = d * 17;
        } else {
            int hi = HexDigit(text[2 * i]), lo = HexDigit(text[2 * i + 1]);
            if (hi < 0 || lo < 0) return false;
            value = hi * 16 + lo;
        }
        channels[i] = static_cast<float>(value) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

}  // namespace

int ToolMgr::RangeWithMax(int min, int max) { return engine::Random::Range(min, max); }

engine::Color ToolMgr::HexToColor(std::string_view hex) {
    engine::Color color;
    if (!ParseHexColor(hex, color)) {
        engine::Log::Error("Hex " + std::string(hex) + " To Color Failed!");
        return engine::Color{1, 1, 1, 1};
    }
    return color;
}
