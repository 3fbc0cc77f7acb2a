#pragma once
// RemoteConfig: the advertisement configuration of this build. It starts from a built-in document,
// replaces it by the one downloaded at start-up and selects the ad mode for this player: the review
// mode for the version under store review, the test mode for the test version, else the paid-acquisition
// or the ordinary mode. It also reports qualifying players to the attribution service.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/json/Json.h"
#include "engine/routine/Routine.h"
#include "framework/base/Singleton.h"

class ConfigSource;

class RemoteConfig : public Singleton<RemoteConfig> {
public:
    engine::Json config;  // the whole document
    engine::Json adConf;  // the selected ad mode (an object)
    engine::Json query;   // the launch query of this start (an object, or null)

    // Base address of the configuration repository (a setting of the build).
    static const std::string& ConfigUrl();
    // A whole document address that replaces the usual one (testers' --config-url); empty: the usual.
    static void SetConfigUrlOverride(std::string url);
    static const std::string& ConfigUrlOverride();

    // config[key] as T; the default when it is missing, is an explanatory "!!" key, or has another type
    // (logged). Integers and numbers may also be written as numeric strings.
    template <class T>
    T getConfig(const std::string& key, T defaultValue) const {
        return Read(config, key, std::move(defaultValue), "config");
    }
    // The same on the selected ad mode.
    template <class T>
    T getAdConfig(const std::string& key, T defaultValue) const {
        return Read(adConf, key, std::move(defaultValue), "ad mode");
    }

    // Start-up: logs the version, reads the launch query, then downloads and selects (requestADConfig).
    // `adapter` must outlive the routine.
    engine::Routine initConfig(ConfigSource& adapter);
    engine::Routine requestADConfig(ConfigSource& adapter);
    // The attribution report for event `type`: asks the publisher's counter and, for every n-th player,
    // calls back the attribution service.
    engine::Routine trackUCEvent(int type);

    // The key of the selected ad mode ("" before a selection or when none was named).
    const std::string& adModeKey() const { return adModeKey_; }

    // −1 when either version is invalid, else 1, 0 or −1 as a is newer, equal or older.
    static int CompareVersion(std::string_view a, std::string_view b);
    // "major[.minor[.patch[...]]]" of decimal digits; false for anything else.
    static bool GetVersion(std::string_view version, int& major, int& minor, int& patch);

    // The built-in document's text.
    static const char* BuiltInDocument();

    // The time limit and size cap of the downloads (the document must never hold up the start for long).
    double timeoutSeconds = 8;
    static constexpr size_t kMaxDocumentBytes = 512 * 1024;

private:
    friend class Singleton<RemoteConfig>;
    RemoteConfig();

    void SelectAdMode();
    static bool Convert(const engine::Json& value, int32_t& out);
    static bool Convert(const engine::Json& value, int64_t& out);
    static bool Convert(const engine::Json& value, float& out);
    static bool Convert(const engine::Json& value, double& out);
    static bool Convert(const engine::Json& value, bool& out);
    static bool Convert(const engine::Json& value, std::string& out);
    static bool Convert(const engine::Json& value, engine::Json& out);
    static void LogWrongType(const char* where, const std::string& key, const engine::Json& value);

    template <class T>
    static T Read(const engine::Json& doc, const std::string& key, T defaultValue, const char* where) {
        if (key.starts_with("!!") || !doc.is_object()) return defaultValue;
        auto it = doc.find(key);
        if (it == doc.end()) return defaultValue;
        T out{};
        if (Convert(*it, out)) return out;
        LogWrongType(where, key, *it);
        return defaultValue;
    }

    std::string adModeKey_;
};
