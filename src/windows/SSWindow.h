#pragma once
// SSWindow: the station window: every building part the world offers at the station's grade, under a
// heading per building, each with its state and build button; the building queue panel; and the
// more-above / more-below hints when a buildable row is scrolled out of sight.

#include <memory>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "framework/msg/MsgArgs.h"
#include "framework/window/BaseWindowWrapper.h"
#include "windows/BuildingUIView.h"
#include "windows/SchedulePanel.h"

class SSWindow : public BaseWindowWrapper<SSWindow> {
public:
    std::string TypeName() const override { return "SSWindow"; }
    ~SSWindow() override;

    engine::Ref<engine::ui::Button> btnClose;
    engine::Ref<engine::GameObject> itemPrefab;
    engine::Ref<engine::GameObject> subPrefab;
    std::unique_ptr<BuildingSchedule> schedule;
    std::vector<SubTitleUIView*> subTitleUIViews;
    std::vector<BuildingUIView*> buildingUIViews;
    std::vector<std::unique_ptr<SubTitleUIView>> subTitleUIViewAll;
    std::vector<std::unique_ptr<BuildingUIView>> buildingUIViewsAll;
    engine::Ref<engine::GameObject> transMoreDown;
    engine::Ref<engine::GameObject> transMoreUp;
    engine::Ref<engine::ui::RectTransform> rectTransScroll;
    engine::Ref<engine::ui::ScrollRect> scrollRect;
    engine::Ref<engine::ui::ContentSizeFitter> contentSizeFitter;
    engine::Ref<engine::ui::RectTransform> contentRect;
    engine::Ref<engine::ui::RectTransform> viewportRect;
    float nowTime = 0.0f;
    float refreshTime = 0.3f;

    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;

    // Makes the window, the rows and headings the current world's list can need, and loads the part
    // icons, while a loading screen or the world mask is up: the player's first tap then opens at once.
    static void Prepare();
    void RefreshList();
    void RefreshUpDown();
    void ShowNewGuide();
    void OnScroll(engine::Vec2 position);
    void ScheduleChange(const MsgArgs& args);
    void OnBtnCloseClick() { CloseWindow(); }
    // After a queue-slot video for `part`.
    void SuccessAD(BuildingItemData* part);
    void Step(float dt);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    SubTitleUIView* TakeSubTitle();
    BuildingUIView* TakeRow();
    bool msgOn_ = false;
};
