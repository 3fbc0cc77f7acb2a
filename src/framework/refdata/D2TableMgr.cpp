/*
 * Parses table text in one pass and converts key cells. LoadTable and the short LoadTableByText
 * both end in the long overload, which takes column names from the field line, turns content lines
 * into name-to-cell maps and adds them to a ParsedTable under their first cell. Faults are logged
 * and parsing goes on, except that content without column names ends it. ConvertKey serves the
 * later step, when rows enter a registry.
 */
#include "framework/refdata/D2TableMgr.h"

#include <algorithm>
#include <charconv>

using engine::Log;

namespace {

// The range also takes in tab, line feed, vertical tab and form feed, so Trim empties a line of
// tabs alone.
bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
    return text;
}

// Splits at tabs, keeping empty pieces.
void SplitTabs(std::string_view line, std::vector<std::string_view>& out) {
    // A line with n tabs gives n + 1 cells. They are views into the table text and must not
    // outlive it.
    out.clear();
    size_t start = 0;
    while (true) {
        size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            out.push_back(line.substr(start));
            return;
        }
        out.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

}  // namespace

bool ParsedTable::Add(std::string key, RowMap row, int line) {
    // The index is taken before the row is appended, so it is the row's position in both rows_ and
    // lines_; a refused key touches neither.
    if (!keys_.emplace(key, rows_.size()).second) return false;
    rows_.emplace_back(std::move(key), std::move(row));
    lines_.push_back(line);
    return true;
}

const RowMap* ParsedTable::Find(const std::string& key) const {
    auto it = keys_.find(key);
    // The pointer goes into rows_, so a later Add can leave it dangling.
    return it == keys_.end() ? nullptr : &rows_[it->second].second;
}

ParsedTable D2TableMgr::LoadTable(const engine::TextAsset* tableText, int fieldLine, int contentLine) {
    if (!tableText) return {};
    std::string name = tableText->path();
    // The path "refdata/map" gives the name "map"; the whole path is still passed on as the
    // source.
    if (size_t slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
    return LoadTableByText(name, tableText->path(), tableText->text(), fieldLine, contentLine);
}

ParsedTable D2TableMgr::LoadTableByText(const std::string& tableName, const std::string& tableText,
                                        int fieldLine, int contentLine) {
    return LoadTableByText(tableName, tableName, tableText, fieldLine, contentLine);
}

ParsedTable D2TableMgr::LoadTableByText(const std::string& tableName, const std::string& source,
                                        const std::string& tableText, int fieldLine, int contentLine) {
    ParsedTable table;
    table.source = source;
    std::vector<std::string> fields;
    bool haveFields = false;
    bool sawText = false, sawContent = false;
    std::vector<std::string_view> cells;
    const std::string_view text = tableText;
    int number = 0;
    size_t start = 0;
    while (start < text.size()) {
        // A line ends at LF, CR LF or a lone CR (old Mac editors): a CR-only file is still read line by
        // line instead of as one long description line.
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++start;
        if (line.empty()) continue;  // zero-length pieces do not count as lines
        ++number;
        // A line of white space is skipped after being counted, so a blank field line leaves
        // haveFields false and the first content line then ends the parse.
        if (Trim(line).empty()) continue;
        sawText = true;
        if (number == fieldLine) {
            SplitTabs(line, cells);
            fields.clear();
            for (std::string_view cell : cells) {
                std::string name(Trim(cell));
                if (!name.empty() && std::find(fields.begin(), fields.end(), name) != fields.end())
                    Log::Error(source + " line " + std::to_string(number) + ": column " + name +
                               " is named twice; the later one is read");
                fields.push_back(std::move(name));
            }
            table.columns = fields;
            haveFields = true;
            continue;
        }
        if (number < contentLine) continue;
        sawContent = true;
        if (!haveFields) {
            Log::Error("ParseTable fieldCnt null(fieldLine: " + std::to_string(fieldLine) +
                       "), name: " + tableName);
            return table;
        }
        SplitTabs(line, cells);
        // A lone cell under a wider header is taken for an empty row; in a one-column table it is
        // a proper row.
        if (cells.size() <= 1 && fields.size() > cells.size()) {
            Log::Error("这是一个空行,表:" + tableName + " , 行:" + std::to_string(number));
            continue;
        }
        const std::string at = source + " line " + std::to_string(number);
        if (cells.size() < fields.size()) {
            // The last line without its line end is a file cut short; elsewhere a row missing its tail.
            const bool cut = end >= text.size();
            Log::Error(at + ": " +
                       (cut ? "the table ends inside this row" : "the row is shorter than its header") +
                       " (" + std::to_string(cells.size()) + " of " + std::to_string(fields.size()) +
                       " cells); the missing cells are empty");
        } else if (cells.size() > fields.size()) {
            bool extra = false;
            for (size_t i = fields.size(); i < cells.size(); ++i) extra |= !Trim(cells[i]).empty();
            if (extra)
                Log::Error(at + ": the row has " + std::to_string(cells.size()) +
                           " cells, the header names " + std::to_string(fields.size()) +
                           "; the cells past the last column are not read");
        }
        RowMap row;
        row.reserve(fields.size());
        for (size_t i = 0; i < fields.size(); ++i) {
            std::string cell = i < cells.size() ? std::string(Trim(cells[i])) : std::string();
            if (cell.size() > kMaxCell) {
                // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back to
                // a first byte: a three-byte character starting at offset 16383 is dropped whole,
                // leaving 16383 bytes.
                size_t cutAt = kMaxCell;
                while (cutAt > 0 && (static_cast<unsigned char>(cell[cutAt]) & 0xC0) == 0x80) --cutAt;
                Log::Error(at + ", column " + fields[i] + ": the cell is " + std::to_string(cell.size()) +
                           " bytes long; cut to " + std::to_string(cutAt));
                cell.resize(cutAt);
            }
            row.insert_or_assign(fields[i], std::move(cell));  // a repeated column name: the later wins
        }
        // The key is not trimmed, although the row's copy of the cell is, so "7" and "7 " are two
        // rows here and clash only when converted to int keys.
        std::string key(cells[0]);
        if (!table.Add(key, std::move(row), number)) {
            Log::Error("An item with the same key has already been added. table: " + tableName +
                       ", key: " + key + ", line: " + std::to_string(number));
        }
    }
    // A table that yields nothing is a broken file, not a design choice: say so instead of starting a
    // game without those rows.
    if (!sawText) {
        // At most one of these is logged, for the earliest stage the text did not reach.
        Log::Error(source + " line 1: the table is empty");
    } else if (!haveFields) {
        Log::Error(source + " line " + std::to_string(fieldLine) + ": no column names (the table has " +
                   std::to_string(number) + " line" + (number == 1 ? "" : "s") + ")");
    } else if (!sawContent) {
        Log::Error(source + " line " + std::to_string(number) + ": the table has column names but no rows");
    }
    return table;
}

// Drops the first three characters unchecked and lowers ASCII letters: "RefMap" gives "map". A
// name of three characters or fewer gives an empty string.
std::string D2TableMgr::TableNameOf(std::string_view className) {
    std::string name(className.size() > 3 ? className.substr(3) : std::string_view());
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return name;
}

bool D2TableMgr::ConvertKey(const std::string* text, int& out) {
    out = 0;
    if (!text) return false;
    std::string_view t = Trim(*text);
    // from_chars accepts no leading plus, so it is removed first. The whole text must then be used
    // up: " +07 " gives 7, while "7x", "7.5" and numbers beyond int are refused, with out at 0.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    int value = 0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), value);
    if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size()) return false;
    out = value;
    return true;
}

// The text is taken as given, without trimming. On failure out keeps its value, whereas the int
// form sets it to 0.
bool D2TableMgr::ConvertKey(const std::string* text, std::string& out) {
    if (!text || text->empty()) return false;
    out = *text;
    return true;
}
