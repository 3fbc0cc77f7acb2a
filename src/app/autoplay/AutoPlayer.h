#pragma once
// AutoPlayer: --autoplay. Plays the game the way a careful new player would, by what the screen shows
// (active UI objects, their texts, whether a button takes taps, where the tutorial finger points) and
// through the taps a finger makes. It never asks the game's model what to do.

#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

class AutoPlayer {
public:
    // A game that offers nothing to tap for this long (game seconds) is stuck, and so is one whose world
    // makes no progress (no part finishes) while the bot orders nothing.
    static constexpr double kStuckSeconds = 600.0;
    // How often the bot looks at the screen (game seconds).
    static constexpr double kLookEvery = 0.25;
    // How long the bot looks at a stand-in advertisement before it closes it (game seconds).
    static constexpr double kAdLookSeconds = 1.0;
    // How long the screen must be free of advertisements before the bot taps the game again.
    static constexpr double kAdSettleSeconds = 0.5;

    // `ownInputFrame`: headless runs have no event pump, so the finger starts the input frames itself.
    static void Install(bool ownInputFrame);
    static AutoPlayer* Current();
    // Unhooks and forgets the bot (the stages go with the runtime's).
    static void Uninstall();

    bool stuck() const { return stuck_; }
    int worldsDone() const { return worldsDone_; }
    // Game seconds from the start to each "next world" tap.
    const std::vector<double>& worldSeconds() const { return worldSeconds_; }
    double longestIdleSeconds() const { return longestIdle_; }
    // Game seconds of the last tap that did something (an order, the tutorial, the satellite, a world).
    double lastUsefulSeconds() const { return lastUseful_; }
    int taps() const { return taps_; }
    int orders() const { return orders_; }
    // Rewards taken through a video, by kind ("Manager", "ExtraWorker", "Resources", "FlyBag",
    // "CompleteBuild", "Schedule", "Offline"); an offline reward collected without one is not counted.
    const std::map<std::string, int>& boosts() const { return boosts_; }
    int boostsTaken() const;
    // Videos that played to the end (each one granted a reward).
    int videosWatched() const { return videosWatched_; }
    // Stand-in videos the bot sat through, and whether one is on screen now.
    int videosWaitedOut() const { return videosWaitedOut_; }
    bool watchingVideo() const { return videoOnScreen_; }
    // One line: worlds, their times, the longest wait, taps.
    std::string Summary() const;

private:
    explicit AutoPlayer(bool ownInputFrame) : ownInputFrame_(ownInputFrame) {}
    void FeedFinger();
    void Look();
    bool Tap(engine::GameObject* target, const char* why, bool useful);
    bool TapAt(engine::Vec2 at, engine::GameObject* expect, const char* why, bool useful);
    bool TapRewardBox();
    bool TryPlatform();
    bool TryWindows();
    bool TryBuildList(engine::GameObject* window);
    engine::GameObject* PickFacility(engine::GameObject* window, bool& more);
    bool ScrollOn(engine::GameObject* window);
    bool TryMainWindow();
    bool TryAdsWindow(engine::GameObject* window);
    bool TryOffer(engine::GameObject* main);
    bool TryCompleteBuild();
    bool DragWorldToward(engine::GameObject* target);
    void VideoDone();
    void LogScreen(const std::string& why) const;

    struct Step {
        enum Kind { Down, Move, Up, Settle } kind;
        engine::Vec2 at;
    };
    std::vector<Step> finger_;
    bool ownInputFrame_;
    double nextLook_ = 0;
    double lastUseful_ = 0;
    double longestIdle_ = 0;
    double queueFullUntil_[2] = {-1, -1};  // per list: its queue refused an order, try again later
    std::string progressText_;             // the main window's world progress, to see a build finish
    int listTurn_ = 0;                     // station and facility lists by turns
    double listRestUntil_[2] = {0, 0};     // a list that had nothing to order is left alone a while
    int scrolls_ = 0;                      // drags through the list open now
    bool scrollBack_ = true;               // towards its start first
    int orders_ = 0;
    bool stuck_ = false;
    int worldsDone_ = 0;
    std::vector<double> worldSeconds_;
    int taps_ = 0;
    // Videos: the reward whose video we asked for (empty while none), how often it came back unwatched.
    std::string watching_;
    int watchTries_ = 0;
    bool videoOnScreen_ = false;
    bool videosOffered_ = false;  // a timed offer showed: this game serves videos
    double offerRestUntil_ = 0;
    double progressSince_ = 0;      // when the world's progress last moved
    double completeRestUntil_ = 0;  // a Complete Now is asked for once per long wait
    int completeDrags_ = 0;
    std::map<std::string, int> boosts_;
    std::map<const engine::GameObject*, double> adSeen_;
    double platformSeen_ = -1e9;  // last time an advertisement or a platform dialog was on screen  //
                                  // stand-in ads on screen, since when
    int videosWatched_ = 0;
    int videosWaitedOut_ = 0;
};
