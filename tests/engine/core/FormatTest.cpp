/*
 * Compares the text built by three formatting entry points with literal strings: numbers through
 * FormatNumber, durations through FormatTime, and composite patterns with mixed argument types
 * through Format. The number and time checks run over tables, so a new case is one more row. The
 * Format tests also hold a TestLogCapture, because a bad placeholder shows both in the returned
 * text and in the error log.
 */
#include "engine/core/Format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/TestLogCapture.h"

using engine::Format;
using engine::FormatNumber;
using engine::FormatTime;

namespace {

struct NumberCase {
    const char* pattern;
    double value;
    const char* expected;
};

// Values like 0.1235 or 2.675 are not exact in binary; the game's runtime reads a double to 15
// significant digits before rounding, so they round up as a person would expect.
const NumberCase kNumberCases[] = {
    {"00", 5, "05"},
    {"00", 12, "12"},
    {"00", 123, "123"},
    {"00", 0, "00"},
    {"00", -3, "-03"},
    {"00", 2.5, "03"},
    {"00", 4.5, "05"},
    {"00", -0.4, "00"},
    {"00", 1e20, "100000000000000000000"},
    {"000", 7, "007"},
    {"0", 2.5, "3"},
    {"0", -2.5, "-3"},
    {"0", 0.49, "0"},
    {"0.0%", 0.123, "12.3%"},
    {"0.0%", 0.1235, "12.4%"},
    {"0.0%", 1, "100.0%"},
    {"0.0%", 0, "0.0%"},
    {"0.0%", -0.5, "-50.0%"},
    {"0.0%", -0.0004, "0.0%"},
    {"#0", 999, "999"},
    {"#0", 0, "0"},
    {"#0", 0.4, "0"},
    {"#0", 0.5, "1"},
    {"#0", -2.5, "-3"},
    {"#0", 1234567, "1234567"},
    {"#0", 1e15, "1000000000000000"},
    {"#0.0", 12.34, "12.3"},
    {"#0.0", 12.35, "12.4"},
    {"#0.0", 0, "0.0"},
    {"#0.0", 0.05, "0.1"},
    {"#0.0", -0.04, "0.0"},
    {"#0.0", 999.96, "1000.0"},
    {"##.#", 12.0, "12"},
    {"##.#", 0.5, ".5"},
    {"##.#", 0, ""},
    {"##.#", 0.04, ""},
    {"##.#", 1.25, "1.3"},
    {"##.#", 1.234, "1.2"},
    {"##.#", 999.96, "1000"},
    {"##.#", -1.5, "-1.5"},
    {"##.#", 123456.7, "123456.7"},
    {"##", 0, ""},
    {"##", 0.4, ""},
    {"##", -0.4, ""},
    {"##", 5, "5"},
    {"##", 12.5, "13"},
    {"0.00", 2.675, "2.68"},
    {"0.00", 1.005, "1.01"},
    {"0.00", 1, "1.00"},
    {"0.00", -0.001, "0.00"},
    {"#.0#", 0.5, ".5"},
    {"#.0#", 2.456, "2.46"},
    {"0'x'\\#", 3, "3x#"},
    {"F1", 2.25, "2.3"},
    {"F2", 1, "1.00"},
    {"F0", -0.4, "0"},
    {"N0", 1234567.5, "1,234,568"},
    {"N2", 1234.5, "1,234.50"},
    {"N0", 999, "999"},
    {"", 0.1, "0.1"},
    {"", 2, "2"},
    {"", 1.5, "1.5"},
    {"", -0.0, "0"},
    {"", 1.0 / 3, "0.3333333333333333"},
    {"", 1e14, "100000000000000"},
    {"", 1e15, "1E+15"},
    {"", 1.5e300, "1.5E+300"},
    {"", 0.0001, "0.0001"},
    {"", 0.00001, "1E-05"},
    {"0.0", std::numeric_limits<double>::quiet_NaN(), "NaN"},
    {"##", std::numeric_limits<double>::infinity(), "Infinity"},
};

// Sign and padding both count: "00" pads the digits and not the sign, so -3 gives "-03", and a
// negative value that rounds to zero loses its minus, so -0.4 gives "00". Halves go away from
// zero: 2.5 to 3, -2.5 to -3. NaN and infinity bypass the pattern.
TEST(FormatNumber, PatternTable) {
    for (const NumberCase& c : kNumberCases)
        EXPECT_EQ(FormatNumber(c.value, c.pattern), c.expected) << c.pattern << " / " << c.value;
}

// The value is brought to milliseconds before it is split: 59.9996 becomes 60.000 and shows
// "01:00". Each field holds what the larger unit leaves over, so 360000 seconds, which is 4 days
// and 4 hours, shows "04" for the hours. Negative, NaN and far too large values count as zero.
TEST(FormatTime, TimeSpanPatterns) {
    struct Case {
        const char* pattern;
        double seconds;
        const char* expected;
    } cases[] = {
        {"mm\\:ss", 0, "00:00"},
        {"mm\\:ss", 65, "01:05"},
        {"mm\\:ss", 3725, "02:05"},  // minutes of the hour part
        {"mm\\:ss", 59.9, "00:59"},  // seconds are whole, not rounded
        {"mm\\:ss", 59.9996, "01:00"},
        {"mm\\:ss", -5, "00:00"},
        {"mm\\:ss", std::numeric_limits<double>::quiet_NaN(), "00:00"},
        {"mm\\:ss", 1e300, "00:00"},
        {"hh\\:mm\\:ss", 3725, "01:02:05"},
        {"hh\\:mm\\:ss", 90061, "01:01:01"},
        {"hh\\:mm\\:ss", 360000, "04:00:00"},
        {"d\\.hh\\:mm\\:ss\\.fff", 90061.25, "1.01:01:01.250"},
        {"m's'", 61, "1s"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatTime(c.seconds, c.pattern), c.expected) << c.pattern;
}

enum class Fruit { Apple = 0, Pear = 7 };
enum class Named { Alpha, Beta };
// Must stay in the same namespace as Named: it is declared after the Format header, so a template
// there can find it through argument-dependent lookup alone. Fruit has no such function and prints
// its number, 7.
const char* ToFormatString(Named n) { return n == Named::Alpha ? "Alpha" : "Beta"; }

TEST(Format, CompositeArguments) {
    TestLogCapture log;
    const std::string s = "str";
    const std::string_view sv = "view";
    EXPECT_EQ(Format("{0}_{1}", 3, "x"), "3_x");
    EXPECT_EQ(Format("{0:00}-{0}", 5), "05-5");
    EXPECT_EQ(Format("{1:0.0%}", "unused", 0.5f), "50.0%");
    EXPECT_EQ(Format("{0:0.0%}", 1), "100.0%");
    EXPECT_EQ(Format("{0} {1} {2} {3}", true, false, s, sv), "True False str view");
    // Both limits need every digit, which a detour through double would lose.
    EXPECT_EQ(Format("{0} {1}", std::numeric_limits<int64_t>::min(), std::numeric_limits<uint64_t>::max()),
              "-9223372036854775808 18446744073709551615");
    EXPECT_EQ(Format("{0}{1}{2}", 'c', static_cast<int8_t>(-5), static_cast<uint8_t>(200)), "c-5200");
    // A float is printed with the digits a float needs; widened to double first, 0.1f would show
    // as 0.10000000149011612.
    EXPECT_EQ(Format("{0} {1} {2}", 0.1f, 0.1, 1.0f / 3), "0.1 0.1 0.33333334");
    // 2.675f is really about 2.67499995, so it has to be read at float precision to round up to
    // 2.68.
    EXPECT_EQ(Format("{0:0.00}", 2.675f), "2.68");
    EXPECT_EQ(Format("{0}/{1}/{2}", Fruit::Pear, Named::Beta, "Apple"), "7/Beta/Apple");
    EXPECT_EQ(Format("{{{0}}} }}{{", 1), "{1} }{");
    // A positive width pads on the left, a negative one on the right. The pattern applies before
    // the width: 2 becomes "02", then " 02".
    EXPECT_EQ(Format("[{0,4}|{0,-4}|{1, 3:00}]", 7, 2), "[   7|7   | 02]");
    EXPECT_EQ(Format("{0:hello}", "text ignores patterns"), "text ignores patterns");
    EXPECT_EQ(Format("no placeholders"), "no placeholders");
    const char* nullText = nullptr;
    EXPECT_EQ(Format("[{0}]", nullText), "[]");
    EXPECT_TRUE(log.errors.empty());
}

TEST(Format, FaultyPlaceholdersStayAndLogOncePerPattern) {
    struct Case {
        const char* pattern;
        const char* expected;
        const char* logged;
    } cases[] = {
        {"a{2}b", "a{2}b", "index 2 out of range (1 arguments)"},
        {"{0}{x}", "1{x}", "malformed placeholder \"{x}\""},
        {"{0,}", "{0,}", "malformed"},
        {"{-1}", "{-1}", "malformed"},
        {"{0 x}", "{0 x}", "malformed"},
        {"{0", "{0", "unterminated placeholder"},
        {"x}", "x}", "unmatched '}'"},
        {"{99999999999999999999}", "{99999999999999999999}", "malformed"},
        {"{0:C2}", "1", "unsupported number format \"C2\""},
    };
    for (const Case& c : cases) {
        TestLogCapture log;
        EXPECT_EQ(Format(c.pattern, 1), c.expected) << c.pattern;
        // The repeated call must return the same text without adding a second error, which the
        // exact count below checks.
        EXPECT_EQ(Format(c.pattern, 1), c.expected) << c.pattern;
        EXPECT_TRUE(log.OneErrorContaining(c.logged)) << c.pattern << ": " << log.errors.size() << " errors";
    }
}

}  // namespace
