#pragma once
// Util: small static helpers on scene objects used by every view.

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/GameObject.h"
#include "framework/tools/TallowUtil.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui
class LangArg;

class Util {
public:
    // Sets the y of the local position; x and z stay.
    static void SetPosY(engine::Transform* trans, float y);

    // The object's component of kind T, added first when it has none.
    template <class T>
    static T* AddMissingComponent(engine::GameObject* go) {
        return Tallow::Util::AddMissingComponent<T>(go);
    }
    template <class T>
    static T* AddMissingComponent(engine::Component* c) {
        return c ? AddMissingComponent<T>(&c->gameObject()) : nullptr;
    }

    // The component T of the descendant at `path` ("a/b", from the direct children); null when missing.
    template <class T>
    static T* GetChildControl(engine::GameObject* obj, std::string_view path) {
        return Tallow::Util::GetChildControl<T>(obj, path);
    }
    template <class T>
    static T* GetChildControl(engine::Transform* obj, std::string_view path) {
        return obj ? GetChildControl<T>(&obj->gameObject(), path) : nullptr;
    }

    // The members below touch the UI toolkit and the localisation, so they are defined with the
    // localisation code (framework_lang, which sits above this target); link it to call them.

    // Shows the sprite "Atlas/{atlasName}/{spriteName}" (none when missing, logged); setNative also sizes the
    // image to the sprite. Nothing for no image.
    static void SetSprite(engine::ui::Image* image, const std::string& spriteName,
                          const std::string& atlasName, bool setNative = false);
    // Shows the key's text in the current language and keeps showing it across language changes.
    static void SetText(engine::ui::Text* text, const std::string& key);
    // The same with "{0}", "{1}" … filled from `args` (framework/lang/LangArg.h), again after a change.
    static void SetTextFormat(engine::ui::Text* text, const std::string& key,
                              const std::vector<LangArg>& args);
};
