#pragma once
// FigureMarks: the colour-blind-safe marks on the material figures of the world. Over the top of every
// stack the world shows (a worker's load, a machine's products, a lift's rack) sits the shape of its
// material, the same as on its icon ("Atlas/UI/Marks/Chip"), drawn on a screen canvas under the windows so
// that it reads at phone size however far the camera is. Shown while the player has the marks on.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "model/ModelEnums.h"

namespace engine {
class Asset;
}

class FigureMarks : public engine::Component {
public:
    std::string TypeName() const override { return "FigureMarks"; }

    static constexpr int kSortOrder = -20;  // under the build cards and the windows
    static constexpr float kSize = 40.0f;   // reference pixels
    static constexpr float kAbove = 0.12f;  // world units over the top figure
    static constexpr float kLift = 6.0f;    // and reference pixels more

    // Its own overlay canvas in the current scene, kept across scene loads; the one there is, if any.
    static FigureMarks* Create();
    static FigureMarks* Current();

    struct Shown {
        std::string sprite;
        engine::Vec2 at;  // centre, in screen pixels from the lower left corner
    };
    // The marks drawn this frame.
    std::vector<Shown> ShownMarks() const;

    void LateUpdate() override;
    void OnDestroy() override;

private:
    std::shared_ptr<engine::Asset> SpriteOf(EnumCurrencyType material);
    engine::ui::Image* MarkAt(size_t i);

    std::vector<engine::Ref<engine::ui::Image>> marks_;
    std::map<EnumCurrencyType, std::shared_ptr<engine::Asset>> sprites_;
};
