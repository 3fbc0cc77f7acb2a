/*
 * Delivers a message by finding the object through Scene::Find, gathering its components that are
 * MessageTargets and offering the message to each. A message nobody takes is logged and dropped.
 */
#include "engine/scene/SceneMessage.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

bool SendSceneMessage(std::string_view object, std::string_view method, std::string_view argument) {
    // An empty name skips the search and is reported like an unknown object.
    GameObject* target = object.empty() ? nullptr : Scene::Current().Find(object);
    if (!target) {
        Log::Warning("Message " + std::string(method) + " to \"" + std::string(object) +
                     "\" dropped: no such object");
        return false;
    }
    // Collected first: a method may add or remove components.
    std::vector<MessageTarget*> receivers;
    for (const auto& c : target->components())
        if (auto* r = dynamic_cast<MessageTarget*>(c.get()); r && !c->IsDestroying()) receivers.push_back(r);
    bool taken = false;
    // The call stands left of the ||, so later receivers still get the message after one has taken
    // it.
    for (MessageTarget* r : receivers) taken = r->OnSceneMessage(method, argument) || taken;
    if (!taken)
        Log::Warning("Message " + std::string(method) + " to \"" + std::string(object) +
                     "\" dropped: no component has that method");
    return taken;
}

}  // namespace engine
