#pragma once
// MaterialMarks: the colour-blind-safe marks on material icons. Every image that shows a material's icon
// ("Atlas/UI/Material_w1/Chip") gets a small shape of that material ("Atlas/UI/Marks/Chip") in its
// lower right corner, shown while the player has the marks switched on.

#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "framework/base/Singleton.h"

class MaterialMarks : public Singleton<MaterialMarks>, public engine::ui::ImageSpriteObserver {
public:
    static constexpr const char* kMarkName = "ColourMark";

    // The material an icon path names ("Chip" for "Atlas/UI/Material_w2/Chip"), else empty.
    static std::string MaterialOf(const std::string& spritePath);

    // Starts watching the images' sprites.
    void Install();
    // Once a frame: marks the icons whose sprite changed and follows the setting.
    void Update();
    void SpriteChanged(engine::ui::Image& image) override;

    ~MaterialMarks() override;

private:
    friend class Singleton<MaterialMarks>;
    MaterialMarks() = default;
    void Mark(engine::ui::Image& image, bool on);

    std::vector<engine::Ref<engine::ui::Image>> pending_;
    std::vector<engine::Ref<engine::ui::Image>> marked_;
    bool shown_ = false;
};
