/*
 * Fills the build's identity from relaxed JSON text. The constructor sets the day's number as
 * version code, loads the asset and hands its text to LoadFrom, which passes each field through a
 * Reader. A field is written only when its key is present and of the right kind, so a later
 * LoadFrom lays its values over the earlier ones.
 */
#include "platform/config/PlatformConfig.h"

#include <ctime>

#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/json/Json.h"

using engine::Json;
using engine::Log;

namespace {

// The UTC day as one number that sorts by date: tm_year 124, tm_mon 2 and tm_mday 5 give 20240000
// + 300 + 5 = 20240305. tm_year counts from 1900 and tm_mon from 0, hence the two corrections.
int32_t TodayAsNumber() {
    std::time_t now = static_cast<std::time_t>(engine::WallClock::NowSeconds());
    std::tm utc{};
    gmtime_r(&now, &utc);
    return (utc.tm_year + 1900) * 10000 + (utc.tm_mon + 1) * 100 + utc.tm_mday;
}

bool IsHexId(const std::string& id, bool lowercaseOnly) {
    if (id.size() != 32) return false;
    for (char c : id) {
        bool digit = c >= '0' && c <= '9';
        bool lower = c >= 'a' && c <= 'f';
        bool upper = c >= 'A' && c <= 'F';
        if (!digit && !lower && !(upper && !lowercaseOnly)) return false;
    }
    return true;
}

// Reads typed fields out of one parsed object. An absent key is passed over silently, a value of
// the wrong kind is logged, and in both cases the target keeps what it held.
class Reader {
public:
    Reader(const Json& doc, const std::string& where) : doc_(doc), where_(where) {}

    void Text(const char* key, std::string& out) {
        auto it = doc_.find(key);
        if (it == doc_.end()) return;
        if (it->is_string())
            out = it->get<std::string>();
        else
            Wrong(key, "a text");
    }
    void Int(const char* key, int32_t& out) {
        auto it = doc_.find(key);
        if (it == doc_.end()) return;
        // An unsigned value beyond the int64_t range turns negative in the conversion, so the
        // lower bound refuses it too.
        if (it->is_number_integer() && it->get<int64_t>() >= 0 && it->get<int64_t>() <= INT32_MAX)
            out = static_cast<int32_t>(it->get<int64_t>());
        else
            Wrong(key, "a whole number");
    }
    void Ids(const char* key, std::vector<std::string>& out) {
        auto it = doc_.find(key);
        if (it == doc_.end()) return;
        if (!it->is_array()) {
            Wrong(key, "a list of placement ids");
            return;
        }
        // A list in the document replaces the old one rather than extending it. Bad entries are
        // dropped one by one, so a list of only bad entries ends up empty.
        out.clear();
        for (const Json& id : *it) {
            if (id.is_string() && IsHexId(id.get<std::string>(), true))
                out.push_back(id.get<std::string>());
            else
                Log::Error(where_ + ": \"" + key + "\" skips " + engine::DumpJson(id) +
                           ", not 32 lowercase hexadecimal digits");
        }
    }

private:
    void Wrong(const char* key, const char* what) {
        Log::Error(where_ + ": \"" + key + "\" should be " + what + ", keeping " + "its default");
    }
    // References, not copies: the document and the name must outlive the Reader.
    const Json& doc_;
    const std::string& where_;
};

}  // namespace

// VersionCode is set before the load so that the asset's own number can overwrite it.
PlatformConfig::PlatformConfig() : VersionCode(TodayAsNumber()) {
    auto asset = engine::AssetStore::LoadText("PlatformConfig");
    if (!asset) {
        Log::Error("PlatformConfig: the asset is missing; the build's identity stays empty");
        return;
    }
    LoadFrom(asset->text(), "PlatformConfig");
}

void PlatformConfig::LoadFrom(const std::string& text, const std::string& where) {
    Json doc;
    std::string error;
    if (!engine::ParseRelaxedJson(text, doc, error) || !doc.is_object()) {
        Log::Error(where + ": not a JSON object (" + (error.empty() ? "wrong type" : error) + ")");
        return;
    }
    Reader r(doc, where);
    r.Text("ProjectID", ProjectID);
    r.Text("ProjectName", ProjectName);
    r.Text("ProjectNameEn", ProjectNameEn);
    r.Text("VersionName", VersionName);
    r.Int("VersionCode", VersionCode);
    r.Text("OperatingCompany", OperatingCompany);
    r.Text("OperatingCompanyEmail", OperatingCompanyEmail);
    r.Text("OperatingCompanyAddr", OperatingCompanyAddr);
    r.Text("PackageName", PackageName);
    r.Ids("RewardedId", RewardedId);
    r.Ids("BannerId", BannerId);
    r.Ids("InterstitialId", InterstitialId);
    r.Ids("CustomId", CustomId);
    r.Text("AppId", AppId);
    r.Text("AppKey", AppKey);
    r.Text("AppSecret", AppSecret);
    r.Text("AdAppId", AdAppId);
    // Checked after reading, so a value kept from an earlier load is tested as well. Capitals are
    // accepted here, unlike in the placement lists, and a bad value is emptied rather than kept.
    if (!AdAppId.empty() && !IsHexId(AdAppId, false)) {
        Log::Error(where + ": \"AdAppId\" is not 32 hexadecimal digits");
        AdAppId.clear();
    }
}
