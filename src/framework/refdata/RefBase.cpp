/*
 * Turns the text cells of one table row into numbers, booleans, strings and lists. LoadByLine
 * points the static lineValue at the row, and the getters then look their column up through Cell,
 * so a row has to be loaded before its columns are read. That pointer is shared by all row
 * objects, which means one row is read at a time. A cell out of range is logged and clamped, or
 * fails the row where clamping would be wrong; once Fail has stored a reason, the getters return
 * defaults without looking at the row.
 */
#include "framework/refdata/RefBase.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

using engine::Log;

const RowMap* RefBase::lineValue = nullptr;
const std::string* RefBase::lineSource = nullptr;
std::set<std::string>* RefBase::readColumns = nullptr;

namespace {

// The range from tab to carriage return also covers line feed, vertical tab and form feed. Plain
// comparisons keep the result independent of the locale.
bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The result is a view into the caller's text, so it must not outlive that text.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
    return text;
}

// Changes ASCII letters only; the bytes of multi-byte UTF-8 characters pass through as they are.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// A decimal integer in 64 bits; a number too long even for that saturates. False for a non-number.
bool ParseWide(std::string_view text, int64_t& out) {
    text = Trim(text);
    // from_chars accepts a leading minus but no plus, so a plus is dropped first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    // Trailing characters make the text a non-number, and this is tested before overflow, so a
    // long row of digits ending in a letter does not saturate.
    if (text.empty() || r.ptr != text.data() + text.size()) return false;
    // from_chars leaves its output unchanged on overflow, so the sign has to come from the text:
    // 9223372036854775808 becomes INT64_MAX.
    if (r.ec == std::errc::result_out_of_range) {
        out = text.front() == '-' ? INT64_MIN : INT64_MAX;
        return true;
    }
    return r.ec == std::errc();
}

}  // namespace

// Keeps the address of the row, not a copy; the map must stay alive while the getters run.
bool RefBase::LoadByLine(const RowMap& _value, int _line) {
    lineValue = &_value;
    line = _line;
    return true;
}

// The first reason wins. An empty one is replaced because Failed() tests whether the text is
// empty, and the failure would otherwise go unnoticed.
void RefBase::Fail(std::string why) {
    if (failure_.empty()) failure_ = why.empty() ? "row failed" : std::move(why);
}

void RefBase::ColumnError(const std::string& key, const std::string& cell) const {
    Log::Error("表\"" + className_ + "\"：第" + std::to_string(line) + "行第" + key +
               "列数据填写错误: " + cell);
}

void RefBase::Report(const std::string& why) const { Log::Error(Where() + ": " + why); }

// The name is recorded before the lookup, so columns that turn out to be absent are recorded too.
// The pointer returned leads into the row map.
const std::string* RefBase::Cell(const std::string& key) {
    if (readColumns) readColumns->insert(key);
    if (lineValue) {
        auto it = lineValue->find(key);
        if (it != lineValue->end()) return &it->second;
    }
    ColumnError(key, "");
    return nullptr;
}

std::string RefBase::Where() const {
    if (lineSource) return *lineSource + " line " + std::to_string(line);
    std::string table = Lower(className_.size() > 3 ? std::string_view(className_).substr(3) : "");
    return table + " line " + std::to_string(line);
}

// The message quotes the cell, not the value, because the value may already have been saturated.
// The result lies within lo..hi, so callers that pass int bounds can narrow it without loss.
int64_t RefBase::CheckRange(const std::string& key, const std::string& cell, int64_t value, int64_t lo,
                            int64_t hi) const {
    if (value >= lo && value <= hi) return value;
    const int64_t used = value < lo ? lo : hi;
    Log::Error(Where() + ": " + key + " " + std::string(Trim(cell)) + " is outside " + std::to_string(lo) +
               ".." + std::to_string(hi) + "; " + std::to_string(used) + " is used");
    return used;
}

int RefBase::GetInt(const std::string& key, int lo, int hi) {
    if (Failed()) return 0;
    const std::string* cell = Cell(key);
    // The default for a missing column is 0 moved into the range, so 1..10 gives 1. Needs lo <=
    // hi.
    if (!cell) return static_cast<int>(std::clamp(0, lo, hi));
    int64_t value = 0;
    // A failed parse can leave the leading digits behind: "12a" puts 12 into value before it is
    // refused, hence the reset.
    if (!ParseWide(*cell, value)) value = 0;
    return static_cast<int>(CheckRange(key, *cell, value, lo, hi));
}

// Text that is not a number counts as 0, so "abc" fails the row for the range 1..10 but gives 0
// for 0..10.
int RefBase::GetIntOrFail(const std::string& key, int lo, int hi) {
    if (Failed()) return 0;
    const std::string* cell = Cell(key);
    if (!cell) return 0;
    int64_t value = 0;
    if (!ParseWide(*cell, value)) value = 0;
    if (value < lo || value > hi) {
        Fail(key + " " + std::string(Trim(*cell)) + " is outside " + std::to_string(lo) + ".." +
             std::to_string(hi));
        return 0;
    }
    return static_cast<int>(value);
}

float RefBase::GetFloat(const std::string& key, float lo, float hi) {
    if (Failed()) return 0.0f;
    const std::string* cell = Cell(key);
    if (!cell) return std::clamp(0.0f, lo, hi);
    std::string_view text = Trim(*cell);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    // Parsed as double so that a number too large for float, such as 1e39, still compares with the
    // limits.
    double value = 0.0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || r.ptr != text.data() + text.size()) {
        value = 0.0;  // not a number: 0, as GetFloat reads it
    } else if (r.ec == std::errc::result_out_of_range) {
        value = text.front() == '-' ? -HUGE_VAL : HUGE_VAL;  // 1e999: far out, not 0
    }
    // NaN compares false with both limits and needs its own test; it is replaced by lo.
    if (std::isnan(value) || value < lo || value > hi) {
        const float used = !std::isnan(value) && value > hi ? hi : lo;
        Log::Error(Where() + ": " + key + " " + std::string(Trim(*cell)) + " is outside " + Number(lo) +
                   ".." + Number(hi) + "; " + Number(used) + " is used");
        return used;
    }
    return static_cast<float>(value);
}

// Without a range nothing is logged for a bad number: "3.5", "12a" and a value beyond 32 bits all
// read as 0.
int RefBase::GetInt(const std::string& key) {
    if (Failed()) return 0;
    const std::string* cell = Cell(key);
    if (!cell) return 0;
    std::string_view text = Trim(*cell);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return 0;
    return value;
}

float RefBase::GetFloat(const std::string& key) {
    if (Failed()) return 0.0f;
    const std::string* cell = Cell(key);
    if (!cell) return 0.0f;
    std::string_view text = Trim(*cell);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    float value = 0.0f;
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    // A time of infinity or NaN would never run out; such a cell reads as 0 like any other non-number.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(value)) return 0.0f;
    return value;
}

// The cell is not trimmed, so "true" with a space beside it is logged and reads as false, as does
// "1". An empty cell is false without a message.
bool RefBase::GetBool(const std::string& key) {
    if (Failed()) return false;
    const std::string* cell = Cell(key);
    if (!cell || cell->empty()) return false;
    const std::string lower = Lower(*cell);
    if (lower == "true") return true;
    if (lower == "false") return false;
    ColumnError(key, *cell);
    return false;
}

std::string RefBase::GetString(const std::string& key) {
    if (Failed()) return {};
    const std::string* cell = Cell(key);
    return cell ? *cell : std::string();
}

// "a,,b" gives three items and "a," gives two, the last one empty. There is no way to quote a
// comma inside an item.
std::vector<std::string> RefBase::SplitList(const std::string& cell) {
    std::vector<std::string> items;
    size_t start = 0;
    while (true) {
        size_t comma = cell.find(',', start);
        if (comma == std::string::npos) {
            items.emplace_back(cell.substr(start));
            return items;
        }
        items.emplace_back(cell.substr(start, comma - start));
        start = comma + 1;
    }
}

std::vector<int> RefBase::GetIntList(const std::string& key) {
    if (Failed()) return {};
    return Tallow::Util::ConvertStringArrayToIntArray(SplitList(GetString(key)));
}

std::vector<int> RefBase::GetIntList(const std::string& key, int lo, int hi) {
    if (Failed()) return {};
    // The texts are kept beside the converted numbers because both the second parse and the
    // message need them; the two lists are paired by index.
    const std::vector<std::string> items = SplitList(GetString(key));
    std::vector<int> values = Tallow::Util::ConvertStringArrayToIntArray(items);
    for (size_t i = 0; i < values.size() && i < items.size(); ++i) {
        // For "3000000000" the converter's 0 is replaced by the full number, which CheckRange then
        // clamps to hi instead of accepting 0.
        int64_t wide = values[i];
        // The converter gives 0 for an item too large for 32 bits; judge such an item by its text.
        if (wide == 0 && !ParseWide(items[i], wide)) wide = 0;
        values[i] = static_cast<int>(CheckRange(key, items[i], wide, lo, hi));
    }
    return values;
}
