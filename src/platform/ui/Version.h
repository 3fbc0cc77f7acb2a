#pragma once
// Version: the version label of the start screen. It shows the build's version code and name; from the
// seventh tap on, every tap opens the log viewer.

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/ui/Button.h"

class Version : public engine::Component {
public:
    std::string TypeName() const override { return "Version"; }
    int32_t clickTimes = 0;

    // What a tap on the label does.
    void OnClick();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::ui::Button> button_;
};
