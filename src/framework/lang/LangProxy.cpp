/*
 * Fills formatted patterns and keeps a text element in step with the language. Awake finds the
 * text, settles the key, translates once and subscribes to LangChange. Each such message runs
 * Translate again, which rebuilds the shown string from langKey and langValue rather than from
 * what is on screen.
 */
#include "framework/lang/LangProxy.h"

#include <memory>

#include "engine/core/Format.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "framework/msg/Send.h"
#include "framework/refdata/RefLanguage.h"

std::string FormatLangText(std::string_view pattern, const LangArgs& args) {
    if (args.empty()) return engine::FormatArgs(pattern, nullptr, 0);
    // FormatArg can be neither copied nor moved, so the list is built in place.
    std::allocator<engine::FormatArg> alloc;
    engine::FormatArg* list = alloc.allocate(args.size());
    for (size_t i = 0; i < args.size(); ++i)
        std::visit([&](const auto& v) { std::construct_at(list + i, v); }, args[i].value());
    std::string text = engine::FormatArgs(pattern, list, args.size());
    for (size_t i = 0; i < args.size(); ++i) std::destroy_at(list + i);
    alloc.deallocate(list, args.size());
    return text;
}

void LangProxy::Awake() {
    txt = GetComponent<engine::ui::Text>();
    if (!txt) return;
    // A dynamic proxy keeps the langKey that code gave it; only an authored one derives it here,
    // before Translate overwrites the authored text.
    if (!isDynamic) langKey = key.empty() ? txt->text() : key;
    // A text set by code while this object was inactive may predate a language change.
    Translate();
    Send::RegisterMsg(SendType::LangChange, BroadcastCallBack(this, &LangProxy::OnLangChange));
    registered_ = true;
}

void LangProxy::OnDestroy() {
    // The callback is built anew and matches the registered one by owner and method. Leaving it
    // registered would let the bus call a destroyed object.
    if (registered_)
        Send::UnregisterMsg(SendType::LangChange, BroadcastCallBack(this, &LangProxy::OnLangChange));
    registered_ = false;
}

void LangProxy::Translate() {
    engine::ui::Text* text = txt.Get();
    if (!text) return;
    std::string value = RefLanguage::GetValue(langKey);
    text->SetText(langValue ? FormatLangText(value, *langValue) : value);
}

void LangProxy::OnLangChange(const MsgArgs&) { Translate(); }

void LangProxy::Load(engine::FieldReader& fields) {
    key = fields.String("key", key);
    isDynamic = fields.Bool("isDynamic", isDynamic);
}
