/*
 * Sends analytics events to a callback filled in by a higher layer, and registers the model's
 * steps with LaunchSteps. Event looks up the one shared ModelHooks object through Get: with
 * adEvent set, the event goes there and nothing is logged; otherwise it becomes a debug line.
 * RegisterModelLayer hands over lambdas, so the managers are reached from those steps.
 */
#include "model/ModelHooks.h"

#include <type_traits>

#include "engine/core/FrameTime.h"
#include "engine/core/Log.h"
#include "framework/base/ISingleton.h"
#include "framework/core/LaunchSteps.h"
#include "framework/refdata/RefDataMgr.h"
#include "model/factory/FactoryMgr.h"
#include "model/offline/OfflineMgr.h"
#include "model/refdata/ModelRefData.h"

ModelHooks& ModelHooks::Get() {
    // The object and its reset hook are made together on the first call, so the hook is added
    // once. The object is not deleted, and Clear assigns over it, so a reference from Get stays
    // usable after a reset.
    static ModelHooks* hooks = [] {
        auto* h = new ModelHooks();
        SingletonRegistry::AddResetHook([] { Clear(); });
        return h;
    }();
    return *hooks;
}

void ModelHooks::Clear() { Get() = ModelHooks(); }

void ModelHooks::Event(const std::string& eventName, const EventProperties& properties) {
    ModelHooks& hooks = Get();
    if (hooks.adEvent) {
        hooks.adEvent(eventName, properties);
        return;
    }
    // An event "build" with level = 3 and ok = true gives "Event build level=3 ok=true".
    std::string line = "Event " + eventName;
    for (const auto& [name, value] : properties) {
        line += " " + name + "=";
        std::visit(
            [&line](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // The type is chosen at compile time because std::to_string has no overload for
                // strings. Without its own branch a bool would print as 1 or 0; a float of 1.5
                // prints as 1.500000.
                if constexpr (std::is_same_v<T, std::string>) {
                    line += v;
                } else if constexpr (std::is_same_v<T, bool>) {
                    line += v ? "true" : "false";
                } else {
                    line += std::to_string(v);
                }
            },
            value);
    }
    engine::Log::Debug(line);
}

void RegisterModelLayer() {
    LaunchSteps::AddStartup(StartupRow::RefData, 0, "RefDataMgr.InitBasic", [] {
        RegisterModelTables();
        RefDataMgr::Instance().InitBasic();
        // Reference faults are only logged; Fail is called just for a non-empty UnplayableTables
        // result.
        for (const std::string& fault : CheckTableReferences()) engine::Log::Error(fault);
        const std::string unplayable = UnplayableTables();
        if (!unplayable.empty())
            LaunchSteps::Fail("The game's data is damaged (" + unplayable + "); reinstall the game");
    });
    LaunchSteps::AddStartup(StartupRow::Factory, 0, "FactoryMgr.Init", [] { FactoryMgr::Instance().Init(); });
    LaunchSteps::AddUpdate(FrameSlot::FactoryMgr, "FactoryMgr.Update",
                           [] { FactoryMgr::Instance().Update(engine::FrameTime::Delta()); });
    LaunchSteps::AddOnStartBattle(1, "OfflineMgr.Init", [] { OfflineMgr::Instance().Init(); });
    LaunchSteps::AddOnPause(0, "OfflineMgr.OnPause",
                            [](bool paused) { OfflineMgr::Instance().OnPause(paused); });
}
