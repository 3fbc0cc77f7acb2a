#pragma once
// ModelHooks: the calls the construction model makes into layers above it (the ads window, the ad
// manager's analytics hook), filled in by those layers at boot. An empty hook logs what it would
// have done. WireModelHooks() connects the model's managers to the start-up and frame hooks.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// One property value of an analytics event; enumerations travel by member name.
using EventValue = std::variant<bool, int32_t, int64_t, float, std::string>;
// Named properties of an analytics event, in the order given.
using EventProperties = std::vector<std::pair<std::string, EventValue>>;

struct ModelHooks {
    // AdsWindow.OpenOfflineWindow(seconds): offers the reward for time spent away.
    std::function<void(int64_t seconds)> openOfflineWindow;
    // MyAdManager.Event(name, properties): the analytics hook. This game records nothing.
    std::function<void(const std::string& eventName, const EventProperties& properties)> adEvent;

    static ModelHooks& Get();
    // Empties every hook (tests; also done when the game is torn down).
    static void Clear();

    // Calls the hook, or logs the offer.
    static void OpenOfflineWindow(int64_t seconds);
    // Calls the hook, or writes a debug line naming the event and its properties.
    static void Event(const std::string& eventName, const EventProperties& properties);
};

// Start-up row 0 (RefDataMgr.InitBasic with the model's tables), row 4 (FactoryMgr.Init), the frame
// loop's FactoryMgr.Update, and OfflineMgr.Init / OnPause. The app calls this from its wiring.
void WireModelHooks();
