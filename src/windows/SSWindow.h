#pragma once
// SSWindow: the station window: every building part the world offers at the station's grade, under a
// heading per building, each with its state and build button; the building queue panel; and the
// more-above / more-below hints when a buildable row is scrolled out of sight (BuildListWindow).

#include <memory>
#include <vector>

#include "engine/ui/LayoutGroup.h"
#include "framework/window/BaseWindowWrapper.h"
#include "windows/BuildListWindow.h"
#include "windows/BuildingUIView.h"

class SSWindow : public BaseWindowWrapper<SSWindow, BuildListWindow> {
public:
    std::string TypeName() const override { return "SSWindow"; }
    ~SSWindow() override;

    engine::Ref<engine::GameObject> subPrefab;
    std::vector<SubTitleUIView*> subTitleUIViews;
    std::vector<BuildingUIView*> buildingUIViews;
    std::vector<std::unique_ptr<SubTitleUIView>> subTitleUIViewAll;
    std::vector<std::unique_ptr<BuildingUIView>> buildingUIViewsAll;
    engine::Ref<engine::ui::ContentSizeFitter> contentSizeFitter;

    void InitCtrl() override;
    void OnPreOpen() override;

    // Makes the window, the rows and headings the current world's list can need, and loads the part
    // icons, while a loading screen or the world mask is up: the player's first tap then opens at once.
    static void Prepare();
    void RefreshList();
    void ScheduleChange(const MsgArgs& args) override;
    // After a queue-slot video for `part`.
    void SuccessAD(BuildingItemData* part);

protected:
    void CollectRows(std::vector<BuildItemUIView*>& rows) override;
    void Update() override;

private:
    bool clampScroll_ = false;
    SubTitleUIView* TakeSubTitle();
    BuildingUIView* TakeRow();
};
