#pragma once
// GlobalExceptionHandler: repeats every error line of the log as "An exception occurred" with its stack
// trace, so that device logs show failures in one recognisable form. One live handler; it survives scene
// loads.

#include "engine/scene/Component.h"

class GlobalExceptionHandler : public engine::Component {
public:
    std::string TypeName() const override { return "GlobalExceptionHandler"; }

    static GlobalExceptionHandler* instance() { return instance_.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<GlobalExceptionHandler> instance_;
    int sink_ = 0;
};
