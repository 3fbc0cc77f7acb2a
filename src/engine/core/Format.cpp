/*
 * Turns numbers, durations and argument lists into text by pattern. FormatArgs splits a composite
 * pattern into literal text and placeholders and hands the valid ones to FormatArg::AppendTo,
 * which picks a path by argument kind. Patterned numbers become a Decimal, so that rounding and
 * layout work on decimal digits and not on binary fractions; ApplyFormat then chooses between the
 * standard letter formats and a custom pattern. FormatTime stands apart and works on whole
 * milliseconds. Patterns that are malformed or unsupported go to ReportOnce, while the text falls
 * back to the placeholder as written or the shortest number.
 */
#include "engine/core/Format.h"

#include <charconv>
#include <cmath>
#include <mutex>
#include <unordered_set>

#include "engine/core/Log.h"

namespace engine {
namespace {

// A non-negative decimal number 0.d1d2d3... x 10^exponent plus a sign, the form in which patterns are
// applied. `digits` has no leading or trailing zeros; zero has no digits.
struct Decimal {
    std::string digits;
    // Position of the point counted from the start of `digits`: 12.5 is "125" with 2, 0.05 is "5"
    // with -1, and 1200 is "12" with 4.
    int exponent = 0;
    // Stays set when rounding leaves zero, so code that writes the sign must also check that
    // `digits` is not empty.
    bool negative = false;
};

// Restores the digit rule after a change. Dropping a leading zero moves the point, so the exponent
// falls with it, while trailing zeros go without touching it: "0500" with 2 becomes "5" with 1.
void Trim(Decimal& d) {
    size_t first = d.digits.find_first_not_of('0');
    if (first == std::string::npos) {
        d.digits.clear();
        d.exponent = 0;
        return;
    }
    d.exponent -= static_cast<int>(first);
    d.digits.erase(0, first);
    d.digits.erase(d.digits.find_last_not_of('0') + 1);
}

Decimal FromUnsigned(uint64_t v, bool negative) {
    // A 64-bit value needs at most 20 digits, so to_chars cannot run out of room.
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    Decimal d;
    d.digits.assign(buf, r.ptr);
    d.exponent = static_cast<int>(d.digits.size());
    d.negative = negative;
    Trim(d);
    return d;
}

Decimal FromInt(int64_t v) {
    // Negating in unsigned arithmetic gives the right magnitude for the smallest int64_t too,
    // where -v would overflow.
    uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    return FromUnsigned(magnitude, v < 0);
}

// Parses the output of to_chars in scientific form ("d.dddde+XX").
Decimal FromScientific(const char* first, const char* last, bool negative) {
    Decimal d;
    d.negative = negative;
    const char* p = first;
    int exp = 0;
    for (; p < last && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') d.digits.push_back(*p);
    // from_chars reads a minus sign but rejects a plus, so '+' is stepped over and '-' is left in.
    if (p < last) std::from_chars(p + (p[1] == '+' ? 2 : 1), last, exp);
    // Scientific form has one digit before the point and Decimal has none: 1.25e+03 gives "125"
    // with exponent 4.
    d.exponent = exp + 1;
    Trim(d);
    return d;
}

// The value rounded to `significantDigits` significant digits, the way the game's runtime sees a
// float (7) or a double (15) before applying a pattern.
Decimal FromDouble(double v, int significantDigits) {
    char buf[64];
    // The noise of the binary form is cut here: 2.675 is stored slightly too low, but at 15 digits
    // it reads 2.675 again, so "F2" gives 2.68. The value must be finite, as FromScientific
    // understands digits only.
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific,
                           significantDigits - 1);
    return FromScientific(buf, r.ptr, std::signbit(v));
}

// Keeps `decimals` digits after the point, rounding half away from zero.
void Round(Decimal& d, int decimals) {
    // Number of leading digits that survive: 9.96 to one decimal has exponent 1, so 2. At 0 the
    // first digit alone decides, which turns 0.5 into 1 for no decimals; below 0, as for 0.04, the
    // value is under half a unit and becomes zero.
    const int keep = d.exponent + decimals;
    if (keep >= static_cast<int>(d.digits.size())) return;
    if (keep < 0) {
        d.digits.clear();
        d.exponent = 0;
        return;
    }
    const bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
        if (i >= 0) {
            ++d.digits[i];
        } else {
            // The kept digits were all nines, or none was kept: 9.96 has become "00" by now, and
            // the new "1" with the exponent raised to 2 makes it 10.
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        }
    }
    // Both the carry and the cut can leave zeros at the end, which the digit rule forbids.
    Trim(d);
}

// Digit `i` of the integer part counted from the left, for an integer part of `exponent` digits.
char DigitAt(const Decimal& d, int index) {
    // Positions outside the stored digits are zeros of the number: 1200 is stored as "12" and asks
    // for index 2 and 3, and 0.05 asks for index -1 before its 5.
    return index >= 0 && index < static_cast<int>(d.digits.size()) ? d.digits[index] : '0';
}

// Empty for a value below 1; callers that want a "0" there add it themselves.
std::string IntegerDigits(const Decimal& d) {
    std::string s;
    for (int i = 0; i < d.exponent; ++i) s.push_back(DigitAt(d, i));
    return s;
}

std::string FractionDigits(const Decimal& d, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s.push_back(DigitAt(d, d.exponent + i));
    return s;
}

// One letter with up to two digits, such as "F2" or "D10", counts as standard, and other non-empty
// formats go to ApplyCustom. The length limit also keeps the precision at 99 or less.
bool IsStandardFormat(std::string_view p) {
    if (p.empty() || p.size() > 3) return false;
    if (!((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z'))) return false;
    for (size_t i = 1; i < p.size(); ++i)
        if (p[i] < '0' || p[i] > '9') return false;
    return true;
}

void AppendGrouped(std::string& out, const std::string& digits) {
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when a multiple of three digits remains, that one included:
        // "1234567" gets them at index 1 and 4.
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
}

// Fixed-point text with `decimals` digits, optionally grouped ("F", "N", "D" formats).
std::string FixedText(Decimal d, int decimals, bool grouped, int minIntegerDigits) {
    // Rounding comes before the digits are split and grouped, since a carry can add an integer
    // digit: 999.96 with "N1" is 1,000.0.
    Round(d, decimals);
    std::string intDigits = IntegerDigits(d);
    // The sign is not part of the padded width: -7 with "D3" is "-007".
    if (static_cast<int>(intDigits.size()) < minIntegerDigits)
        intDigits.insert(0, minIntegerDigits - intDigits.size(), '0');
    std::string out;
    if (d.negative && !d.digits.empty()) out.push_back('-');
    if (grouped) {
        AppendGrouped(out, intDigits);
    } else {
        out += intDigits;
    }
    if (decimals > 0) {
        out.push_back('.');
        out += FractionDigits(d, decimals);
    }
    return out;
}

// One custom pattern as a layout of placeholders.
struct CustomLayout {
    int intPlaceholders = 0;
    int minIntDigits = 0;  // placeholders from the first '0' to the point
    int fracPlaceholders = 0;
    int minFracDigits = 0;  // placeholders after the point up to the last '0'
    int percents = 0;
    bool grouped = false;
};

// First pass over a pattern, as the placeholder counts must be known before a digit is written. It
// skips escapes and quoted text by the same rules as ApplyCustom, and the two must stay in step or
// digits land on the wrong placeholders. "#,##0.0#" gives 4 integer placeholders with 1 required
// digit, 2 fraction placeholders with 1 required, and grouping.
CustomLayout ScanCustom(std::string_view p) {
    CustomLayout l;
    bool afterPoint = false;
    int firstZero = -1;
    bool pendingComma = false;
    for (size_t i = 0; i < p.size(); ++i) {
        char c = p[i];
        if (c == '\\') {
            ++i;
        } else if (c == '\'' || c == '"') {
            size_t close = p.find(c, i + 1);
            i = close == std::string_view::npos ? p.size() : close;
        } else if (c == '0' || c == '#') {
            if (afterPoint) {
                ++l.fracPlaceholders;
                if (c == '0') l.minFracDigits = l.fracPlaceholders;
            } else {
                // Grouping needs the comma between two integer placeholders; a trailing one, as in
                // "0,", has no effect.
                if (pendingComma && l.intPlaceholders > 0) l.grouped = true;
                pendingComma = false;
                if (c == '0' && firstZero < 0) firstZero = l.intPlaceholders;
                ++l.intPlaceholders;
            }
        } else if (c == '.') {
            afterPoint = true;
        } else if (c == '%') {
            ++l.percents;
        } else if (c == ',' && !afterPoint) {
            pendingComma = true;
        }
    }
    if (firstZero >= 0) l.minIntDigits = l.intPlaceholders - firstZero;
    return l;
}

std::string ApplyCustom(Decimal d, std::string_view p) {
    const CustomLayout l = ScanCustom(p);
    // A percent sign multiplies by 100 by moving the point two places: 0.256 goes from exponent 0
    // to 2, and "0.0%" writes 25.6%. Zero must keep exponent 0, or it would gain two integer
    // digits.
    if (!d.digits.empty()) d.exponent += 2 * l.percents;
    Round(d, l.fracPlaceholders);

    std::string intDigits = IntegerDigits(d);
    if (static_cast<int>(intDigits.size()) < l.minIntDigits)
        intDigits.insert(0, l.minIntDigits - intDigits.size(), '0');
    // Trailing zeros are then dropped back to the last '0' placeholder: in "0.0#", 1.25 stays
    // whole and 2 is written as 2.0.
    std::string frac = FractionDigits(d, l.fracPlaceholders);
    while (static_cast<int>(frac.size()) > l.minFracDigits && frac.back() == '0') frac.pop_back();

    std::string out;
    // A value that rounds to zero is zero: no "-0".
    if (d.negative && !d.digits.empty()) out.push_back('-');

    const int len = static_cast<int>(intDigits.size());
    // For 1234 in "00" this is 2, so the first placeholder writes "123" and the second "4". For 5
    // in "###" it is -2, and the first two placeholders write nothing.
    const int offset = len - l.intPlaceholders;  // digits beyond the placeholders go to the first one
    auto emitDigit = [&](int index) {
        out.push_back(intDigits[index]);
        // Counts from the right end of the padded digits, so filled-in zeros are grouped as well:
        // 5 in "0,000" is 0,005.
        if (l.grouped && index < len - 1 && (len - 1 - index) % 3 == 0) out.push_back(',');
    };
    int intSeen = 0, fracSeen = 0;
    bool afterPoint = false;
    for (size_t i = 0; i < p.size(); ++i) {
        char c = p[i];
        if (c == '\\') {
            if (i + 1 < p.size()) out.push_back(p[++i]);
        } else if (c == '\'' || c == '"') {
            size_t close = p.find(c, i + 1);
            size_t end = close == std::string_view::npos ? p.size() : close;
            out.append(p.substr(i + 1, end - i - 1));
            i = end;
        } else if ((c == '0' || c == '#') && !afterPoint) {
            const int k = intSeen++;
            if (k == 0) {
                for (int j = 0; j <= offset && j < len; ++j) emitDigit(j);
            } else if (k + offset >= 0) {
                emitDigit(k + offset);
            }
        } else if ((c == '0' || c == '#') && afterPoint) {
            if (fracSeen < static_cast<int>(frac.size())) out.push_back(frac[fracSeen]);
            ++fracSeen;
        } else if (c == '.') {
            if (afterPoint) continue;  // only the first point counts
            afterPoint = true;
            // A pattern such as ".00" has no place for the integer part, so it is written in front
            // of the point: 12.5 gives 12.50.
            if (l.intPlaceholders == 0)
                for (int j = 0; j < len; ++j) emitDigit(j);
            // The point goes too when no fraction digit is left: 3 in "0.##" is "3".
            if (!frac.empty()) out.push_back('.');
        } else if (c == ',') {
            // grouping marker, handled with the digits
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// The shortest text that reads back as the same value; scientific notation beyond `maxDigits` digits
// of integer part or below 0.0001.
std::string ShortestText(double v, bool isFloat) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    auto r = isFloat ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(std::fabs(v)),
                                     std::chars_format::scientific)
                     : std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
    Decimal d = FromScientific(buf, r.ptr, std::signbit(v));
    // Negative zero ends here as well, so it gets no sign.
    if (d.digits.empty()) return "0";
    const int maxDigits = isFloat ? 7 : 15;
    std::string out = d.negative ? "-" : "";
    // 0.0001 has exponent -3 and stays plain, while 0.00001 becomes 1E-05. The float 16777216 has
    // 8 integer digits, over the limit of 7, and becomes 1.6777216E+07.
    if (d.exponent > maxDigits || d.exponent < -3) {
        out.push_back(d.digits[0]);
        if (d.digits.size() > 1) {
            out.push_back('.');
            out.append(d.digits, 1);
        }
        int e = d.exponent - 1;
        out += e < 0 ? "E-" : "E+";
        if (std::abs(e) < 10) out.push_back('0');
        out += std::to_string(std::abs(e));
        return out;
    }
    std::string intDigits = IntegerDigits(d);
    out += intDigits.empty() ? "0" : intDigits;
    // Digits left after the integer part: 3 - 2 = 1 for 12.5 and 1 + 1 = 2 for 0.05. For 1200 it
    // is negative, and no point is written.
    int fracCount = static_cast<int>(d.digits.size()) - d.exponent;
    if (fracCount > 0) {
        out.push_back('.');
        out += FractionDigits(d, fracCount);
    }
    return out;
}

// Reads the number behind the letter; a bare letter takes the fallback. IsStandardFormat must have
// accepted the format first, as a failed parse would pass for 0.
int FormatPrecision(std::string_view itemFormat, int fallback) {
    if (itemFormat.size() < 2) return fallback;
    int n = 0;
    std::from_chars(itemFormat.data() + 1, itemFormat.data() + itemFormat.size(), n);
    return n;
}

// Logs the first message for a pattern and drops later ones, even if their fault differs. After
// 1024 distinct patterns nothing more is logged, which bounds the set when patterns are built at
// run time. The log call is made after the lock is released.
void ReportOnce(std::string_view pattern, const std::string& message) {
    static std::mutex mutex;
    static std::unordered_set<std::string> reported;
    {
        std::lock_guard lock(mutex);
        if (reported.size() >= 1024 || !reported.insert(std::string(pattern)).second) return;
    }
    Log::Error(message);
}

// Applies `itemFormat` to a decimal value; `shortest` is the text for an empty format.
std::string ApplyFormat(const Decimal& d, std::string_view itemFormat, const std::string& shortest) {
    if (itemFormat.empty()) return shortest;
    if (IsStandardFormat(itemFormat)) {
        switch (itemFormat[0]) {
            case 'F':
            case 'f': return FixedText(d, FormatPrecision(itemFormat, 2), false, 1);
            case 'N':
            case 'n': return FixedText(d, FormatPrecision(itemFormat, 2), true, 1);
            case 'D':
            // The number after "D" is a minimum of integer digits, not of decimals. A fractional
            // value is rounded to a whole one: 2.5 gives 3.
            case 'd': return FixedText(d, 0, false, FormatPrecision(itemFormat, 1));
            case 'G':
            case 'g':
            case 'R':
            case 'r':
                // With a number, as in "G5", these letters fall through to the report below.
                if (itemFormat.size() == 1) return shortest;
                break;
            default: break;
        }
        // Reported under the item format alone, so one unsupported format used in many texts is
        // logged once.
        ReportOnce(itemFormat, "Format: unsupported number format \"" + std::string(itemFormat) + "\"");
        return shortest;
    }
    return ApplyCustom(d, itemFormat);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

namespace format_detail {
std::string FormatWithPrecision(double value, std::string_view pattern, int significantDigits) {
    // Non-finite values must leave before FromDouble, which has no digits to read from them.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // A float arrives widened to double; the shortest text has to be found for the float again, or
    // 0.1f would show the extra digits of its double form.
    const bool isFloat = significantDigits <= 7;
    if (pattern.empty()) return ShortestText(value, isFloat);
    return ApplyFormat(FromDouble(value, significantDigits), pattern, ShortestText(value, isFloat));
}
}  // namespace format_detail

std::string FormatNumber(double value, std::string_view pattern) {
    return format_detail::FormatWithPrecision(value, pattern, 15);
}

std::string FormatTime(double seconds, std::string_view pattern) {
    // Whole milliseconds, rounded half away from zero, as a time span built from seconds is.
    double ms = std::isfinite(seconds) && seconds > 0 ? std::floor(seconds * 1000.0 + 0.5) : 0.0;
    // The cap keeps the cast within int64_t for huge durations.
    const int64_t total = ms > 9.0e15 ? static_cast<int64_t>(9.0e15) : static_cast<int64_t>(ms);
    // 3661.5 seconds are 3661500 ms, which split into 0 days, 1 hour, 1 minute, 1 second and
    // 5000000 ticks.
    const int64_t days = total / 86400000;
    const int64_t hours = total / 3600000 % 24;
    const int64_t minutes = total / 60000 % 60;
    const int64_t secs = total / 1000 % 60;
    const int64_t fraction = total % 1000 * 10000;  // in 100 ns ticks, 7 digits

    std::string out;
    auto pad = [&out](int64_t v, size_t width) {
        std::string s = std::to_string(v);
        if (s.size() < width) out.append(width - s.size(), '0');
        out += s;
    };
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        // A run of one letter is a single field and its length the width. The escape and quote
        // cases replace the run with the number of characters they consume, since the step at the
        // end of the loop relies on it.
        size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) ++run;
        switch (c) {
            case 'd': pad(days, run); break;
            case 'h': pad(hours, run > 2 ? 2 : run); break;
            case 'm': pad(minutes, run > 2 ? 2 : run); break;
            case 's': pad(secs, run > 2 ? 2 : run); break;
            case 'f':
            case 'F': {
                std::string digits = std::to_string(fraction);
                // The leading zeros carry the place value: 50 ms are 500000 ticks, padded to
                // "0500000", so "ff" gives "05".
                digits.insert(0, 7 - digits.size(), '0');
                digits.resize(run > 7 ? 7 : run);
                // If the digits are all zeros, npos + 1 wraps to 0 and the whole field is erased.
                if (c == 'F') digits.erase(digits.find_last_not_of('0') + 1);
                out += digits;
                break;
            }
            case '\\':
                if (i + 1 < pattern.size()) out.push_back(pattern[i + 1]);
                run = 2;
                break;
            case '\'':
            case '"': {
                size_t close = pattern.find(c, i + 1);
                size_t end = close == std::string_view::npos ? pattern.size() : close;
                out.append(pattern.substr(i + 1, end - i - 1));
                run = end - i + 1;
                break;
            }
            default: out.append(run, c); break;
        }
        i += run - 1;
    }
    return out;
}

// Integers go into a Decimal directly and not through a double, so large 64-bit values keep all
// their digits. Booleans and text ignore the item format.
void FormatArg::AppendTo(std::string& out, std::string_view itemFormat) const {
    switch (kind_) {
        case Kind::Bool: out += bool_ ? "True" : "False"; return;
        case Kind::Text: out += text_; return;
        case Kind::Int: {
            Decimal d = FromInt(int_);
            out +=
                itemFormat.empty() ? std::to_string(int_) : ApplyFormat(d, itemFormat, std::to_string(int_));
            return;
        }
        case Kind::UInt: {
            Decimal d = FromUnsigned(uint_, false);
            out += itemFormat.empty() ? std::to_string(uint_)
                                      : ApplyFormat(d, itemFormat, std::to_string(uint_));
            return;
        }
        case Kind::Float: out += format_detail::FormatWithPrecision(double_, itemFormat, 7); return;
        case Kind::Double: out += format_detail::FormatWithPrecision(double_, itemFormat, 15); return;
    }
}

std::string FormatArgs(std::string_view pattern, const FormatArg* args, size_t count) {
    std::string out;
    out.reserve(pattern.size() + 16);
    std::string fault;
    auto note = [&fault](std::string message) {
        // The first fault is kept, since the pattern is logged with one message.
        if (fault.empty()) fault = std::move(message);
    };
    size_t i = 0;
    while (i < pattern.size()) {
        char c = pattern[i];
        if (c == '}') {
            if (i + 1 < pattern.size() && pattern[i + 1] == '}') {
                out.push_back('}');
                i += 2;
            } else {
                note("unmatched '}'");
                out.push_back('}');
                ++i;
            }
            continue;
        }
        if (c != '{') {
            out.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }
        // A placeholder: {index[,alignment][:itemFormat]}
        const size_t start = i;
        // The first '}' ends the placeholder, even inside its item format.
        const size_t close = pattern.find('}', start);
        if (close == std::string_view::npos) {
            note("unterminated placeholder");
            out.append(pattern.substr(start));
            break;
        }
        std::string_view body = pattern.substr(start + 1, close - start - 1);
        std::string_view itemFormat;
        if (size_t colon = body.find(':'); colon != std::string_view::npos) {
            itemFormat = body.substr(colon + 1);
            body = body.substr(0, colon);
        }
        size_t p = 0;
        auto skipSpaces = [&] {
            while (p < body.size() && body[p] == ' ') ++p;
        };
        size_t index = 0;
        bool ok = p < body.size() && IsDigit(body[p]);
        // The limit stops the index from overflowing. Digits beyond it stay unread, so the check
        // that the body was used up rejects the placeholder; the alignment loop works the same
        // way.
        for (; p < body.size() && IsDigit(body[p]) && index < 1000000; ++p)
            index = index * 10 + (body[p] - '0');
        skipSpaces();
        long alignment = 0;
        if (ok && p < body.size() && body[p] == ',') {
            ++p;
            skipSpaces();
            bool negative = p < body.size() && body[p] == '-';
            if (negative) ++p;
            ok = p < body.size() && IsDigit(body[p]);
            for (; p < body.size() && IsDigit(body[p]) && alignment < 100000; ++p)
                alignment = alignment * 10 + (body[p] - '0');
            if (negative) alignment = -alignment;
            skipSpaces();
        }
        if (!ok || p != body.size() || body.find('{') != std::string_view::npos) {
            note("malformed placeholder \"" + std::string(pattern.substr(start, close - start + 1)) + "\"");
            out.append(pattern.substr(start, close - start + 1));
            i = close + 1;
            continue;
        }
        // Must come before args is touched: Format passes a null list when it has no arguments.
        if (index >= count) {
            note("index " + std::to_string(index) + " out of range (" + std::to_string(count) +
                 " arguments)");
            out.append(pattern.substr(start, close - start + 1));
            i = close + 1;
            continue;
        }
        if (alignment == 0) {
            args[index].AppendTo(out, itemFormat);
        } else {
            std::string item;
            args[index].AppendTo(item, itemFormat);
            // A positive alignment fills on the left and a negative one on the right: 12 in
            // "{0,4}" gets two spaces before it, in "{0,-4}" two after. Longer items are not cut.
            size_t width = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
            size_t fill = item.size() < width ? width - item.size() : 0;
            if (alignment > 0) out.append(fill, ' ');
            out += item;
            if (alignment < 0) out.append(fill, ' ');
        }
        i = close + 1;
    }
    if (!fault.empty()) ReportOnce(pattern, "Format: " + fault + " in \"" + std::string(pattern) + "\"");
    return out;
}

}  // namespace engine
