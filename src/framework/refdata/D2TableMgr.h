#pragma once
// D2TableMgr: turns a tab-separated table into rows, and rows into typed row objects of a registry.
//
// Table format: line 1 is free for a description, line 2 names the columns, rows start on line 3; the
// first cell of a row is its key. Lines end in LF, CR LF or a lone CR. Every fault is logged (naming the
// table and the line) and skipped; a table without rows is reported too.

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Log.h"
#include "framework/refdata/RefBase.h"
#include "framework/refdata/RefCache.h"

// A parsed table: key text -> row map, in file order, with the line each row came from.
class ParsedTable {
public:
    // False when the key is present already (the earlier row stays). `line` 0: not known.
    bool Add(std::string key, RowMap row, int line = 0);
    const RowMap* Find(const std::string& key) const;
    size_t Count() const { return rows_.size(); }
    bool Empty() const { return rows_.empty(); }
    const std::vector<std::pair<std::string, RowMap>>& Rows() const { return rows_; }
    // The file line of row i, 0 when not known.
    int Line(size_t i) const { return lines_[i]; }

    // Where the rows came from, for messages: the asset path ("refdata/map") or the name given.
    std::string source;
    // The column names of the header line, in file order.
    std::vector<std::string> columns;

private:
    std::vector<std::pair<std::string, RowMap>> rows_;
    std::vector<int> lines_;
    std::unordered_map<std::string, size_t> keys_;
};

class D2TableMgr {
public:
    // Longer cells are cut (at a character boundary) and reported: one runaway cell must not cost memory
    // and shaping time wherever its text is shown.
    static constexpr size_t kMaxCell = 16384;

    // An absent asset gives an empty table; otherwise LoadTableByText with the asset's name.
    static ParsedTable LoadTable(const engine::TextAsset* tableText, int fieldLine, int contentLine);
    static ParsedTable LoadTableByText(const std::string& tableName, const std::string& tableText,
                                       int fieldLine, int contentLine);
    // The same, naming `source` (the file) in the messages that are not keyed by the table name.
    static ParsedTable LoadTableByText(const std::string& tableName, const std::string& source,
                                       const std::string& tableText, int fieldLine, int contentLine);

    // Builds a row object of class V from every row of the parsed table and stores it in `_table`.
    // Rows that fail are logged and left out. Always true.
    template <class K, class V>
    static bool LoadByTable(RefCache<K, V>& _table, const ParsedTable& tableInfo);

    // One row; false (with the reason in `failure`) when it is not stored. `source` names the file in
    // messages.
    template <class K, class V>
    static bool LoadGenericLineBySelf(RefCache<K, V>& _table, const RowMap& _value, int _line,
                                      std::string& failure, const std::string& source = {});

    // The table name of row class V: its class name without the "Ref" prefix, lower case.
    template <class V>
    static std::string TableName() {
        return TableNameOf(V::kClassName);
    }
    static std::string TableNameOf(std::string_view className);

    // Key conversion of the registries: a decimal int, the text itself, or an enumeration member name in
    // any letter case. False when the key cannot be made (a missing or empty cell, a non-number): such a
    // row is refused, since every one of them would share the key 0 and replace the one before.
    static bool ConvertKey(const std::string* text, int& out);
    static bool ConvertKey(const std::string* text, std::string& out);
    template <NamedEnum E>
    static bool ConvertKey(const std::string* text, E& out) {
        if (!text) return false;
        auto value = ParseEnumName<E>(*text, true);
        if (!value) return false;
        out = *value;
        return true;
    }
};

template <class K, class V>
bool D2TableMgr::LoadGenericLineBySelf(RefCache<K, V>& _table, const RowMap& _value, int _line,
                                       std::string& failure, const std::string& source) {
    auto row = std::make_unique<V>();
    const std::string keyName = row->GetFirstKeyName();
    auto keyCell = _value.find(keyName);
    const std::string* keyText = keyCell == _value.end() ? nullptr : &keyCell->second;
    K key{};
    if (!ConvertKey(keyText, key)) {
        failure = keyText ? "key \"" + *keyText + "\" of column " + keyName + " is not valid"
                          : "key column " + keyName + " is missing";
        return false;
    }
    RefBase::lineSource = source.empty() ? nullptr : &source;
    const bool ok = row->LoadByLine(_value, _line) && !row->Failed();
    RefBase::ClearData();
    if (!ok) {
        failure = row->Failed() ? row->Failure() : "row could not be read";
        return false;
    }
    if (const V* earlier = _table.Get(key)) {
        // Keys that read the same ("07" and "7"): the later row is used, but the earlier is lost.
        engine::Log::Error((source.empty() ? TableName<V>() : source) + " line " + std::to_string(_line) +
                           ": key " + *keyText + " repeats the key of line " + std::to_string(earlier->line) +
                           "; the row of line " + std::to_string(_line) + " is used");
    }
    _table.Set(key, std::move(row));
    return true;
}

template <class K, class V>
bool D2TableMgr::LoadByTable(RefCache<K, V>& _table, const ParsedTable& tableInfo) {
    const std::string name = TableName<V>();
    const std::string& source = tableInfo.source.empty() ? name : tableInfo.source;
    int counter = 3;
    const auto& rows = tableInfo.Rows();
    std::set<std::string> read;
    RefBase::readColumns = &read;
    for (size_t i = 0; i < rows.size(); ++i, ++counter) {
        // The file line where the parser knows it, so that a message points at the row.
        const int line = tableInfo.Line(i) > 0 ? tableInfo.Line(i) : counter;
        std::string failure;
        if (!LoadGenericLineBySelf<K, V>(_table, rows[i].second, line, failure, source)) {
            engine::Log::Error(source + " line " + std::to_string(line) + ": " + failure + "; row left out");
            engine::Log::Error(name + "表第" + std::to_string(line) +
                               "行解析错误 字段填写错误或是枚举不存在或是存在空行");
        }
    }
    RefBase::readColumns = nullptr;
    // A column no row class reads is a misspelt name or a leftover; either way its cells do nothing.
    if (!rows.empty())
        for (const std::string& column : tableInfo.columns)
            if (!column.empty() && !read.count(column))
                engine::Log::Error(source + " line 2: unknown column " + column + " (no field reads it)");
    engine::Log::Info("LoadTable:<" + name + "> end !!! cnt:" + std::to_string(_table.size()));
    return true;
}
