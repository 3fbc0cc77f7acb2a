#pragma once
// ScheduleView: one slot of a build queue row: the queued item's icon, and the slot's state: the
// permanent slot, a slot opened by a video with its countdown, or a locked slot that offers the video.
// BuildingScheduleView and FacilityScheduleView bind it to the world's building or facility queue.

#include <cstdint>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class BuildingItemData;
class FacilityData;
class ScheduleQueueInfo;

class ScheduleView {
public:
    // `layout` is the slot's child of "Layout", `out` its child of "out".
    ScheduleView(int32_t id, engine::Transform* layout, engine::Transform* out);
    virtual ~ScheduleView() = default;
    ScheduleView(const ScheduleView&) = delete;
    ScheduleView& operator=(const ScheduleView&) = delete;

    int32_t ID = 0;
    engine::Ref<engine::GameObject> go;
    engine::Ref<engine::ui::Image> imgBG;
    engine::Ref<engine::ui::Image> imgIcon;
    engine::Ref<engine::GameObject> bgGo;
    engine::Ref<engine::GameObject> transLock;
    engine::Ref<engine::GameObject> transAdd;
    engine::Ref<engine::ui::Button> btnAdd;
    engine::Ref<engine::ui::Text> txtContinued;
    ScheduleQueueInfo* scheduleQueueInfo = nullptr;

    virtual void SuccessAD() {}
    // Lock, countdown or "Permanent" from the slot's timer.
    virtual void Refresh();
    // Shows "standby" and "imgIcon" together (only on a change).
    virtual void Show(bool on);
    void OnBtnAddClick();

    // "{0:00}:{1:00}" of whole minutes and seconds.
    static std::string FormatLeft(float timeLeft);

protected:
    void SetIcon(const std::string& sprite, const std::string& atlas);

private:
    int shown_ = -1;
    std::string shownText_;
};

class BuildingScheduleView : public ScheduleView {
public:
    using ScheduleView::ScheduleView;
    BuildingItemData* curData = nullptr;
    void SetData(BuildingItemData* data, ScheduleQueueInfo* info);
    void SuccessAD() override;
};

class FacilityScheduleView : public ScheduleView {
public:
    using ScheduleView::ScheduleView;
    FacilityData* curData = nullptr;
    void SetData(FacilityData* data, ScheduleQueueInfo* info);
    void SuccessAD() override;
};
