#pragma once
// FacilityWindow: the facilities of the current world (material lifts, machines, portal) with their
// level, next level's costs and build / upgrade button, buildable ones first; the facility queue panel
// and the more-above / more-below hints.

#include <memory>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "framework/msg/MsgArgs.h"
#include "framework/window/BaseWindowWrapper.h"
#include "windows/FacilityUIView.h"
#include "windows/SchedulePanel.h"

class FacilityWindow : public BaseWindowWrapper<FacilityWindow> {
public:
    std::string TypeName() const override { return "FacilityWindow"; }
    ~FacilityWindow() override;

    engine::Ref<engine::ui::Button> btnClose;
    engine::Ref<engine::GameObject> itemPrefab;
    std::unique_ptr<FacilitySchedule> schedule;
    std::vector<std::unique_ptr<FacilityUIView>> itemProxyList;
    engine::Ref<engine::GameObject> transMoreDown;
    engine::Ref<engine::GameObject> transMoreUp;
    engine::Ref<engine::ui::RectTransform> rectTransScroll;
    engine::Ref<engine::ui::ScrollRect> scrollRect;
    engine::Ref<engine::ui::RectTransform> contentRect;
    engine::Ref<engine::ui::RectTransform> viewportRect;
    float nowTime = 0.0f;
    float refreshTime = 0.3f;

    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;

    void RefreshList();
    void Refresh();
    void RefreshUpDown();
    void ShowNewGuide();
    void ScheduleChange(const MsgArgs& args);
    void OnBtnCloseClick() { CloseWindow(); }
    void SuccessAD(FacilityData* facility);
    void Step(float dt);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    bool msgOn_ = false;
};
