#pragma once
// LogView: the log viewer ("Log"). It keeps one row object per visible line, made from the template
// "LogRow" (kVisibleRows of them in "Panel/List"), and fills them from the captured lines; it follows the
// newest line until the player pages back ("Panel/BtnUp", "Panel/BtnDown"). Tapping a line shows it whole in
// "Panel/DetailBg/Detail".

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class GameObject;
namespace ui {
class Text;
}
}  // namespace engine

class LogBuffer;

class LogView : public engine::Component {
public:
    static constexpr float kRowHeight = 44;
    static constexpr int kVisibleRows = 20;

    std::string TypeName() const override { return "LogView"; }

    void Bind(const LogBuffer* lines);
    // Lines shown, starting with line `first` (clamped; the end follows new lines).
    void ScrollTo(size_t first);
    void Page(int direction);
    void Refresh();
    size_t first() const { return first_; }
    size_t rowCount() const { return rows_.size(); }
    // The text of visible row `i` ("" past the end).
    std::string RowText(size_t i) const;

    void Awake() override;
    void Update() override;

private:
    void Close();

    const LogBuffer* lines_ = nullptr;
    std::vector<engine::Ref<engine::ui::Text>> rows_;
    size_t first_ = 0;
    bool follow_ = true;
    uint64_t seen_ = ~uint64_t{0};
};
