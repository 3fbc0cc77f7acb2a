#pragma once
// Util, continued: the helpers that need the UI toolkit and the localisation (defined in UtilUi.cpp).

#include <string>
#include <vector>

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui
class LangArg;

namespace Util {

// Shows the sprite "Atlas/{atlasName}/{spriteName}" (none when missing, logged); setNative also sizes the
// image to the sprite. Nothing for no image.
void SetSprite(engine::ui::Image* image, const std::string& spriteName, const std::string& atlasName,
               bool setNative = false);
// Shows the key's text in the current language and keeps showing it across language changes.
void SetText(engine::ui::Text* text, const std::string& key);
// The same with "{0}", "{1}" … filled from `args` (framework/lang/LangArg.h), again after a change.
void SetTextFormat(engine::ui::Text* text, const std::string& key, const std::vector<LangArg>& args);

}  // namespace Util
