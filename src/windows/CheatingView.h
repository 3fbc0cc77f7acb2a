#pragma once
// CheatingView: one entry of the developer panel: a button with its label.

#include <functional>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class CheatingView {
public:
    explicit CheatingView(engine::GameObject* go);
    ~CheatingView();
    CheatingView(const CheatingView&) = delete;
    CheatingView& operator=(const CheatingView&) = delete;

    engine::Ref<engine::GameObject> gameObject;
    engine::Ref<engine::Transform> transform;
    engine::Ref<engine::ui::Text> txt;    // child "Text"
    engine::Ref<engine::ui::Button> btn;  // on the entry itself

    // The label (a fixed developer text, not translated) and what a click does.
    void SetData(const std::string& strDesc, std::function<void()> acCallBack);
};
