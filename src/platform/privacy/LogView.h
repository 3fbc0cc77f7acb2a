#pragma once
// LogView: the log viewer ("Log"). Its list ("Panel/List", a recycling list) keeps one row object per
// visible line, made from "LogRow" and filled from the captured lines as it scrolls; it follows the
// newest line until the player scrolls or pages back ("Panel/BtnUp", "Panel/BtnDown"). Tapping a line
// shows it whole in "Panel/DetailBg/Detail".

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine::ui {
class ScrollRectEx;
class Text;
}  // namespace engine::ui

class LogBuffer;

class LogView : public engine::Component {
public:
    std::string TypeName() const override { return "LogView"; }

    void Bind(const LogBuffer* lines);
    // The list starting at line `first` (jumps; the end follows new lines).
    void ScrollTo(size_t first);
    void Page(int direction);
    void Refresh();
    engine::ui::ScrollRectEx* list() const { return list_.Get(); }
    // The line of row object `index`, "" for a line that has no row object now.
    std::string RowText(size_t index) const;

    void Awake() override;
    void Update() override;

private:
    void Close();
    void Follow();

    const LogBuffer* lines_ = nullptr;
    engine::Ref<engine::ui::ScrollRectEx> list_;
    engine::Ref<engine::ui::Text> detail_;
    uint64_t seen_ = ~uint64_t{0};
};
