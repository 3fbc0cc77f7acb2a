#pragma once
// Small helpers of the game's windows: looking up a child control with a logged miss, and binding button
// clicks under the window as owner so that ClearMsg can take every one of them off again.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/ui/Button.h"
#include "framework/util/Util.h"

namespace WindowControls {

// The component T at `path` under `root`; null and an error line naming the window and path when missing.
template <class T>
T* Find(engine::Component& window, std::string_view path) {
    T* c = Util::GetChildControl<T>(&window.gameObject(), path);
    if (!c)
        engine::Log::Error(window.TypeName() + ": no " + engine::TypeNameOf<T>() + " at \"" +
                           std::string(path) + "\" in its asset");
    return c;
}

// The object at `path` (its transform), logged when missing.
engine::Transform* FindObject(engine::Component& window, std::string_view path);

// A copy of a list template: a fresh instance of the asset the template was made from, under `parent`.
// Null (logged) when the asset is missing.
engine::GameObject* CopyTemplate(const std::string& prefabPath, engine::Transform* parent);

// Logs (once per key) a text key the language table does not have; the key itself is shown.
void CheckTextKey(const std::string& key);

inline void OnClick(engine::ui::Button* button, const void* owner, std::function<void()> fn) {
    if (button) button->onClick.AddListener(std::move(fn), {owner, 1});
}
inline void ClearClicks(engine::ui::Button* button, const void* owner) {
    if (button) button->onClick.RemoveListener({owner, 0});
}

}  // namespace WindowControls
