#pragma once
// BuildingUIView: one row of the station window: a building part's icon, title, state and build
// button (the controls and queue rules of BuildItemUIView). SubTitleUIView: the heading of one building
// above its parts.

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "windows/BuildItemUIView.h"
#include "windows/WindowUtil.h"

class BuildingData;
class BuildingItemData;
class SSWindow;

class SubTitleUIView {
public:
    explicit SubTitleUIView(engine::GameObject* go);
    engine::Ref<engine::GameObject> gameObject;
    engine::Ref<engine::Transform> transform;
    ItemState itemState = ItemState::None;
    BuildingData* buildingData = nullptr;
    engine::Ref<engine::ui::Text> txtTitle;

    void SetData(BuildingData* building);
    void ClearData();
};

class BuildingUIView : public BuildItemUIView {
public:
    BuildingUIView(engine::GameObject* go, SSWindow* window);

    ItemState itemState = ItemState::None;
    BuildingItemData* BuildingData = nullptr;

    void SetData(BuildingItemData* part);
    void RefreshData() override;
    void ClearData();
    void SuccessAD(BuildingItemData* part);
    IBuildData* Item() const override;
    bool CanQueue() const override;
    bool Locked(LockReason& why) const override;

protected:
    QueueFacts Facts() const override;
    bool CanOrderNow() const override;
    void ShowQueueMax() override;
    void OfferSlot() override;
    bool Order() override;
    void OnOrdered() override;
    std::string Title() const override;
};
