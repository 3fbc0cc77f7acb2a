/*
 * Wires the button on its own object to WindowMgr, using the window name read by Load. Awake needs
 * that name in place, or it logs an error and attaches nothing.
 */
#include "windows/OpenWindowProxy.h"

#include "engine/core/Log.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "framework/window/WindowMgr.h"

void OpenWindowProxy::Load(engine::FieldReader& f) { window = f.String("window"); }

void OpenWindowProxy::Awake() {
    auto* button = gameObject().GetComponent<engine::ui::Button>();
    if (!button || window.empty()) {
        engine::Log::Error("OpenWindowProxy on " + gameObject().name() + " needs a Button and a window name");
        return;
    }
    // The name is copied into the listener, so later changes to window don't reach it.
    button->onClick.AddListener([name = window] { WindowMgr::Instance().OpenWindow(name); }, {this, 1});
}

void OpenWindowProxy::OnDestroy() {
    if (auto* button = gameObject().GetComponent<engine::ui::Button>())
        button->onClick.RemoveListener({this, 0});
}
