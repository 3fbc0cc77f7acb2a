/*
 * Gives store tests two scope-bound helpers and a set of free functions that work on plain paths.
 * ScratchDir owns a temporary folder and ErrorCapture owns a log sink, and both undo their set-up
 * on destruction. A test takes a path from ScratchDir, then plants or reads raw bytes there, or
 * queries the rows through SQLite directly.
 */
#pragma once
// Shared fixture pieces for the store tests: a scratch folder, captured error lines, and a raw look into
// the file that bypasses the store's cache.

#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace storetest {

class ScratchDir {
public:
    ScratchDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "kvstore-XXXXXX").string();
        // mkdtemp overwrites the XXXXXX in place, so tmpl then holds the real folder name. On
        // failure path_ stays empty, which the destructor takes as nothing to delete.
        if (mkdtemp(tmpl.data())) path_ = tmpl;
    }
    ~ScratchDir() {
        // The error_code overload keeps a failed delete from throwing out of the destructor.
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        // Iteration order is unspecified and sub-folders are listed too, so sort before comparing
        // with a fixed list.
        for (auto& entry : std::filesystem::directory_iterator(path_))
            names.push_back(entry.path().filename());
        return names;
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

class ErrorCapture {
public:
    ErrorCapture() {
        // The sink holds this, so it has to be removed before lines_ is destroyed; the destructor
        // body runs early enough for that.
        id_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::Error) lines_.emplace_back(line);
        });
    }
    ~ErrorCapture() { engine::Log::RemoveSink(id_); }
    const std::vector<std::string>& Lines() const { return lines_; }
    bool Any(const std::string& needle) const {
        for (auto& line : lines_)
            if (line.find(needle) != std::string::npos) return true;
        return false;
    }
    void Clear() { lines_.clear(); }

private:
    int id_ = 0;
    std::vector<std::string> lines_;
};

inline std::string ReadBytes(const std::string& path) {
    // A file that can't be opened reads as an empty string, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// What the file itself holds, key -> value as text ("i:<n>" or "s:<text>"), read on a separate connection.
inline std::map<std::string, std::string> FileContents(const std::string& path) {
    std::map<std::string, std::string> out;
    sqlite3* db = nullptr;
    // Read-only mode never creates a missing file. An empty map can mean no file, no kv table or
    // no rows.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, kind, ival, sval FROM kv", -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                std::string key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
                // Null when sval is NULL, so a kind 1 row without text comes out as "?:kind 1",
                // while kind 0 with ival 42 gives "i:42".
                const unsigned char* text = sqlite3_column_text(st, 3);
                if (sqlite3_column_int(st, 1) == 0)
                    out[key] = "i:" + std::to_string(sqlite3_column_int64(st, 2));
                else if (sqlite3_column_int(st, 1) == 1 && text)
                    out[key] = std::string("s:") + reinterpret_cast<const char*>(text);
                else
                    out[key] = "?:kind " + std::to_string(sqlite3_column_int(st, 1));
            }
        }
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(db);
    return out;
}

// Every file of a folder, name -> bytes (sub-folders and links left out).
inline std::map<std::string, std::string> FolderFiles(const std::filesystem::path& dir) {
    std::map<std::string, std::string> out;
    // is_regular_file follows links, so the separate is_symlink test is what leaves out a link to
    // a file.
    for (auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.is_regular_file() && !entry.is_symlink())
            out[entry.path().filename().string()] = ReadBytes(entry.path().string());
    return out;
}

// Another program's SQLite database.
inline std::string ForeignDatabaseBytes(const std::string& scratchPath) {
    sqlite3* db = nullptr;
    sqlite3_open(scratchPath.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE other(x); INSERT INTO other VALUES(1);", nullptr, nullptr, nullptr);
    // Closed before reading, so the bytes are those of a finished database with no kv table.
    sqlite3_close(db);
    std::string bytes = ReadBytes(scratchPath);
    std::filesystem::remove(scratchPath);
    return bytes;
}

}  // namespace storetest
