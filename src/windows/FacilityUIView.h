#pragma once
// FacilityUIView: one row of the facility window: icon, title, description, level, the next level's
// costs, its state and the build / upgrade button (the controls and queue rules of BuildItemUIView).
// MatUIView: one cost slot (material icon and amount).

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "windows/BuildItemUIView.h"

class FacilityData;
class FacilityWindow;

class MatUIView {
public:
    explicit MatUIView(engine::GameObject* go);
    engine::Ref<engine::ui::Image> img;
    engine::Ref<engine::ui::Text> txt;
    engine::Ref<engine::GameObject> gameObject;
};

class FacilityUIView : public BuildItemUIView {
public:
    FacilityUIView(engine::GameObject* go, FacilityWindow* window);

    ::FacilityData* FacilityData = nullptr;
    engine::Ref<engine::ui::Text> txtLv;
    engine::Ref<engine::ui::Text> txtContent;
    std::vector<std::unique_ptr<MatUIView>> matUIViews;

    void SetData(::FacilityData* facility);
    void RefreshData() override;
    void ClearData();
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
