#pragma once
// SceneMessage: a message sent by name to a scene object, as the device's side (crash reporting, say)
// sends them: the object by name or "/"-path, a method by name, one text argument. Components that take
// such messages implement MessageTarget.

#include <string_view>

namespace engine {

class MessageTarget {
public:
    virtual ~MessageTarget() = default;
    // True when the component has a method of that name (and ran it).
    virtual bool OnSceneMessage(std::string_view method, std::string_view argument) = 0;
};

// Main thread. Runs the method on every live component of the object that has it; false, logged, when
// there is no such object or none of its components has the method (the message is dropped).
bool SendSceneMessage(std::string_view object, std::string_view method, std::string_view argument = {});

}  // namespace engine
