#pragma once
// ModelHooks: the call the construction model makes into a layer above it (the ad manager's analytics
// hook), filled in by that layer at boot; left empty it logs what it would have done. Everything else the
// model tells the layers above goes over the message bus.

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
    // MyAdManager.Event(name, properties): the analytics hook. This game records nothing.
    std::function<void(const std::string& eventName, const EventProperties& properties)> adEvent;

    static ModelHooks& Get();
    // Empties every hook (tests; also done when the game is torn down).
    static void Clear();

    // Calls the hook, or writes a debug line naming the event and its properties.
    static void Event(const std::string& eventName, const EventProperties& properties);
};

// Registers the model with Launch: RefDataMgr.InitBasic with the model's tables (start-up row 0),
// FactoryMgr.Init (row 4) and FactoryMgr.Update (its frame slot), OfflineMgr.Init at the start of play and
// OfflineMgr.OnPause with the application's pause, focus and quit. The app calls this at boot.
void RegisterModelLayer();
