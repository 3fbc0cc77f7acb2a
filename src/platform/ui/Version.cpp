/*
 * Writes the version into the label once, in Awake, and counts taps on the button if there is one;
 * from the threshold on, each tap goes to whichever opener is bound at that moment.
 */
#include "platform/ui/Version.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "platform/config/PlatformConfig.h"
#include "platform/ui/LogViewOpener.h"

namespace {
constexpr int kTapsToOpenLog = 7;

template <class T>
T* OnSelfOrChild(engine::GameObject& go) {
    if (T* t = go.GetComponent<T>()) return t;
    return go.GetComponentInChildren<T>();
}
}  // namespace

void Version::Awake() {
    const PlatformConfig& p = PlatformConfig::Instance();
    if (auto* text = OnSelfOrChild<engine::ui::Text>(gameObject()))
        text->SetText(engine::Format("版本号:{0},版本名称:{1}", p.VersionCode, p.VersionName));
    else
        engine::Log::Error("Version: \"" + gameObject().name() + "\" has no text to show the version on");
    if (auto* button = OnSelfOrChild<engine::ui::Button>(gameObject())) {
        // The listener captures `this`, so OnDestroy has to remove it under the same {this, 0} key
        // before the button can call a dead object.
        button->onClick.AddListener([this] { OnClick(); }, {this, 0});
        button_ = button;
    }
}

void Version::OnDestroy() {
    if (auto* button = button_.Get()) button->onClick.RemoveListener({this, 0});
}

void Version::OnClick() {
    ++clickTimes;
    if (clickTimes >= kTapsToOpenLog) LogViewOpener::Current().openLogView();
}
