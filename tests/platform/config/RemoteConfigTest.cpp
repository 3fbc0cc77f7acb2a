/*
 * Tests RemoteConfig from download to ad mode choice and attribution report, against an HTTP
 * server inside the test process. SetUp registers the server's answers and points the service
 * hosts at it. Download then stores a document, and Run steps frames until the configuration
 * routine ends. After that a test reads the RemoteConfig instance, the process log and what the
 * server recorded. Tests that loop over cases call TestProcess::Reset first and fetch the instance
 * again afterwards, so each case starts before its own configuration step.
 */
#include <gtest/gtest.h>

#include <map>
#include <mutex>

#include "engine/assets/AssetStore.h"
#include "engine/core/WallClock.h"
#include "engine/net/HttpClient.h"
#include "engine/net/LocalHttpServer.h"
#include "engine/routine/RoutineScheduler.h"
#include "platform/config/BuildSettings.h"
#include "platform/config/ConfigSource.h"
#include "platform/config/PlatformConfig.h"
#include "platform/config/RemoteConfig.h"
#include "support/TestProcess.h"

using engine::Json;

namespace {

// An adapter that was launched with the given options.
class LaunchedWith : public ConfigSource {
public:
    explicit LaunchedWith(std::string options) : options_(std::move(options)) {}
    std::string getLaunchOptions() override { return options_; }

private:
    std::string options_;
};

// The handlers registered here run on the HTTP server's own threads while the test steps frames,
// so those that touch the fixture's fields take the mutex first.
class RemoteConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::AssetStore::SetRoot(SW_ASSETS_DIR);
        auto& s = server.server();
        // The group also matches slashes, so a request for /conf/a/b.json looks up "a/b.json" in
        // docs. A name without an entry gives 404.
        s.Get(R"(/conf/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            seenContentType = req.get_header_value("Content-Type");
            auto it = docs.find(req.matches[1]);
            if (it == docs.end()) {
                res.status = 404;
                return;
            }
            res.set_content(it->second, "text/plain");
        });
        s.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            // The stall comes before any body is written, so a client with a short timeout gives
            // up without having seen a document.
            server.StallFor(5);
            res.set_content("{}", "text/plain");
        });
        // Sends the client from http to a file address; the failed download test expects this to
        // end as an error that names "file", not as a read of the local file.
        s.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/passwd");
        });
        s.Get("/api/launchEventUctrackCount", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(mutex);
            ++counterHits;
            // The body is read at the time of the request, so a test can change counterBody
            // between two runs without registering the handler again.
            res.set_content(counterBody, "application/json");
        });
        s.Get("/callback/appapi", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            // httplib has already split and decoded the query here, so tests compare plain values
            // and notice an id that was sent without escaping.
            callbacks.push_back(req.params);
            res.set_content("ok", "text/plain");
        });
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a
        // server that did not start. The addresses below are taken only after the start.
        ASSERT_GT(server.Start(), 0);
        BuildSettings::SetPublisherHost(server.Url());
        BuildSettings::SetUcHost(server.Url());
    }
    void TearDown() override {
        // The client is shut down before the server it talks to. The hosts and the address
        // override are static settings that outlive the fixture, so they are cleared here;
        // otherwise the next test would inherit the address of a stopped server.
        engine::HttpClient::Shutdown();
        server.Stop();
        BuildSettings::Restore();
        RemoteConfig::SetConfigUrlOverride("");
    }

    // Runs the routine through frames until it ends; false when it did not within a few seconds.
    bool Run(engine::Routine routine) {
        engine::RoutineScheduler::Start(routine, this);
        // The limit is real time from the steady clock, so a replaced WallClock source does not
        // affect it.
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        frames = 0;
        while (!routine.IsDone() && std::chrono::steady_clock::now() < end) {
            process.Step();
            ++frames;
            // The pause leaves time to the network threads and bounds the frame count: a wait of
            // 0.3 seconds has room for at most about 1500 frames of 200 microseconds.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return routine.IsDone();
    }
    // Serves `doc` as this build's document and runs the start-up's configuration step.
    RemoteConfig& Download(const std::string& doc, const std::string& launch = "{'key':'value'}") {
        {
            // The lock must end with this block. The handler for /conf/ takes the same mutex, so
            // holding it during Run would block the answer until the client or Run gave up.
            std::lock_guard lock(mutex);
            docs["doc.json"] = doc;
        }
        RemoteConfig::SetConfigUrlOverride(server.Url("/conf/doc.json"));
        LaunchedWith source(launch);
        // An EXPECT, because gtest's ASSERT macros return without a value and this method returns
        // a reference. A test therefore goes on after a timeout here, with the failure recorded.
        EXPECT_TRUE(Run(RemoteConfig::Instance().initConfig(source)));
        return RemoteConfig::Instance();
    }

    TestProcess process;
    LocalHttpServer server;
    std::mutex mutex;
    std::map<std::string, std::string> docs;
    std::string seenContentType;
    // An object without a count, which is what the counter answers unless a test sets another
    // body.
    std::string counterBody = "{}";
    int counterHits = 0;
    int frames = 0;  // stepped by the last Run
    std::vector<httplib::Params> callbacks;
};

// No configuration step runs here: the built-in document is readable from the start, while adConf
// stays empty because no mode has been chosen yet.
TEST_F(RemoteConfigTest, BuiltInDocumentIsTheTemplate) {
    RemoteConfig& rc = RemoteConfig::Instance();
    EXPECT_TRUE(rc.adConf.empty());
    EXPECT_EQ(rc.getConfig<int>("TrackVideoCount", 0), 3);
    EXPECT_EQ(rc.getConfig<int>("TrackPlayerCount", 0), 4);
    EXPECT_EQ(rc.getConfig<std::string>("ADMode", ""), "ADMode_Demo");
    EXPECT_EQ(rc.getConfig<std::string>("ADModeMaiLiang", ""), "ADMode_Demo");
    EXPECT_EQ(rc.getConfig<std::string>("Max_version", ""), "99.99.99");
    // This empty mode is what a failed download falls back to, so such a run has no advertisements
    // configured.
    EXPECT_EQ(rc.config["ADMode_Normal"], Json::object());
    const Json& demo = rc.config["ADMode_Demo"];
    EXPECT_EQ(demo["home"], "customAd,rewardedAd,启动进入游戏广告");
    EXPECT_EQ(demo["interstitial"], "customAd,原项目自带原生广告");
    EXPECT_EQ(demo["func_open"], "customAd,界面开启广告");
    EXPECT_EQ(demo["func_close"], "customAd,界面关闭广告");
    EXPECT_EQ(demo["Interval"],
              Json::parse(R"([[30, "customAd,30秒定时广告"], [60, "customAd,60秒定时广告"]])"));
    EXPECT_EQ(demo["Click"], Json::parse(R"([[5, "customAd,点击5次广告"], [6, "customAd,点击6次广告"]])"));
}

// The accepted format is looser than JSON: it allows comments after '#', texts in single quotes,
// and keys starting with "!!" that only explain their neighbours.
TEST_F(RemoteConfigTest, DownloadedDocumentWithCommentsSingleQuotesAndExplanations) {
    RemoteConfig& rc = Download(R"(# this build's advertisements
{
  '!!ADMode': 'explains the next key',   # a comment after a value
  "ADMode": 'ADMode_Live',
  'TrackVideoCount': 2,
  'ADMode_Live': {
    'func_open': 'customAd,界面#开启',
    'CustomAdInterval': '5',
    'OpenBanner': true,
    'Interval': [[45, 'customAd']]
  }
})");
    EXPECT_EQ(seenContentType, "text/plain");
    EXPECT_TRUE(process.HasLog("当前游戏版本号:1.0.1"));
    EXPECT_EQ(rc.adModeKey(), "ADMode_Live");
    // A '#' inside a text is part of the text, not a comment.
    EXPECT_EQ(rc.getAdConfig<std::string>("func_open", ""), "customAd,界面#开启");
    // The document holds the text '5', and asking for an int converts it. A text that is no
    // number, such as 'three', gives the default instead.
    EXPECT_EQ(rc.getAdConfig<int>("CustomAdInterval", 1), 5);
    EXPECT_TRUE(rc.getAdConfig<bool>("OpenBanner", false));
    EXPECT_EQ(rc.getAdConfig<Json>("Interval", Json::array()), Json::parse("[[45, \"customAd\"]]"));
    EXPECT_EQ(rc.getConfig<int>("TrackVideoCount", 3), 2);
    // Explanations are never read, even when asked for.
    EXPECT_EQ(rc.getConfig<std::string>("!!ADMode", "none"), "none");
    EXPECT_FALSE(process.HasLog("conf Error:"));
}

// With the base address ending in /conf/, the source appends "Starwright/", the package name and
// ".json". No override is set, so the download must use that address.
TEST_F(RemoteConfigTest, TheUsualAddressIsBaseNameAndPackage) {
    docs["Starwright/com.lumenharbor.starwright.vivo.json"] = "{'ADMode': 'M', 'M': {'home': 'box'}}";
    BuildSettings::SetConfigBaseUrl(server.Url("/conf/"));
    ConfigSource source;
    EXPECT_EQ(source.getConfigUrl(), server.Url("/conf/Starwright/com.lumenharbor.starwright.vivo.json"));
    ASSERT_TRUE(Run(RemoteConfig::Instance().initConfig(source)));
    EXPECT_EQ(RemoteConfig::Instance().getAdConfig<std::string>("home", ""), "box");
}

// A document that never arrives selects ADMode_Normal, although the built-in document itself names
// ADMode_Demo. One that arrives but cannot be read is treated differently and keeps the demo mode.
TEST_F(RemoteConfigTest, AFailedDownloadUsesTheNormalModeOfTheBuiltInDocument) {
    struct Case {
        const char* name;
        std::string url;
        const char* reason;
    } cases[] = {
        {"no address in this build", "", "no address"},
        {"not found", server.Url("/conf/none.json"), "HTTP 404"},
        {"connection refused", "http://127.0.0.1:1/conf/doc.json", ""},
        {"stalled server", server.Url("/stall"), "within"},
        {"huge document", server.Url("/conf/huge.json"), "longer than"},
        {"redirect to a file", server.Url("/to-file"), "file"},
        {"not a web address", "file:///etc/passwd", "not an http(s) address"},
    };
    // The text alone is as long as the limit, and the 7 characters before it and 2 after it put
    // the document 9 bytes over.
    docs["huge.json"] = "{'a': '" + std::string(RemoteConfig::kMaxDocumentBytes, 'x') + "'}";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestProcess::Reset();
        // The logs are emptied for each case because the check below wants exactly one error line,
        // not one more than the case before.
        process.ClearLogs();
        RemoteConfig& rc = RemoteConfig::Instance();
        // Set again in each case, after the reset, so that the stalled server costs 0.3 seconds
        // and ends well inside the five seconds Run allows.
        rc.timeoutSeconds = 0.3;
        // Gives no address of its own, so the override set below is the only address a case can
        // use.
        struct EmptyBase : ConfigSource {
            std::string getConfigUrl() override { return {}; }
        } noAddress;
        RemoteConfig::SetConfigUrlOverride(c.url);
        ASSERT_TRUE(Run(rc.initConfig(noAddress)));
        EXPECT_EQ(rc.adModeKey(), "ADMode_Normal");
        EXPECT_EQ(rc.adConf, Json::object());
        // Only the chosen mode changes; the document's own ADMode entry is left as it was.
        EXPECT_EQ(rc.getConfig<std::string>("ADMode", ""), "ADMode_Demo");
        ASSERT_EQ(process.CountLog("conf Error:"), 1);
        EXPECT_TRUE(process.HasLog(c.reason));
        // The frames go on while the server keeps the answer back.
        if (c.url == server.Url("/stall")) {
            EXPECT_GT(frames, 20);
        }
    }
}

// Covers broken syntax, an empty body, valid values that are no object, and text after the closing
// brace. In each case the built-in document stays in force with its own mode, and one error is
// logged.
TEST_F(RemoteConfigTest, ADocumentThatDoesNotReadKeepsTheBuiltInOneAndItsDemoMode) {
    // 100,000 nested arrays: a parser that recurses for each level without a limit could run out
    // of stack here, so this must end as an ordinary error.
    std::string deep = std::string(100000, '[') + std::string(100000, ']');
    for (const std::string& bad :
         {std::string("{ not json"), std::string(""), std::string("[1, 2, 3]"), std::string("'just a text'"),
          std::string("{'a': 1} trailing"), std::string("{'a': @}"), deep}) {
        // Shortened because the nested document would put 200,000 characters into every failure
        // message. An empty document is fine too, as substr allows a start equal to the size.
        SCOPED_TRACE(bad.substr(0, 20));
        TestProcess::Reset();
        process.ClearLogs();
        RemoteConfig& rc = Download(bad);
        EXPECT_EQ(process.CountLog("conf Error:"), 1);
        EXPECT_EQ(rc.adModeKey(), "ADMode_Demo");
        EXPECT_EQ(rc.getAdConfig<std::string>("func_open", ""), "customAd,界面开启广告");
    }
}

// A value of the wrong type costs only that value. The version and mode complaints are logged by
// the configuration step itself, while the one about TrackVideoCount is checked after getConfig
// has asked for it.
TEST_F(RemoteConfigTest, WrongTypesAreLoggedAndGiveDefaults) {
    RemoteConfig& rc = Download(R"({
        'Check_version': 101, 'Test_version': ['1.0.1'], 'ADMode': {'x': 1}, 'TrackVideoCount': 'three',
        'ADMode_Demo': 'not a mode'})");
    EXPECT_EQ(rc.adConf, Json::object());
    EXPECT_TRUE(process.HasLog("\"Check_version\" holds a whole number"));
    EXPECT_TRUE(process.HasLog("\"Test_version\" holds an array"));
    EXPECT_TRUE(process.HasLog("\"ADMode\" holds an object"));
    EXPECT_TRUE(process.HasLog("no ad mode is named"));
    EXPECT_EQ(rc.getConfig<int>("TrackVideoCount", 3), 3);
    EXPECT_TRUE(process.HasLog("\"TrackVideoCount\" holds a text"));

    TestProcess::Reset();
    // Here the mode is named correctly but its entry is an array, so adConf becomes an empty
    // object and each getAdConfig call returns its default.
    RemoteConfig& again = Download("{'ADMode': 'ADMode_X', 'ADMode_X': [[30, 'customAd']]}");
    EXPECT_EQ(again.adConf, Json::object());
    EXPECT_TRUE(process.HasLog("the ad mode \"ADMode_X\" is an array"));
    EXPECT_EQ(again.getAdConfig<int>("CustomAdInterval", 1), 1);
}

// A match with Check_version wins over both the test version and a paid launch. A launch query
// object with a "mailiang" key selects the mode named by ADModeMaiLiang, and when nothing matches
// ADMode decides. "1.0" matches "1.0.0", since missing parts count as 0.
TEST_F(RemoteConfigTest, AdModeSelection) {
    struct Case {
        const char* check;
        const char* test;
        const char* version;
        const char* launch;
        const char* mode;
    } cases[] = {
        {"1.0.1", "1.0.1", "1.0.1", "{}", "ADMode_Check"},  // review beats test
        {"1.0", "", "1.0.0", "{}", "ADMode_Check"},
        {"", "1.0.1", "1.0.1", "{}", "ADMode_Test"},
        {"1.0.2", "1.0.0", "1.0.1", "{}", "ADMode_Live"},
        {"", "", "1.0.1", "{}", "ADMode_Live"},  // an empty review version never matches
        {"1.0.1a", "1.0.x", "1.0.1", "{}", "ADMode_Live"},
        {"", "", "1.0.1", "{'query': {'mailiang': 1}}", "ADMode_Paid"},
        {"1.0.1", "", "1.0.1", "{'query': {'mailiang': 1}}", "ADMode_Check"},
        {"", "", "1.0.1", "{'query': 'mailiang'}", "ADMode_Live"},  // a query that is no object
        {"", "", "1.0.1", "{'query': ['mailiang']}", "ADMode_Live"},
        {"", "", "1.0.1", "launched from a shortcut", "ADMode_Live"},
        {"1.0.1", "", "1.0.1 beta", "{}", "ADMode_Live"},  // an invalid own version matches nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.check) + " / " + c.test + " / " + c.version + " / " + c.launch);
        TestProcess::Reset();
        // Must lie between the reset and Download, because the mode is chosen during the
        // configuration step from the version set at that time.
        PlatformConfig::Instance().VersionName = c.version;
        std::string doc = std::string("{'Check_version': '") + c.check + "', 'Test_version': '" + c.test +
                          "', 'ADMode': 'ADMode_Live', 'ADModeMaiLiang': 'ADMode_Paid', "
                          "'ADMode_Check': {'m': 'check'}, 'ADMode_Test': {'m': 'test'}, "
                          "'ADMode_Live': {'m': 'live'}, 'ADMode_Paid': {'m': 'paid'}}";
        RemoteConfig& rc = Download(doc, c.launch);
        EXPECT_EQ(rc.adModeKey(), c.mode);
        // Each mode in the document has an entry, so an empty adConf would mean that the key was
        // chosen but its settings were not taken over.
        EXPECT_FALSE(rc.adConf.empty());
    }
}

// Parts compare as numbers, so 1.2 is below 1.10, and anything after the third part is ignored,
// even letters. If either side cannot be read the result is -1, also for two equal invalid texts.
// So -1 does not prove that the first version is older; only 0 is a reliable match. 99999999999 is
// invalid because it does not fit a 32-bit int.
TEST(RemoteConfigVersion, CompareAndRead) {
    struct Case {
        const char* a;
        const char* b;
        int result;
    } cases[] = {
        {"1.0", "1.0.0", 0},
        {"1", "1.0.0", 0},
        {"1.0.1", "1.0.0", 1},
        {"1.2", "1.10", -1},
        {"2.0.0", "1.99.99", 1},
        {"1.0.1.9", "1.0.1", 0},
        {"1.0.1.x", "1.0.1", 0},
        {"1.a", "1", -1},
        {"1.0.x", "1.0.0", -1},
        {"1.0.1", "1.0.1-rc", -1},
        {"", "", -1},
        {"1..2", "1.0.2", -1},
        {" 1.0", "1.0", -1},
        {"1.0.", "1.0.0", -1},
        {"+1.0", "1.0", -1},
        {"99999999999", "1", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(RemoteConfig::CompareVersion(c.a, c.b), c.result);
    }
    // Starting at -1 shows that the missing third part of "3.14" is really written as 0.
    int major = -1, minor = -1, patch = -1;
    ASSERT_TRUE(RemoteConfig::GetVersion("3.14", major, minor, patch));
    EXPECT_EQ(major, 3);
    EXPECT_EQ(minor, 14);
    EXPECT_EQ(patch, 0);
    EXPECT_FALSE(RemoteConfig::GetVersion("v3", major, minor, patch));
    EXPECT_EQ(major, 3);  // untouched on failure
}

// The server's count decides: 4, 8 and 12 are multiples of 4 and lead to one callback, while 5
// ends after the counter was asked.
TEST_F(RemoteConfigTest, AttributionCallsBackForEveryFourthPlayer) {
    engine::WallClock::SetSource([] { return 1767225600.25; });
    for (int count : {4, 5, 8, 12}) {
        SCOPED_TRACE(count);
        TestProcess::Reset();
        // The clock source is set again after the reset. The callback carries the time in whole
        // milliseconds, so 1767225600.25 seconds must arrive as 1767225600250.
        engine::WallClock::SetSource([] { return 1767225600.25; });
        callbacks.clear();
        counterBody = "{\"uctrack_count\": " + std::to_string(count) + "}";
        // The id contains '&' and '='. Sent without escaping it would split into an extra
        // parameter "x", and the count of three parameters below would fail.
        RemoteConfig& rc = Download("{}", "{'query': {'uctrackid': 'uc-7&x=1'}}");
        ASSERT_TRUE(Run(rc.trackUCEvent(67)));
        if (count % 4 != 0) {
            EXPECT_TRUE(callbacks.empty());
            continue;
        }
        ASSERT_EQ(callbacks.size(), 1u);
        const httplib::Params& p = callbacks[0];
        EXPECT_EQ(p.size(), 3u);
        EXPECT_EQ(p.find("uctrackid")->second, "uc-7&x=1");
        EXPECT_EQ(p.find("type")->second, "67");
        EXPECT_EQ(p.find("event_time")->second, "1767225600250");
        EXPECT_TRUE(process.HasLog("trackUCEvent url:"));
    }
}

TEST_F(RemoteConfigTest, AttributionStopsQuietlyOnWhatItCannotUse) {
    struct Case {
        const char* launch;
        const char* counter;
        const char* mode;
        // Tells how far the report got: 0 means the launch options gave no usable id and the
        // counter was never asked, 1 means that the counter's answer or the settings ended it.
        int counterHits;
        const char* log;
    } cases[] = {
        {"{}", "{\"uctrack_count\": 4}", "{}", 0, "当前用户来源不是UC"},
        {"{'query': {'mailiang': 1}}", "{\"uctrack_count\": 4}", "{}", 0, "当前用户来源不是UC"},
        {"{'query': {'uctrackid': {'a': 1}}}", "{\"uctrack_count\": 4}", "{}", 0, "当前用户来源不是UC"},
        {"{'query': {'uctrackid': 'u'}}", "{\"other\": 4}", "{}", 1, "响应内容:"},
        {"{'query': {'uctrackid': 'u'}}", "not json", "{}", 1, "not a JSON object"},
        {"{'query': {'uctrackid': 'u'}}", "{\"uctrack_count\": 'x'}", "{}", 1, "not a whole number"},
        {"{'query': {'uctrackid': 'u'}}", "{\"uctrack_count\": 4}", "{'TrackPlayerCount': 0}", 1,
         "must be above 0"},
        {"{'query': {'uctrackid': 'u'}}", "{\"uctrack_count\": 0}", "{}", 1, "响应内容:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.launch) + " " + c.counter);
        TestProcess::Reset();
        process.ClearLogs();
        callbacks.clear();
        counterHits = 0;
        counterBody = c.counter;
        // The settings go in as ad mode M, so the TrackPlayerCount of 0 comes from the mode. It
        // has to be refused before the count is divided by it.
        RemoteConfig& rc = Download(std::string("{'ADMode': 'M', 'M': ") + c.mode + "}", c.launch);
        ASSERT_TRUE(Run(rc.trackUCEvent(67)));
        EXPECT_EQ(counterHits, c.counterHits);
        // This also covers a count of 0, which is a multiple of every interval but must not lead
        // to a callback.
        EXPECT_TRUE(callbacks.empty());
        EXPECT_TRUE(process.HasLog(c.log));
    }
}

TEST_F(RemoteConfigTest, AttributionWithoutServiceAddressesOnlyLogs) {
    // Takes back the hosts that SetUp set. The document still loads, because Download uses the
    // address override and not these hosts.
    BuildSettings::Restore();
    RemoteConfig& rc = Download("{}", "{'query': {'uctrackid': 'u'}}");
    ASSERT_TRUE(Run(rc.trackUCEvent(67)));
    EXPECT_TRUE(process.HasLog("请求失败：no address is set"));
    EXPECT_EQ(counterHits, 0);
}

}  // namespace
