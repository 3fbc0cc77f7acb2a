// The members of Util that need the UI toolkit and the localisation.

#include "framework/lang/UtilUi.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/lang/LangArg.h"
#include "framework/lang/LangProxy.h"
#include "framework/util/LocalAssetMgr.h"
#include "framework/util/Util.h"

void Util::SetSprite(engine::ui::Image* image, const std::string& spriteName, const std::string& atlasName,
                     bool setNative) {
    if (!image) return;
    std::shared_ptr<engine::Asset> sprite = LocalAssetMgr::Instance().Load_UISprite(atlasName, spriteName);
    if (!sprite) engine::Log::Error("Sprite is null " + atlasName + "/" + spriteName);
    // A missing sprite is passed on as null, so the image does not keep its previous one; its size
    // then stays unchanged.
    image->SetSprite(sprite);
    if (setNative && sprite) {
        if (engine::ui::RectTransform* rect = image->rectTransform())
            rect->SetSizeDelta(engine::ui::Image::SpriteSize(sprite.get()));
    }
}

namespace {
// Finds or adds the proxy on the text's object. Setting txt here lets Translate work without
// waiting for Awake, and isDynamic makes a later Awake keep the langKey set by code.
LangProxy* ProxyOf(engine::ui::Text* text) {
    LangProxy* proxy = Util::AddMissingComponent<LangProxy>(&text->gameObject());
    proxy->txt = text;
    proxy->isDynamic = true;
    return proxy;
}
}  // namespace

void Util::SetText(engine::ui::Text* text, const std::string& key) {
    if (!text) return;
    LangProxy* proxy = ProxyOf(text);
    proxy->langKey = key;
    // Drops arguments left by an earlier SetTextFormat, which would otherwise still be formatted
    // into the new text.
    proxy->langValue.reset();
    proxy->Translate();
}

void Util::SetTextFormat(engine::ui::Text* text, const std::string& key, const std::vector<LangArg>& args) {
    if (!text) return;
    LangProxy* proxy = ProxyOf(text);
    proxy->langKey = key;
    // The proxy keeps its own copy for later language changes. An empty list still counts as
    // present, so the pattern goes through the formatter.
    proxy->langValue = args;
    proxy->Translate();
}
