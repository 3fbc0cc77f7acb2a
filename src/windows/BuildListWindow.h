#pragma once
// BuildListWindow: what the station window and the facility window share: the close button, the row
// template, the queue panel, the scroll view with its more-above / more-below hints (refreshed every
// refreshTime seconds), the handlers they register, and what a queue-slot video grants.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "framework/msg/MsgArgs.h"
#include "framework/msg/Send.h"
#include "framework/window/BaseWindow.h"
#include "windows/BuildItemUIView.h"
#include "windows/SchedulePanel.h"

class BuildListWindow : public BaseWindow {
public:
    static constexpr const char* kRowPath = "Root/Scroll View/Viewport/Content/FacilityItem";

    engine::Ref<engine::ui::Button> btnClose;
    engine::Ref<engine::GameObject> itemPrefab;
    std::unique_ptr<SchedulePanel> schedule;
    engine::Ref<engine::GameObject> transMoreDown;
    engine::Ref<engine::GameObject> transMoreUp;
    engine::Ref<engine::ui::RectTransform> rectTransScroll;
    engine::Ref<engine::ui::ScrollRect> scrollRect;
    engine::Ref<engine::ui::RectTransform> contentRect;
    engine::Ref<engine::ui::RectTransform> viewportRect;
    float nowTime = 0.0f;
    float refreshTime = 0.3f;

    void InitMsg() override;
    void ClearMsg() override;
    virtual void ScheduleChange(const MsgArgs& args) = 0;
    void OnBtnCloseClick() { CloseWindow(); }
    // Where each row with an item is against the visible part of the list, then the hints.
    void RefreshUpDown();
    // The hints point at rows out of sight whose item can be ordered or queued now.
    void ShowNewGuide();
    void Step(float dt);

protected:
    // Finds the shared controls and hides the row template; `top` is the panel with the close button
    // and the queue ("Root/Airplane").
    void FindListControls(const std::string& top);
    // Every row in display order.
    virtual void CollectRows(std::vector<BuildItemUIView*>& rows) = 0;
    virtual void OnScroll(engine::Vec2) { RefreshUpDown(); }
    void Update() override;
    void OnDestroy() override;

    // After a queue-slot video for `item`: with a slot free by now the item is ordered; otherwise the slot
    // is added and the item queued if it still can be.
    template <class Info, class T>
    void GrantSlot(Info* info, T* item, const std::string& what) {
        if (!info || !item) return;
        if (!info->IsQueueMax()) {
            item->StartBuild();
            return;
        }
        info->AddScheduleQueue();
        // The slot is the player's either way; the item is only queued if it can still be built.
        if (info->IsInSchedule(item) || !info->IsCanBuild(item)) {
            engine::Log::Info(TypeName() + ": the " + what +
                              " tapped before the video cannot be queued now; the new slot stays free");
            Send::SendMsg(SendType::ScheduleChange);
        } else {
            info->AddSchedule(item);
        }
        Send::SendMsg(SendType::RefreshMainNew);
    }

    // A window that listens to its scroll position refreshes the hints on every change of it.
    bool listensToScroll = false;

private:
    bool msgOn_ = false;
    std::vector<BuildItemUIView*> rows_;
};
