/*
 * Keeps the whole document, the ad mode chosen from it and the launch query, and reads typed
 * values out of the first two. initConfig must run first: it stores the query, then awaits
 * requestADConfig, which downloads the document and lets SelectAdMode choose, or falls back to a
 * fixed mode when the download fails. trackUCEvent later relies on both the query and the chosen
 * mode. The routines wait for HTTP by yielding a frame at a time, so other code can run and change
 * the shared values in between.
 */
#include "platform/config/RemoteConfig.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/net/HttpClient.h"
#include "engine/routine/RoutineWaits.h"
#include "platform/config/BuildSettings.h"
#include "platform/config/ConfigSource.h"
#include "platform/config/PlatformConfig.h"

using engine::HttpClient;
using engine::HttpRequest;
using engine::Json;
using engine::Log;

namespace {

// What a build knows before its document arrives. The "!!" keys explain the others to whoever edits a
// document; nothing reads them.
const char* const kBuiltIn = R"(# Advertisement configuration of one build
{
  '!!TrackVideoCount': 'the rewarded video with this number reports the player to the attribution service',
  'TrackVideoCount': '3',
  'TrackPlayerCount': '4',
  '!!Check_version': 'the version under store review; it gets ADMode_Check',
  'Check_version': '',
  'ADMode_Check': {},
  '!!Test_version': 'the test version; it gets ADMode_Test',
  'Test_version': '',
  'ADMode_Test': {},
  'Max_version': '99.99.99',
  '!!ADMode': 'the ad mode of ordinary players, and of players from paid acquisition',
  'ADMode': 'ADMode_Demo',
  'ADModeMaiLiang': 'ADMode_Demo',
  '!!ADMode_Normal': 'used when the document cannot be downloaded',
  'ADMode_Normal': {},
  'ADMode_Demo': {
    '!!': 'a scene maps to advertisement kinds shown one after another; the last token is a label',
    'home': 'customAd,rewardedAd,启动进入游戏广告',
    'interstitial': 'customAd,原项目自带原生广告',
    'func_open': 'customAd,界面开启广告',
    'func_close': 'customAd,界面关闭广告',
    'Interval': [[30, 'customAd,30秒定时广告'], [60, 'customAd,60秒定时广告']],
    'Click': [[5, 'customAd,点击5次广告'], [6, 'customAd,点击6次广告']]
  }
}
)";

// A function-local static is built on first use, so the address can be set at any point of
// start-up, before the singleton exists.
std::string& Override() {
    static std::string url;
    return url;
}

// A whole decimal number of digits only, in int range.
bool ParsePart(std::string_view text, int& out) {
    // The digit test is needed because from_chars would take a leading minus. A number too large
    // for int is refused by the error code below.
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// The whole text must be one number: "-12" passes, while "+12", " 12" and "12px" fail. For "12px"
// out already holds 12 when false is returned, so callers must not use out after a failure.
template <class I>
bool ParseInteger(const std::string& text, I& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Words for the log messages; signed and unsigned integers both reach the default case.
const char* KindOf(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::object: return "an object";
        case Json::value_t::array: return "an array";
        case Json::value_t::string: return "a text";
        case Json::value_t::boolean: return "a bool";
        case Json::value_t::number_float: return "a number";
        default: return "a whole number";
    }
}

}  // namespace

// adConf starts as an empty object, so getAdConfig gives its defaults until a mode is selected.
// Should the built-in text fail to parse, config becomes an empty object as well and the getters
// still work.
RemoteConfig::RemoteConfig() : adConf(Json::object()) {
    std::string error;
    if (!engine::ParseRelaxedJson(kBuiltIn, config, error)) {
        Log::Error("RemoteConfig: the built-in document does not parse: " + error);
        config = Json::object();
    }
}

const char* RemoteConfig::BuiltInDocument() { return kBuiltIn; }

const std::string& RemoteConfig::ConfigUrl() { return BuildSettings::ConfigBaseUrl(); }
void RemoteConfig::SetConfigUrlOverride(std::string url) { Override() = std::move(url); }
const std::string& RemoteConfig::ConfigUrlOverride() { return Override(); }

// The base of the integer conversions: takes integers, floats with a whole value and numeric
// strings, so 3, 3.0 and "3" all give 3, while 3.5 and true are refused.
bool RemoteConfig::Convert(const Json& v, int64_t& out) {
    if (v.is_number_integer()) {
        // Without this test a larger unsigned value would wrap to a negative one.
        if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) return false;
        out = v.get<int64_t>();
        return true;
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        // The limit lies just under 2^53, up to which a double holds every whole number exactly;
        // it also keeps the cast below in range. The finite test turns away infinities and NaN.
        if (!std::isfinite(d) || d != std::floor(d) || std::abs(d) > 9.0e15) return false;
        out = static_cast<int64_t>(d);
        return true;
    }
    if (v.is_string()) return ParseInteger(v.get_ref<const std::string&>(), out);
    return false;
}

bool RemoteConfig::Convert(const Json& v, int32_t& out) {
    int64_t wide = 0;
    // Converted through 64 bits first, so that a value outside the int32_t range is refused
    // instead of cut off.
    if (!Convert(v, wide) || wide < INT32_MIN || wide > INT32_MAX) return false;
    out = static_cast<int32_t>(wide);
    return true;
}

bool RemoteConfig::Convert(const Json& v, double& out) {
    if (v.is_number()) {
        out = v.get<double>();
        return true;
    }
    if (!v.is_string()) return false;
    const std::string& s = v.get_ref<const std::string&>();
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars also reads "inf" and "nan" as numbers, hence the finite test at the end.
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

bool RemoteConfig::Convert(const Json& v, float& out) {
    double d = 0;
    // The range is tested before the cast, since casting a double beyond float's range is
    // undefined.
    if (!Convert(v, d) || std::abs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

// Only true and false count; 0, 1 or "true" in quotes lead to the logged default.
bool RemoteConfig::Convert(const Json& v, bool& out) {
    if (!v.is_boolean()) return false;
    out = v.get<bool>();
    return true;
}

bool RemoteConfig::Convert(const Json& v, std::string& out) {
    if (!v.is_string()) return false;
    out = v.get<std::string>();
    return true;
}

// Takes a value of any kind, so reading a key as Json cannot end in a wrong-type message. The
// caller checks the kind itself.
bool RemoteConfig::Convert(const Json& v, Json& out) {
    out = v;
    return true;
}

void RemoteConfig::LogWrongType(const char* where, const std::string& key, const Json& value) {
    Log::Error(std::string("RemoteConfig: ") + where + " key \"" + key + "\" holds " + KindOf(value) +
               " of the wrong kind; using the default");
}

// Missing parts count as 0 and parts after the third are not looked at: "2.1" gives 2, 1, 0 and
// "1.2.3.beta" gives 1, 2, 3. An empty part, as in "1." or "1..2", fails. The results are written
// only on success, so the caller's variables stay untouched otherwise.
bool RemoteConfig::GetVersion(std::string_view version, int& major, int& minor, int& patch) {
    int parts[3] = {0, 0, 0};
    size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        size_t dot = version.find('.', start);
        std::string_view part = version.substr(start, dot == std::string_view::npos ? dot : dot - start);
        if (!ParsePart(part, parts[i])) return false;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    major = parts[0];
    minor = parts[1];
    patch = parts[2];
    return true;
}

// Parts are compared as numbers, so "1.10.0" is newer than "1.9.9" and "1.0" equals "1.0.0". A
// result of -1 may also mean an invalid version, so only 0 and 1 prove that both were readable.
int RemoteConfig::CompareVersion(std::string_view a, std::string_view b) {
    int va[3], vb[3];
    if (!GetVersion(a, va[0], va[1], va[2]) || !GetVersion(b, vb[0], vb[1], vb[2])) return -1;
    for (int i = 0; i < 3; ++i) {
        if (va[i] > vb[i]) return 1;
        if (va[i] < vb[i]) return -1;
    }
    return 0;
}

engine::Routine RemoteConfig::initConfig(ConfigSource& adapter) {
    Log::Error("当前游戏版本号:" + PlatformConfig::Instance().VersionName);
    std::string options = adapter.getLaunchOptions();
    Log::Info("LaunchOptions string:" + options);
    Json parsed;
    std::string error;
    // Cleared first, so that bad options, or options without a query, do not leave the query of an
    // earlier start in place.
    query = nullptr;
    if (!engine::ParseRelaxedJson(options, parsed, error) || !parsed.is_object()) {
        Log::Error("RemoteConfig: the launch options are not a JSON object" +
                   (error.empty() ? std::string() : ": " + error));
    } else if (auto it = parsed.find("query"); it != parsed.end()) {
        if (it->is_object()) {
            query = *it;
            Log::Info("启动参数query:" + engine::DumpJson(query));
        } else {
            Log::Error("RemoteConfig: the launch query is " + std::string(KindOf(*it)) +
                       ", not an object; ignored");
        }
    }
    // Comes last because the mode selection reads the query stored above.
    co_await requestADConfig(adapter);
}

engine::Routine RemoteConfig::requestADConfig(ConfigSource& adapter) {
    HttpRequest request;
    // The override stands for the complete address; no project or package name is added to it.
    request.url = Override().empty() ? adapter.getConfigUrl() : Override();
    request.headers = {{"Content-Type", "text/plain"}};
    request.timeoutSeconds = timeoutSeconds;
    request.maxBodyBytes = kMaxDocumentBytes;
    auto call = HttpClient::Get(std::move(request));
    while (!call->done()) co_await engine::NextFrame();
    const engine::HttpResponse& r = call->response();
    // A failed download skips SelectAdMode: the mode is ADMode_Normal from whatever document is
    // held, or an empty object if it has none. Version and launch query play no part here.
    if (!r.ok) {
        Log::Error("conf Error:" + r.error);
        auto it = config.find("ADMode_Normal");
        adConf = it != config.end() && it->is_object() ? *it : Json::object();
        adModeKey_ = "ADMode_Normal";
        co_return;
    }
    // Parsed into a separate value, so a bad body leaves config as it was. Selection then still
    // runs on the document already held: with the built-in one, ordinary players get ADMode_Demo.
    // A good document replaces config whole, without merging, so a key it lacks falls to the
    // getter's default and not to the built-in value.
    Json doc;
    std::string error;
    if (!engine::ParseRelaxedJson(r.body, doc, error))
        Log::Error("conf Error:" + error);
    else if (!doc.is_object())
        Log::Error("conf Error:the document is " + std::string(KindOf(doc)) + ", not an object");
    else
        config = std::move(doc);
    SelectAdMode();
}

// The review version is tested before the test version, so it wins when both keys name this build.
// An empty version in the document compares as -1 and matches nothing. For other builds the mere
// presence of "mailiang" in the launch query picks the paid-acquisition key, whatever its value.
void RemoteConfig::SelectAdMode() {
    const std::string& version = PlatformConfig::Instance().VersionName;
    std::string key;
    if (CompareVersion(getConfig<std::string>("Check_version", ""), version) == 0)
        key = "ADMode_Check";
    else if (CompareVersion(getConfig<std::string>("Test_version", ""), version) == 0)
        key = "ADMode_Test";
    else
        key = getConfig<std::string>(
            query.is_object() && query.contains("mailiang") ? "ADModeMaiLiang" : "ADMode", "");
    // The key is recorded before it is checked, so adModeKey can name a mode that the document
    // lacks. adConf is emptied at the same time, so each early return below leaves no settings of
    // an earlier mode.
    adModeKey_ = key;
    adConf = Json::object();
    // Keys with "!!" hold explanations, not modes.
    if (key.empty() || key.starts_with("!!")) {
        Log::Error("RemoteConfig: no ad mode is named; no advertisements by strategy");
        return;
    }
    auto it = config.find(key);
    if (it == config.end() || !it->is_object()) {
        Log::Error("RemoteConfig: the ad mode \"" + key + "\" is " +
                   (it == config.end() ? std::string("missing") : std::string(KindOf(*it))) +
                   "; no advertisements by strategy");
        return;
    }
    adConf = *it;
    Log::Info("RemoteConfig: ad mode " + key);
}

// Runs in two requests: the first asks the counter for a number, the second is sent only if that
// number is a positive multiple of TrackPlayerCount. Each failure on the way is logged and ends
// the routine.
engine::Routine RemoteConfig::trackUCEvent(int type) {
    auto idIt = query.is_object() ? query.find("uctrackid") : query.end();
    // The kind is tested before the iterator is used, as only an object can hold the id.
    if (!query.is_object() || idIt == query.end()) {
        Log::Error("当前用户来源不是UC");
        co_return;
    }
    // Copied before the first wait, because the query may be replaced while the routine is
    // suspended. The id may be a text or a whole number, which is written out as digits; other
    // kinds leave it empty and end the report.
    std::string trackId;
    if (idIt->is_string())
        trackId = idIt->get<std::string>();
    else if (idIt->is_number_integer())
        trackId = engine::DumpJson(*idIt);
    if (trackId.empty()) {
        Log::Error("当前用户来源不是UC");
        co_return;
    }

    HttpRequest counter;
    counter.url = BuildSettings::PublisherHost().empty()
                      ? std::string()
                      : BuildSettings::PublisherHost() + "/api/launchEventUctrackCount";
    counter.timeoutSeconds = timeoutSeconds;
    counter.maxBodyBytes = 64 * 1024;
    auto call = HttpClient::Get(std::move(counter));
    while (!call->done()) co_await engine::NextFrame();
    if (!call->response().ok) {
        Log::Error("请求失败：" + call->response().error);
        co_return;
    }
    Log::Info("响应内容:" + call->response().body);
    Json body;
    std::string error;
    if (!engine::ParseRelaxedJson(call->response().body, body, error) || !body.is_object()) {
        Log::Error("trackUCEvent: the counter's answer is not a JSON object");
        co_return;
    }
    auto countIt = body.find("uctrack_count");
    // An answer without a count ends the report without a message, unlike a count that cannot be
    // read.
    if (countIt == body.end()) co_return;
    int64_t count = 0;
    if (!Convert(*countIt, count)) {
        Log::Error("trackUCEvent: \"uctrack_count\" is not a whole number");
        co_return;
    }
    int n = getAdConfig<int>("TrackPlayerCount", 4);
    // Keeps the remainder below from dividing by zero.
    if (n <= 0) {
        Log::Error("trackUCEvent: \"TrackPlayerCount\" must be above 0, not " + std::to_string(n));
        co_return;
    }
    // With n = 4 the counts 4, 8 and 12 go on, while 5, 6 and 7 stop here. Zero needs its own
    // test, since 0 % 4 is 0 too.
    if (count <= 0 || count % n != 0) co_return;

    // The id comes from the launch query, so it is escaped to keep characters such as "&" from
    // splitting the parameters. The event time is in milliseconds.
    HttpRequest callback;
    if (!BuildSettings::UcHost().empty())
        callback.url =
            BuildSettings::UcHost() + "/callback/appapi?" +
            engine::Format("uctrackid={0}&type={1}&event_time={2}", HttpClient::EscapeQueryValue(trackId),
                           type, engine::WallClock::NowMilliseconds());
    callback.timeoutSeconds = timeoutSeconds;
    callback.maxBodyBytes = 64 * 1024;
    Log::Info("trackUCEvent url:" + callback.url);
    auto sent = HttpClient::Get(std::move(callback));
    while (!sent->done()) co_await engine::NextFrame();
    if (sent->response().ok)
        Log::Info("响应内容:" + sent->response().body);
    else
        Log::Error("请求失败：" + sent->response().error);
}
