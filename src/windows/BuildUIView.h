#pragma once
// BuildUIView: the component on the build overlay's panel (pool "UI", asset "BuildUI"): a card with the
// fill bar of the delivered materials over a column of material rows, the boost button above it, and a
// second face with the build-time fill. The panel is a screen-space canvas: every frame the face shown
// goes where the camera sees its build's anchor point, kept inside the screen's safe margins, and the
// panel fades out while the point is behind the camera. ResItem: one material row (icon and
// "delivered/needed").

#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "model/ModelEnums.h"

class BuildItemData;
class BuildUIPresenter;

class ResItem {
public:
    explicit ResItem(engine::GameObject* go);
    engine::Ref<engine::GameObject> ItemGO;
    engine::Ref<engine::Transform> Trans;
    BuildItemData* buildItemData = nullptr;
    EnumCurrencyType CurrencyType = EnumCurrencyType::None;
    engine::Ref<engine::ui::Image> imgIcon;
    engine::Ref<engine::ui::Text> txtDes;

    void SetData(BuildItemData* data, EnumCurrencyType type);
    void Refresh();
    void ClearData();

private:
    std::string shown_;
};

class BuildUIView : public engine::Component {
public:
    std::string TypeName() const override { return "BuildUIView"; }

    engine::Ref<engine::GameObject> contentGO;
    engine::Ref<engine::ui::RectTransform> transLayout;
    engine::Ref<engine::ui::ContentSizeFitter> contentSizeFitterLayout;
    engine::Ref<engine::ui::Image> imgFill;
    engine::Ref<engine::GameObject> resItemTemplate;
    engine::Ref<engine::ui::EventTrigger> btnBoost;
    engine::Ref<engine::ui::RectTransform> transBoost;
    engine::Ref<engine::GameObject> scheduleGO;
    engine::Ref<engine::ui::Image> imgBuildFill;
    std::vector<std::unique_ptr<ResItem>> itemProxyList;
    BuildUIPresenter* buildUI = nullptr;
    std::vector<engine::Ref<engine::ui::ContentSizeFitter>> csfs;
    std::vector<engine::Ref<engine::ui::RectTransform>> rectTransforms;
    // Where in the world the face shown points (the build's overlay or queue-marker position).
    engine::Vec3 worldAnchor{0.0f};
    engine::Ref<engine::ui::RectTransform> transContent;
    engine::Ref<engine::ui::RectTransform> transSchedule;
    engine::Ref<engine::ui::RectTransform> transTail;
    engine::Ref<engine::ui::CanvasGroup> group;
    engine::Ref<engine::ui::CanvasScaler> scaler;

    // Binds the controller; the first time also finds the children and wires the boost button.
    void Init(BuildUIPresenter* owner);
    // The rows for the build's materials, reusing rows made before.
    void RefreshList(BuildItemData* data);
    // Every row's text.
    void Refresh();
    // The boost button right above the column of rows.
    void RefreshContentSizeFitter();
    void OnBtnBoostClick();
    bool ready() const { return setUp_; }
    // Points the panel at `world` and places the face shown at once.
    void SetWorldAnchor(const engine::Vec3& world);
    // Puts the face shown where the main camera sees the anchor, inside the safe margins (canvas units
    // of the reference resolution: sides, bottom and top bands of the HUD).
    void Place();
    static constexpr float kSideMargin = 16, kBottomMargin = 250, kTopMargin = 190;

    void LateUpdate() override { Place(); }

private:
    bool setUp_ = false;
    float contentHeight_ = 0;  // the material face from the tail's tip to the boost button's top
};
