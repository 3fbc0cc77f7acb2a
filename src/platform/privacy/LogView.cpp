/*
 * Shows a LogBuffer through a recycling list. Awake finds the list and installs the callback that
 * fills a row; Bind then supplies the lines, and Update calls Refresh, which compares the buffer's
 * running count with the last one seen and redraws only on a change. The buffer is held by plain
 * pointer, so it must outlive the viewer or be replaced through Bind.
 */
#include "platform/privacy/LogView.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/ScrollRectEx.h"
#include "engine/ui/Text.h"
#include "platform/ads/LogBuffer.h"
#include "platform/privacy/SetLogText.h"

using engine::ui::CustomScrollRectIndex;

void LogView::Awake() {
    engine::Transform& self = gameObject().transform();
    engine::Transform* list = self.Find("Panel/List");
    list_ = list ? list->gameObject().GetComponent<engine::ui::ScrollRectEx>() : nullptr;
    if (engine::Transform* d = self.Find("Panel/DetailBg/Detail"))
        detail_ = d->gameObject().GetComponent<engine::ui::Text>();
    engine::ui::ScrollRectEx* l = list_.Get();
    if (!l) {
        engine::Log::Error("LogView: the viewer has no recycling list at Panel/List");
        return;
    }
    // The callbacks below hold this Ref and test it at each call instead of capturing a bare
    // pointer to the viewer.
    engine::Ref<LogView> me(this);
    // Called again when a row object is reused for another line. The tap listener is therefore
    // added only while the row has no SetLogText; otherwise each refill would add one more.
    l->ItemSetter = [me](CustomScrollRectIndex* row) {
        LogView* v = me.Get();
        if (!v || !row || !v->lines_) return;
        engine::GameObject& go = row->gameObject();
        auto* setter = go.GetComponent<SetLogText>();
        if (!setter) {
            // A new row object: its tap shows its line in the detail box.
            setter = go.AddComponent<SetLogText>();
            setter->targetText = v->detail_;
            if (auto* b = go.GetComponent<engine::ui::Button>()) {
                engine::Ref<SetLogText> s(setter);
                b->onClick.AddListener([s] {
                    if (SetLogText* t = s.Get()) t->SetTargetText();
                });
            }
        }
        std::string line = v->lines_->At(static_cast<size_t>(std::max(0, row->Index())));
        while (!line.empty() && line.back() == '\n') line.pop_back();
        if (auto* t = go.GetComponentInChildren<engine::ui::Text>(true)) t->SetText(line);
    };
    auto bind = [&](const char* path, auto action) {
        engine::Transform* t = self.Find(path);
        auto* b = t ? t->gameObject().GetComponent<engine::ui::Button>() : nullptr;
        if (b)
            b->onClick.AddListener([me, action] {
                if (LogView* v = me.Get()) action(*v);
            });
    };
    bind("Panel/BtnUp", [](LogView& v) { v.Page(-1); });
    bind("Panel/BtnDown", [](LogView& v) { v.Page(1); });
    bind("Panel/Top/btnClose", [](LogView& v) { v.Close(); });
}

void LogView::Bind(const LogBuffer* lines) {
    lines_ = lines;
    // Resets the seen count to a value no real count reaches, so Refresh redraws even if the new
    // buffer has taken as many lines as the old one.
    seen_ = ~uint64_t{0};
    Refresh();
    Follow();
}

void LogView::Follow() {
    engine::ui::ScrollRectEx* l = list_.Get();
    if (l && l->Total() > 0) l->ScrollIndexToEnd(l->Total() - 1, {}, true);
}

void LogView::ScrollTo(size_t first) {
    engine::ui::ScrollRectEx* l = list_.Get();
    // The empty case must leave first: Total() - 1 would be -1 and turn into a huge size_t below.
    // Otherwise the target is capped at the last line, so 80 of 50 lines becomes 49.
    if (!l || l->Total() == 0) return;
    l->ScrollIndexToBegin(static_cast<int32_t>(std::min<size_t>(first, l->Total() - 1)), {}, true);
}

void LogView::Page(int direction) {
    engine::ui::ScrollRectEx* l = list_.Get();
    if (!l) return;
    const int32_t step = std::max(1, l->ViewLineCount() - 2);
    const int32_t first = l->StartLineIndex();
    ScrollTo(static_cast<size_t>(std::max(0, direction < 0 ? first - step : first + step)));
}

void LogView::Refresh() {
    engine::ui::ScrollRectEx* l = list_.Get();
    if (!lines_ || !l) return;
    // The count of lines ever added is compared, not the size, which stands still once the buffer
    // is full although its lines change.
    const uint64_t added = lines_->added();
    if (added == seen_) return;
    // At the end (or never scrolled): the newest line stays in view.
    const bool atEnd = l->Total() == 0 || l->StartLineIndex() + l->ViewLineCount() >= l->Total();
    // The end position had to be read before SetTotal. With 100 lines, 10 in view and the first at
    // 90, the list is at its end; measured against a new total of 105 it would not be, and
    // following would stop.
    seen_ = added;
    const auto size = static_cast<int32_t>(lines_->size());
    if (size != l->Total()) l->SetTotal(size);
    l->Refresh();  // once full, every line moved up by the lines dropped at the front
    if (atEnd) Follow();
}

std::string LogView::RowText(size_t index) const {
    engine::ui::ScrollRectEx* l = list_.Get();
    CustomScrollRectIndex* row = l ? l->GetItem(static_cast<int32_t>(index)) : nullptr;
    auto* t = row ? row->gameObject().GetComponentInChildren<engine::ui::Text>(true) : nullptr;
    return t ? t->text() : std::string();
}

void LogView::Update() { Refresh(); }

// Only hides the viewer; the bound buffer and the listeners remain for the next showing.
void LogView::Close() { gameObject().SetActive(false); }
