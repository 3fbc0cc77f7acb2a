#include "framework/refdata/RefBase.h"

#include <charconv>
#include <cmath>

using engine::Log;

const RowMap* RefBase::lineValue = nullptr;

namespace {

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
    return text;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace

bool RefBase::LoadByLine(const RowMap& _value, int _line) {
    lineValue = &_value;
    line = _line;
    return true;
}

void RefBase::Fail(std::string why) {
    if (failure_.empty()) failure_ = why.empty() ? "row failed" : std::move(why);
}

void RefBase::ColumnError(const std::string& key, const std::string& cell) const {
    Log::Error("表\"" + className_ + "\"：第" + std::to_string(line) + "行第" + key +
               "列数据填写错误: " + cell);
}

const std::string* RefBase::Cell(const std::string& key) {
    if (lineValue) {
        auto it = lineValue->find(key);
        if (it != lineValue->end()) return &it->second;
    }
    ColumnError(key, "");
    return nullptr;
}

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
