#pragma once
// OpenWindowProxy: an authored control that opens a window by name when its button is clicked (the
// settings window's language button).

#include <string>

#include "engine/scene/Component.h"

class OpenWindowProxy : public engine::Component {
public:
    std::string TypeName() const override { return "OpenWindowProxy"; }

    std::string window;

    void Load(engine::FieldReader& fields) override;

protected:
    void Awake() override;
    void OnDestroy() override;
};
