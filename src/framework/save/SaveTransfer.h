#pragma once
// SaveTransfer: the whole save as one JSON object of key → value (a whole number or a text), written by
// --export-save and read back by --import-save. A file is checked whole before anything is replaced.

#include <cstddef>
#include <map>
#include <string>

#include "engine/storage/KeyValueStore.h"

class SaveTransfer {
public:
    using Values = std::map<std::string, engine::KeyValueStore::Value>;

    static constexpr size_t kMaxFileBytes = size_t{64} << 20;
    static constexpr size_t kMaxKeys = 200000;
    static constexpr size_t kMaxKeyBytes = 1024;
    static constexpr size_t kMaxTextBytes = size_t{1} << 20;

    // Writes every key and value of `store` to `file` (under a temp name first, so a failure leaves no half
    // file). False with a one-line reason in `error`.
    static bool Export(const engine::KeyValueStore& store, const std::string& file, std::string& error,
                       size_t* written = nullptr);
    // Checks a document: a JSON object whose values are whole numbers in 32-bit range or texts, within the
    // caps above, each key once. On failure `out` is left empty and `error` names the first problem.
    static bool Parse(const std::string& text, Values& out, std::string& error);
    // Reads `file` and parses it.
    static bool ReadFile(const std::string& file, Values& out, std::string& error);
    // Replaces every value of `store` with `values` and flushes; a backup of what was there is written first
    // (when the store keeps backups). False, with the file unchanged, when that fails.
    static bool Replace(engine::KeyValueStore& store, const Values& values, std::string& error);
};
