/*
 * Stores named game values in one process-wide key-value store, created on first use. Integers and
 * strings pass straight through, booleans travel as integers, and lists become JSON text saved
 * under a string key. Update has to be called regularly for changes to reach the disk by
 * themselves; otherwise they wait for SaveAll or Close.
 */
#include "framework/save/LocalSave.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/storage/KeyValueStore.h"
#include "framework/base/ISingleton.h"
#include "framework/save/Serialization.h"

using engine::Log;
using nlohmann::json;

namespace {

// Never destroyed: the app closes it explicitly, and exit-time destruction order cannot bite.
engine::KeyValueStore* g_store = nullptr;

// The unnamed pointer only selects the overload for the element type. Unsigned values are tested
// first because is_number_integer is true for them as well, and 18446744073709551615 read as
// int64_t would turn into -1 and pass.
bool IsElement(const json& v, int*) {
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX);
    if (v.is_number_integer()) {
        int64_t n = v.get<int64_t>();
        return n >= INT32_MIN && n <= INT32_MAX;
    }
    return false;
}

// Whole numbers are accepted too. 1e39 is refused because it does not fit a float.
bool IsElement(const json& v, float*) {
    return v.is_number() && std::fabs(v.get<double>()) <= std::numeric_limits<float>::max();
}

template <class T>
std::vector<T> ReadList(const std::string& key) {
    const std::string text = LocalSave::GetString(key, "");
    if (text.empty()) return {};
    json doc;
    std::string parseError;
    const char* problem = nullptr;
    if (!engine::ParseJson(text, doc, parseError)) {
        problem = "is not JSON";
    } else if (!doc.is_object() || !doc.contains("target") || !doc["target"].is_array()) {
        problem = "has no \"target\" list";
    } else {
        // Elements are checked before the conversion because the JSON library turns 3.7 into the
        // int 3 without an error. One bad element rejects the whole list, so callers do not get a
        // shortened one.
        for (const json& v : doc["target"]) {
            if (!IsElement(v, static_cast<T*>(nullptr))) {
                problem = "holds an element of the wrong type";
                break;
            }
        }
    }
    if (!problem) {
        try {
            return doc.get<Serialization<T>>().ToList();
        } catch (const json::exception&) {
            problem = "could not be read";
        }
    }
    // The text stays as it is: a later version may still read it, and nothing here overwrites it.
    Log::Error("LocalSave: the list under key '" + key + "' " + problem + "; using an empty list");
    return {};
}

template <class T>
void WriteList(const std::string& key, const std::vector<T>& list) {
    LocalSave::SetString(key, json(Serialization<T>(list)).dump());
}

}  // namespace

engine::KeyValueStore& LocalSave::Store() {
    // The reset hook is registered together with the creation, so it is added once and finds a
    // store when it runs.
    if (!g_store) {
        g_store = new engine::KeyValueStore();
        // Each test case starts with an empty store in memory.
        SingletonRegistry::AddResetHook([] { g_store->Close(); });
    }
    return *g_store;
}

bool LocalSave::Open(const std::string& path) {
    // Set before the open, so the store already has its backup rules when it takes up the file.
    Store().SetBackups(BACKUPS_KEPT, BACKUP_INTERVAL_SECONDS);
    return Store().Open(path);
}

void LocalSave::Close() { Store().Close(); }

const engine::StoreStatus& LocalSave::Status() { return Store().Status(); }

uint64_t LocalSave::StatusVersion() { return Store().StatusVersion(); }

// With the present constants a single change is flushed after 3 quiet seconds, while a value that
// changes every second is flushed after about 6. The flush goes first because backups are made of
// flushed states.
void LocalSave::Update(double nowSeconds) {
    Store().FlushIfIdle(nowSeconds, FLUSH_DELAY_SECONDS, FLUSH_MAX_WAIT_SECONDS);
    Store().BackupIfDue(nowSeconds);
}

// The default is returned but not stored, so an absent key stays absent.
int LocalSave::GetInt(const std::string& key, int defaultValue) {
    return Store().GetInt(key).value_or(defaultValue);
}

void LocalSave::SetInt(const std::string& key, int value) { Store().SetInt(key, value); }

std::string LocalSave::GetString(const std::string& key, const std::string& defaultValue) {
    return Store().GetString(key).value_or(defaultValue);
}

void LocalSave::SetString(const std::string& key, const std::string& value) { Store().SetString(key, value); }

bool LocalSave::GetBool(const std::string& key, bool defaultValue) {
    return GetInt(key, defaultValue ? 1 : 0) == 1;
}

void LocalSave::SetBool(const std::string& key, bool value) { SetInt(key, value ? 1 : 0); }

// Another element type needs its own pair of specializations, their declarations in the header and
// an IsElement overload.
template <>
void LocalSave::SetList<int>(const std::string& key, const std::vector<int>& list) {
    WriteList(key, list);
}

// Works on a copy, so the caller's list keeps its values. A list of 1, infinity and NaN is saved
// as 1, 0, 0 with one message that counts 2.
template <>
void LocalSave::SetList<float>(const std::string& key, const std::vector<float>& list) {
    // JSON has no NaN or infinity (they would be written as null and lose the whole list on reading).
    std::vector<float> clean = list;
    int replaced = 0;
    for (float& v : clean) {
        if (!std::isfinite(v)) {
            v = 0.0f;
            ++replaced;
        }
    }
    if (replaced > 0)
        Log::Error("LocalSave: the list for key '" + key + "' holds " + std::to_string(replaced) +
                   " non-finite numbers; saving 0 in their place");
    WriteList(key, clean);
}

template <>
std::vector<int> LocalSave::GetList<int>(const std::string& key) {
    return ReadList<int>(key);
}

template <>
std::vector<float> LocalSave::GetList<float>(const std::string& key) {
    return ReadList<float>(key);
}

bool LocalSave::SaveAll() { return Store().Flush(); }

void LocalSave::DeleteAll() { Store().DeleteAll(); }
