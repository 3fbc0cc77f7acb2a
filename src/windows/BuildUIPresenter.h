#pragma once
// BuildUIPresenter: what the progress overlay of one build does (the overlay logic of the world's
// BuildUI): it takes a pooled panel only while the overlay is visible, shows the material face while
// materials are collected and the timer face while the build time runs, and tweens both fills.
// The world views own one per building view and facility item and call it as they call BuildUI.

#include <functional>
#include <memory>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "windows/BuildUIView.h"
#include "world/BuildUI.h"

class BuildItemData;

class BuildUIPresenter {
public:
    // Where the overlay and the timer face float (the building's BuildingUIPos).
    struct Anchor {
        std::function<engine::Vec3()> buildUIPos;
        std::function<engine::Vec3()> schedulePos;
    };

    BuildUIPresenter() = default;
    ~BuildUIPresenter();
    BuildUIPresenter(const BuildUIPresenter&) = delete;
    BuildUIPresenter& operator=(const BuildUIPresenter&) = delete;

    Anchor buildingUIPos;
    BuildItemData* buildItemData = nullptr;
    engine::Tween fillTW;
    engine::Tween buildFillTW;
    engine::Ref<BuildUIView> buildUIView;

    void SetData(BuildItemData* data, Anchor pos);
    void ShowUI();
    void ShowBuildUI();
    void SetPos();
    void RefreshCurrency();
    void RefreshBuildTime();
    void Refresh();
    void HideUI();
    void ClearData();
    bool IsShown() const { return buildUIView.Get() != nullptr; }

private:
    void Show();
    void Hide();
    void MoveTo(const std::function<engine::Vec3()>& where);
};

// The overlay windows' answer to the world's BuildOverlays: a presenter for each BuildUI, anchored where
// its view's BuildingUIPos says.
class BuildUIOverlays final : public IBuildOverlays {
public:
    std::unique_ptr<IBuildUIDrawer> MakeDrawer() override;
};
