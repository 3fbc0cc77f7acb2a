#pragma once
// Small helpers the game's windows share: control lookup that names what is missing, null-safe
// showing, the build buttons' colours and copies of a window's row templates.

#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/Prefab.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "framework/util/Util.h"
#include "model/ItemState.h"

namespace engine::ui {
class Image;
}

// ScrollInState: where a list row is against the visible part of its list.
enum class ScrollInState : int32_t { Up = 0, In = 1, Down = 2 };

namespace WindowUtil {

// The component T at `path` below `root`; logs "<owner>: no <what> at <path>" when it is missing, so a
// damaged window asset is found from the log.
template <class T>
T* Find(engine::GameObject* root, std::string_view path, std::string_view owner, std::string_view what) {
    T* c = Util::GetChildControl<T>(root, path);
    if (!c)
        engine::Log::Error(std::string(owner) + ": no " + std::string(what) + " at " + std::string(path) +
                           " in the window asset");
    return c;
}
// The object at `path`, logged the same way when missing.
engine::GameObject* FindObject(engine::GameObject* root, std::string_view path, std::string_view owner);

inline void SetActive(engine::GameObject* go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}
template <class C>
void SetActive(C* c, bool on) {
    if (c) SetActive(&c->gameObject(), on);
}

// The build button takes `hex`; its shadow the same colour with red, green and blue lowered by 0.2
// (clamped), alpha unchanged.
void ApplyButtonColor(engine::ui::Image* button, engine::ui::Image* shadow, const std::string& hex);

// A template of scene objects made from the child at `path` of the window asset `assetPath` (as the
// asset has it, whatever the live object became); cached. Null, logged, when the asset has no such child.
std::shared_ptr<engine::Prefab> TemplateOf(const std::string& assetPath, const std::string& path);

}  // namespace WindowUtil
