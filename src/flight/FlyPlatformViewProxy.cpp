/*
 * Looks up the platform's named child transforms once, at construction, and keeps references to
 * them.
 */
#include "flight/FlyPlatformViewProxy.h"

#include <string>

#include "engine/core/Log.h"

FlyPlatformViewProxy::FlyPlatformViewProxy(engine::GameObject* go) {
    if (!go) {
        engine::Log::Error("FlyPlatformViewProxy: no platform figure");
        return;
    }
    gameObject = go;
    transform = &go->transform();
    // Logs a missing child and returns null, so one absent part leaves only its own reference
    // empty and the other lookups still run.
    auto child = [go](const char* path) {
        engine::Transform* t = go->transform().Find(path);
        if (!t)
            engine::Log::Error("FlyPlatformViewProxy: \"" + go->name() + "\" has no child " +
                               std::string(path));
        return t;
    };
    transPeoplePos = child("Astronaut_1");
    transMatPos = child("Mat/Alloy");
    transTrail = child("Trail");
}
