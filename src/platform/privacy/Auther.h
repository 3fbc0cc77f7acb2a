#pragma once
// Auther: the credits line of the about panels: the operator's name on "auther" and the project id on
// "auther_number" (either may be absent), from the build's identity.

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine::ui {
class Text;
}

class Auther : public engine::Component {
public:
    engine::Ref<engine::ui::Text> auther;
    engine::Ref<engine::ui::Text> auther_number;

    std::string TypeName() const override { return "Auther"; }
    void Awake() override;
};
