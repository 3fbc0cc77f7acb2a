#pragma once
// SetLogText: on a line of the log viewer; tapping the line copies its text into `targetText`, the
// viewer's detail box, where a long line can be read whole.

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine::ui {
class Text;
}

class SetLogText : public engine::Component {
public:
    engine::Ref<engine::ui::Text> targetText;

    std::string TypeName() const override { return "SetLogText"; }
    void SetTargetText();
};
