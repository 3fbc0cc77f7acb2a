#pragma once
// Image: a sprite (or plain colour) stretched over the rect; sliced (nine-patch by `border`) or filled
// (horizontal, vertical or radial 360 by `fillAmount`). Sprites come from the asset store by path; a
// sprite the build cannot decode still names an existing file and draws white.

#include <functional>
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"

namespace engine::ui {

enum class ImageType : int32_t { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod : int32_t { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

class Image;

// Told whenever an image's sprite changes, so that a game can decorate some sprites. At most one; none by
// default. It must not change the scene from inside the call: a prefab may be loading.
class ImageSpriteObserver {
public:
    virtual ~ImageSpriteObserver() = default;
    virtual void SpriteChanged(Image& image) = 0;
};

class Image : public Graphic {
public:
    std::string TypeName() const override { return "Image"; }

    // Pixel size of a sprite asset; the renderer plugs this in (no resolver or no pixels: 0 × 0).
    using SpriteSizeFn = std::function<Vec2(const Asset&)>;
    static void SetSpriteSizeResolver(SpriteSizeFn fn);
    static Vec2 SpriteSize(const Asset* sprite);

    // Null: nobody is told.
    static void SetSpriteObserver(ImageSpriteObserver* observer);

    const std::shared_ptr<Asset>& sprite() const { return sprite_; }
    const std::string& spritePath() const { return spritePath_; }
    // Loads the sprite at `path` ("Atlas/UI/Machine/MAlloyPoint"); empty clears it. A missing sprite is
    // logged and the image draws its plain colour.
    void SetSprite(const std::string& path);
    void SetSprite(std::shared_ptr<Asset> sprite);

    ImageType type() const { return type_; }
    void SetType(ImageType t);
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m);
    // 0 left / bottom (radial: bottom, right, top, left for 0..3), 1 right / top.
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int o);
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool cw);
    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);
    // Nine-patch borders in sprite pixels: left, bottom, right, top.
    Vec4 border() const { return border_; }
    void SetBorder(Vec4 b);

    // Sizes the rect to the sprite's pixels (nothing without a known sprite size).
    void SetNativeSize();
    float GetPreferredSize(int axis) const override { return SpriteSize(sprite_.get())[axis]; }

    void Load(FieldReader& fields) override;

protected:
    void BuildMesh(const Rect& rect, std::vector<MeshPart>& parts) override;

private:
    void BuildSliced(const Rect& r, MeshPart& part) const;
    void BuildFilled(const Rect& r, MeshPart& part) const;

    std::shared_ptr<Asset> sprite_;
    std::string spritePath_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    float fillAmount_ = 1.0f;
    Vec4 border_{0, 0, 0, 0};
};

}  // namespace engine::ui
