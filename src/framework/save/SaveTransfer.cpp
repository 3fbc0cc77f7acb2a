/*
 * Carries a whole save between the key-value store and a flat JSON object of whole numbers and
 * texts. Export writes a snapshot of the store to a file. The way back takes two steps: ReadFile
 * checks the file and passes its text to Parse, which fills a Values map, and Replace puts that
 * map into the store. Because reading does not touch the store, a bad file is refused before the
 * current save is changed. Failures return false with the reason in error.
 */
#include "framework/save/SaveTransfer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// A key as it appears in the file, for error lines (escaped, shortened).
std::string Quoted(const std::string& key) {
    // Escaping everything beyond ASCII means the cut cannot split a UTF-8 character, and a line
    // break inside a key cannot break the message. A long key is cut to 77 characters plus the
    // dots, 80 in all.
    std::string text = json(key).dump(-1, ' ', true, json::error_handler_t::replace);
    if (text.size() > 80) text = text.substr(0, 77) + "...";
    return text;
}

// "line L, column C" of the 1-based byte `byte` (columns count bytes).
std::string Place(const std::string& text, size_t byte) {
    const size_t end = std::min(byte == 0 ? 0 : byte - 1, text.size());
    size_t line = 1;
    size_t lineStart = 0;
    for (size_t i = 0; i < end; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    return "line " + std::to_string(line) + ", column " + std::to_string(end - lineStart + 1);
}

}  // namespace

bool SaveTransfer::Export(const engine::KeyValueStore& store, const std::string& file, std::string& error,
                          size_t* written) {
    // Starts as an object so that an empty save is written as {} and not as null, which Parse
    // would refuse.
    json doc = json::object();
    for (auto& [key, value] : store.Snapshot()) {
        if (const int32_t* n = std::get_if<int32_t>(&value))
            doc[key] = *n;
        else
            doc[key] = std::get<std::string>(value);
    }
    std::string text;
    // dump throws on invalid UTF-8. It runs before any file is opened, so a failure here leaves an
    // earlier export untouched.
    try {
        text = doc.dump(1, '\t');
    } catch (const json::exception&) {
        error = "the save holds a key or text that is not UTF-8, which JSON cannot carry; nothing written";
        return false;
    }
    text += '\n';
    // The text goes to a neighbour of the target first and is renamed over it once complete, so an
    // interrupted write does not leave a half-written export under the real name.
    const std::string temp = file + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Closed before the test because buffered data may fail only when it is written out at the
        // close.
        out.close();
        if (!out) {
            std::error_code ec;
            fs::remove(temp, ec);
            error = "cannot write " + file;
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, file, ec);
    if (ec) {
        fs::remove(temp, ec);
        error = "cannot write " + file + ": " + ec.message();
        return false;
    }
    if (written) *written = doc.size();
    return true;
}

// out is cleared at the start and filled at the very end, so a refused text leaves it empty and
// not half filled.
bool SaveTransfer::Parse(const std::string& text, Values& out, std::string& error) {
    out.clear();
    std::set<std::string> seen;
    std::string duplicate;
    std::string lastKey;
    std::string nestedKey;
    bool nested = false;
    // The reader keeps the last of two equal keys without a word: catch them on the way. Nothing
    // nested is kept, so a document of a million "[" costs no more memory than a flat one.
    json::parser_callback_t onEvent = [&](int depth, json::parse_event_t event, json& parsed) {
        // Depth 1 means a key of the outermost object; keys deeper down may repeat without
        // counting as duplicates.
        if (event == json::parse_event_t::key && depth == 1) {
            lastKey = parsed.get_ref<const std::string&>();
            if (duplicate.empty() && !seen.insert(lastKey).second) duplicate = lastKey;
        }
        // The outermost object or array starts at depth 0, so a start at depth 1 or more is a
        // nested one. Returning false makes the reader discard it, and the flag remembers that it
        // was there.
        const bool opens =
            event == json::parse_event_t::object_start || event == json::parse_event_t::array_start;
        if (opens && depth >= 1) {
            if (!nested) nestedKey = depth == 1 ? lastKey : std::string();
            nested = true;
            return false;
        }
        return true;
    };
    // The reader takes a NUL byte for the end of the text; JSON never holds a raw one.
    if (const size_t nul = text.find('\0'); nul != std::string::npos) {
        // Place expects a 1-based byte while find counts from 0.
        error = "not a save export: a NUL byte, which JSON never holds, at " + Place(text, nul + 1);
        return false;
    }
    json doc;
    try {
        doc = json::parse(text, onEvent);
    } catch (const json::parse_error& e) {
        // The reader's message says what it expected; the place is ours, in lines and columns.
        std::string what = e.what();
        if (const size_t colon = what.rfind(": "); colon != std::string::npos) what = what.substr(colon + 2);
        error = "not a save export: a JSON syntax error at " + Place(text, e.byte) + ": " + what;
        return false;
    }
    // A discarded value is missing from doc, so without this test its key would drop out of the
    // import silently. An outermost array goes on to the next check, whose message fits it better.
    if (nested && doc.is_object()) {
        error = nestedKey.empty()
                    ? std::string("the file holds a nested list or object")
                    : "the value of key " + Quoted(nestedKey) +
                          " is neither a whole number from -2147483648 to 2147483647 nor a text";
        return false;
    }
    if (!doc.is_object()) {
        error = "not a save export: the file holds no JSON object of keys and values";
        return false;
    }
    if (!duplicate.empty()) {
        error = "the key " + Quoted(duplicate) + " appears more than once";
        return false;
    }
    if (doc.size() > kMaxKeys) {
        error =
            "the file holds " + std::to_string(doc.size()) + " keys, more than " + std::to_string(kMaxKeys);
        return false;
    }
    Values values;
    for (auto& [key, value] : doc.items()) {
        if (key.size() > kMaxKeyBytes) {
            error = "the key " + Quoted(key) + " is longer than " + std::to_string(kMaxKeyBytes) + " bytes";
            return false;
        }
        if (value.is_number_integer()) {
            // Unsigned numbers are compared as uint64_t, since one above INT64_MAX would turn
            // negative as int64_t and could seem to be in range.
            bool inRange = value.is_number_unsigned()
                               ? value.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX)
                               : value.get<int64_t>() >= INT32_MIN && value.get<int64_t>() <= INT32_MAX;
            if (inRange) {
                values.emplace(key, static_cast<int32_t>(value.get<int64_t>()));
                continue;
            }
        } else if (value.is_string()) {
            const std::string& s = value.get_ref<const std::string&>();
            // The limit counts bytes, not characters.
            if (s.size() > kMaxTextBytes) {
                error = "the text of key " + Quoted(key) + " is longer than " +
                        std::to_string(kMaxTextBytes) + " bytes";
                return false;
            }
            values.emplace(key, s);
            continue;
        }
        // Reached by whole numbers out of range and by the remaining JSON kinds: 2147483648, 1.0,
        // true and null all end here.
        error = "the value of key " + Quoted(key) +
                " is neither a whole number from -2147483648 to 2147483647 nor a text";
        return false;
    }
    out = std::move(values);
    return true;
}

// Looks at the kind of file before opening it, because opening a named pipe can wait forever for a
// writer. status follows symbolic links, so a link to a regular file is accepted.
bool SaveTransfer::ReadFile(const std::string& file, Values& out, std::string& error) {
    out.clear();
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    const char* notFile = nullptr;
    switch (status.type()) {
        case fs::file_type::regular: break;
        case fs::file_type::not_found: notFile = "no such file"; break;
        case fs::file_type::directory: notFile = "it is a folder, not a file"; break;
        case fs::file_type::fifo: notFile = "it is a FIFO (named pipe), not a file"; break;
        case fs::file_type::character:
        case fs::file_type::block: notFile = "it is a device, not a file"; break;
        case fs::file_type::socket: notFile = "it is a socket, not a file"; break;
        default: notFile = "it is not a regular file"; break;
    }
    // When the status query itself fails, the system's message is more useful than the general one
    // chosen above. A missing file may also set ec and is left out here so that it gets its own
    // wording.
    if (ec && status.type() != fs::file_type::not_found) {
        error = "cannot read " + file + ": " + ec.message();
        return false;
    }
    if (notFile) {
        error = "cannot read " + file + ": " + notFile;
        return false;
    }
    // The size is checked before the read because the whole file is then held in memory.
    uintmax_t size = fs::file_size(file, ec);
    if (ec || size > kMaxFileBytes) {
        error = "cannot read " + file + (ec ? ": " + ec.message() : ": larger than 64 MiB");
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened shows up here through the stream's fail bit.
    if (!in.good() && !in.eof()) {
        error = "cannot read " + file;
        return false;
    }
    if (!Parse(text, out, error)) {
        error = file + ": " + error;
        return false;
    }
    return true;
}

// Takes the values as they are; the limits on keys and texts are checked in Parse, so a map built
// elsewhere has to respect them itself. The order matters: backup, clear, fill, flush.
bool SaveTransfer::Replace(engine::KeyValueStore& store, const Values& values, std::string& error) {
    // The save being replaced stays as the newest backup, so an import can be undone.
    if (!store.Backup(/*evenIfUnchanged=*/true)) {
        error = "could not back up the current save first; nothing changed";
        return false;
    }
    // Clearing first makes the save equal to the import; otherwise keys missing from the file
    // would survive from the old save.
    store.DeleteAll();
    for (auto& [key, value] : values) {
        if (const int32_t* n = std::get_if<int32_t>(&value))
            store.SetInt(key, *n);
        else
            store.SetString(key, std::get<std::string>(value));
    }
    if (!store.Flush()) {
        store.CloseWithoutSaving();  // a later flush must not land what was reported as not done
        error = "could not write the save; it is unchanged";
        return false;
    }
    return true;
}
