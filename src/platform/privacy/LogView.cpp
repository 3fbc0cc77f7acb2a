#include "platform/privacy/LogView.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/ads/LogBuffer.h"
#include "platform/ads/PlatformUi.h"
#include "platform/privacy/SetLogText.h"

void LogView::Awake() {
    engine::Transform& self = gameObject().transform();
    engine::Transform* list = self.Find("Panel/List");
    engine::Transform* detail = self.Find("Panel/DetailBg/Detail");
    if (!list) {
        engine::Log::Error("LogView: the viewer has no Panel/List");
        return;
    }
    for (int i = 0; i < kVisibleRows; ++i) {
        engine::GameObject* row = PlatformUi::Spawn("LogRow", list);
        if (!row) return;
        row->SetName("Row" + std::to_string(i));
        if (auto* r = row->GetComponent<engine::ui::RectTransform>())
            r->SetAnchoredPosition(engine::Vec2(0, -kRowHeight * static_cast<float>(i)));
        auto* setter = row->AddComponent<SetLogText>();
        if (detail) setter->targetText = detail->gameObject().GetComponent<engine::ui::Text>();
        if (auto* b = row->GetComponent<engine::ui::Button>()) {
            engine::Ref<SetLogText> s(setter);
            b->onClick.AddListener([s] {
                if (SetLogText* t = s.Get()) t->SetTargetText();
            });
        }
        rows_.emplace_back(row->GetComponentInChildren<engine::ui::Text>(true));
    }
    seen_ = ~uint64_t{0};  // the new rows are filled on the next refresh
    engine::Ref<LogView> me(this);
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
    follow_ = true;
    seen_ = ~uint64_t{0};
    Refresh();
}

void LogView::ScrollTo(size_t first) {
    const size_t size = lines_ ? lines_->size() : 0;
    const size_t last = size > rows_.size() ? size - rows_.size() : 0;
    first_ = std::min(first, last);
    follow_ = first_ == last;
    seen_ = ~uint64_t{0};
    Refresh();
}

void LogView::Page(int direction) {
    const size_t step = std::max<size_t>(1, rows_.size() - 1);
    if (direction < 0) {
        ScrollTo(first_ > step ? first_ - step : 0);
    } else {
        ScrollTo(first_ + step);
    }
}

void LogView::Refresh() {
    if (!lines_) return;
    const uint64_t added = lines_->added();
    if (added == seen_) return;
    seen_ = added;
    const size_t size = lines_->size();
    if (follow_) first_ = size > rows_.size() ? size - rows_.size() : 0;
    first_ = std::min(first_, size);
    for (size_t i = 0; i < rows_.size(); ++i) {
        engine::ui::Text* t = rows_[i].Get();
        if (!t) continue;
        std::string line = lines_->At(first_ + i);
        while (!line.empty() && line.back() == '\n') line.pop_back();
        t->SetText(line);
    }
}

std::string LogView::RowText(size_t i) const {
    engine::ui::Text* t = i < rows_.size() ? rows_[i].Get() : nullptr;
    return t ? t->text() : std::string();
}

void LogView::Update() { Refresh(); }

void LogView::Close() { gameObject().SetActive(false); }
