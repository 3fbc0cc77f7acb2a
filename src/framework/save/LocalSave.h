#pragma once
// LocalSave: the game's access to its persistent values, one value per text key. Writes stay in memory
// until a flush: SaveAll() (pause, focus loss, quit), Close(), or Update() a few seconds after the last
// change. The last BACKUPS_KEPT flushed states are kept as backups beside the file (written at most every
// BACKUP_INTERVAL_SECONDS and at Close), and a save that fails its check at start comes back from the
// newest good one. Before Open() everything lives in memory only. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class KeyValueStore;
struct StoreStatus;
}  // namespace engine

class LocalSave {
public:
    // Quiet time after the last change before Update() flushes.
    static constexpr double FLUSH_DELAY_SECONDS = 3.0;
    // Changes that keep coming are flushed this long after the first of them (wall seconds), so that a
    // crash loses little however busy the game is.
    static constexpr double FLUSH_MAX_WAIT_SECONDS = 6.0;
    static constexpr int BACKUPS_KEPT = 3;
    static constexpr double BACKUP_INTERVAL_SECONDS = 300.0;

    // Opens the save file (see engine::KeyValueStore::Open); false when it runs in memory instead.
    static bool Open(const std::string& path);
    // Flushes and closes; afterwards the store is empty and in memory again.
    static void Close();
    // Call every frame with a steadily rising clock in seconds (unscaled time or wall clock).
    static void Update(double nowSeconds);
    static engine::KeyValueStore& Store();
    // Whether the save was restored from a backup or cannot be written, and why (for a notice to the
    // player); the version rises with every change.
    static const engine::StoreStatus& Status();
    static uint64_t StatusVersion();

    // Absent keys give the default; a key holding the other kind gives the default and a logged error.
    static int GetInt(const std::string& key, int defaultValue);
    static void SetInt(const std::string& key, int value);
    static std::string GetString(const std::string& key, const std::string& defaultValue);
    static void SetString(const std::string& key, const std::string& value);
    // Stored as 1 / 0; true exactly when the stored integer is 1.
    static bool GetBool(const std::string& key, bool defaultValue);
    static void SetBool(const std::string& key, bool value);

    // Lists of int or float, saved as {"target":[...]}. A missing key or "" reads as an empty list; text
    // of any other shape reads as an empty list with a logged error and is left as it is.
    template <class T>
    static void SetList(const std::string& key, const std::vector<T>& list);
    template <class T>
    static std::vector<T> GetList(const std::string& key);

    // Flushes to disk; false (with a logged error) when that failed.
    static bool SaveAll();
    // Removes every key; durable after the next flush.
    static void DeleteAll();
};

template <>
void LocalSave::SetList<int>(const std::string& key, const std::vector<int>& list);
template <>
void LocalSave::SetList<float>(const std::string& key, const std::vector<float>& list);
template <>
std::vector<int> LocalSave::GetList<int>(const std::string& key);
template <>
std::vector<float> LocalSave::GetList<float>(const std::string& key);
