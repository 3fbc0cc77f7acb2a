/*
 * Boots the game to the end of start-up and then replaces its adapter, so requests made during the
 * start are not in the list. A test lets the manager run a strategy, compares Kinds, and calls
 * Answer with a request's index to send the strategy on. Entries stay in the list after their
 * answer, so indexes do not shift.
 */
#pragma once
// The game booted headless with an adapter that records each request and answers only when told, so a
// test sees what a strategy asks for and in which order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "platform/PlatformManager.h"
#include "platform/ads/AdapterBase.h"
#include "platform/config/RemoteConfig.h"
#include "support/TestGame.h"

class RecordingAdapter : public AdapterBase {
public:
    struct Request {
        std::string kind;
        AdCallback cb;
    };
    std::vector<Request> requests;

    void showVideo(AdCallback cb) override { requests.push_back({"video", std::move(cb)}); }
    void showInterstitialAd(AdCallback cb) override { requests.push_back({"interstitial", std::move(cb)}); }
    void showCustomAd(engine::Vec3, engine::Vec2, AdCallback cb) override {
        requests.push_back({"custom", std::move(cb)});
    }
    std::vector<std::string> Kinds() const {
        std::vector<std::string> out;
        for (const Request& r : requests) out.push_back(r.kind);
        return out;
    }
    void Answer(size_t i, int code, const std::string& message = "") {
        // Moved out before the call, because an answer may lead straight to a new request, and
        // growing the list would move the entry whose callback is still running.
        AdCallback cb = std::move(requests.at(i).cb);
        ASSERT_TRUE(cb) << "request " << i << " was answered already";
        cb(code, message);
    }
};

class PlacementTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.Boot());
        ASSERT_TRUE(game.StepUntilReady());
        manager = PlatformManager::Instance();
        auto a = std::make_unique<RecordingAdapter>();
        adapter = a.get();
        manager->adapter = std::move(a);
    }
    // Sets the mode's settings directly, without a download. Interval and click tables already
    // read into the manager do not change with it.
    void UseAdConfig(const std::string& json) { RemoteConfig::Instance().adConf = engine::Json::parse(json); }

    TestGame game;
    PlatformManager* manager = nullptr;
    RecordingAdapter* adapter = nullptr;
};
