#pragma once
// RefBase: the base of every reference row. A row class reads its columns from the row being loaded
// through the typed getters; a bad cell is logged and defaulted, and a fault that makes the whole row
// unusable (a missing enumeration column, list cells that do not agree) marks the row failed so the
// loader drops it.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "framework/refdata/EnumNames.h"
#include "framework/tools/TallowUtil.h"

// One row of a parsed table: column name -> cell text.
using RowMap = std::unordered_map<std::string, std::string>;

class RefBase {
public:
    // `className` is the row class's own name ("RefBuildingData"), used in messages.
    explicit RefBase(std::string_view className) : className_(className) {}
    virtual ~RefBase() = default;

    // The key column's name.
    virtual std::string GetFirstKeyName() const { return "refbase"; }
    // Stores the row and its line; row classes call this first, then read their columns. Returns false
    // when the row must not be stored.
    virtual bool LoadByLine(const RowMap& _value, int _line);

    // The row map being read; set by LoadByLine, cleared by ClearData.
    static const RowMap* lineValue;
    // The file the row comes from, for messages; set by the loader, cleared by ClearData.
    static const std::string* lineSource;
    // Every column name a getter asked for while it is set (the loader's check for unknown columns).
    static std::set<std::string>* readColumns;
    static void ClearData() {
        lineValue = nullptr;
        lineSource = nullptr;
    }

    // The row's number as counted by the loader.
    int line = 0;

    int GetInt(const std::string& key);
    float GetFloat(const std::string& key);
    bool GetBool(const std::string& key);
    std::string GetString(const std::string& key);
    // Numbers with a sensible range: a value outside [lo, hi] (or too large to read at all) is logged with
    // the table, line and column and clamped, so a slip in a table cannot overflow what is computed
    // from it. A cell that is not a number reads as 0 as in GetInt / GetFloat, and is then clamped.
    int GetInt(const std::string& key, int lo, int hi);
    float GetFloat(const std::string& key, float lo, float hi);
    // A number that is refused instead of clamped: out of [lo, hi] fails the row. For columns that say
    // which row or map this is, where a clamped value would silently be a different one.
    int GetIntOrFail(const std::string& key, int lo, int hi);
    // A member name in any letter case or a member's decimal value; empty gives the zero member. A
    // missing column fails the row.
    template <NamedEnum E>
    E GetEnum(const std::string& key);

    // List cells: comma-separated items, empty items kept (an empty cell is one empty item).
    static std::vector<std::string> SplitList(const std::string& cell);
    std::vector<int> GetIntList(const std::string& key);
    // Every item checked and clamped as GetInt(key, lo, hi).
    std::vector<int> GetIntList(const std::string& key, int lo, int hi);
    // Items are matched by exact member name.
    template <NamedEnum E>
    std::vector<E> GetEnumList(const std::string& key);

    bool Failed() const { return !failure_.empty(); }
    const std::string& Failure() const { return failure_; }
    const std::string& ClassName() const { return className_; }

protected:
    // Marks the row failed; later getters of this row return defaults without messages.
    void Fail(std::string why);
    // Logs a fault of the row that does not fail it, with the table and line.
    void Report(const std::string& why) const;

private:
    // The cell, or null when the column is absent (logged as a column error).
    const std::string* Cell(const std::string& key);
    void ColumnError(const std::string& key, const std::string& cell) const;
    // "refdata/buildingitemdata line 7", or the table name when the file is not known.
    std::string Where() const;
    // Clamps `value` into [lo, hi], logging one that is outside.
    int64_t CheckRange(const std::string& key, const std::string& cell, int64_t value, int64_t lo,
                       int64_t hi) const;

    std::string className_;
    std::string failure_;
};

template <NamedEnum E>
E RefBase::GetEnum(const std::string& key) {
    if (Failed()) return E{};
    const std::string* cell = Cell(key);
    if (!cell) {
        Fail("column " + key + " is missing");
        return E{};
    }
    if (cell->empty()) return E{};
    if (auto value = ParseEnumNameOrValue<E>(*cell)) return *value;
    engine::Log::Error(Where() + ": 字段名" + key + ":填写错误 " + std::string(EnumTypeName<E>()) +
                       "枚举不存在" + *cell + "这个值, 将返回一个默认值");
    return E{};
}

template <NamedEnum E>
std::vector<E> RefBase::GetEnumList(const std::string& key) {
    if (Failed()) return {};
    return Tallow::Util::ConvertStringArrayToEnumArray<E>(
        SplitList(GetString(key)), [](std::string_view item) { return ParseEnumName<E>(item, false); },
        Where() + ", column " + key);
}
