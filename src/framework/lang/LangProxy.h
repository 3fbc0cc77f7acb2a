#pragma once
// LangProxy: remembers which key (and format arguments) a text element shows, so that the text is
// translated again whenever the language changes. Authored texts translate their own key (or their
// authored text) when created; texts set by code go through Util::SetText / SetTextFormat.

#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "framework/lang/LangArg.h"
#include "framework/msg/MsgArgs.h"

class LangProxy : public engine::Component {
public:
    std::string TypeName() const override { return "LangProxy"; }

    std::string key;                    // authored key; empty: the element's authored text is the key
    std::string langKey;                // the key in use
    std::optional<LangArgs> langValue;  // format arguments, or none
    bool isDynamic = false;             // the text is set by code
    engine::Ref<engine::ui::Text> txt;

    // Shows `langKey` (formatted with `langValue` when present) in the current language.
    void Translate();
    void OnLangChange(const MsgArgs& args);
    void Load(engine::FieldReader& fields) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool registered_ = false;
};
