#pragma once
// CrashCallBack: the entry points the device's crash reporting calls by name on the scene object that
// carries this behaviour; a crash flushes the save store first so that no progress is lost.

#include "engine/scene/Component.h"
#include "engine/scene/SceneMessage.h"

class CrashCallBack : public engine::Component, public engine::MessageTarget {
public:
    std::string TypeName() const override { return "CrashCallBack"; }

    void CarshInitCallBack();
    void CarshCallBack();
    void CarshHandle();
    void Init() {}

    // Calls an entry point by its name; false for an unknown name.
    bool CallByName(const std::string& method);
    // Messages by name from the device's side.
    bool OnSceneMessage(std::string_view method, std::string_view) override {
        return CallByName(std::string(method));
    }

protected:
    void Awake() override;
};
