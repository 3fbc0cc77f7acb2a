#pragma once
// SchedulePanel: the row of queue slots a list window shows: slot i is made of the i-th child of the
// panel's "Layout" and the i-th child of its "out". BuildingSchedule binds it to the world's building
// queue, FacilitySchedule to its facility queue.

#include <memory>
#include <vector>

#include "engine/scene/GameObject.h"
#include "framework/msg/MsgArgs.h"
#include "windows/ScheduleView.h"

class SchedulePanel {
public:
    explicit SchedulePanel(engine::GameObject* panel);
    virtual ~SchedulePanel();
    SchedulePanel(const SchedulePanel&) = delete;
    SchedulePanel& operator=(const SchedulePanel&) = delete;

    engine::Ref<engine::GameObject> ItemGO;
    engine::Ref<engine::Transform> Trans;
    std::vector<std::unique_ptr<ScheduleView>> viewList;
    std::vector<engine::Transform*> transLayout;
    std::vector<engine::Transform*> transOut;

    // Builds the slots; called once by the subclass's constructor (a slot needs the subclass's kind).
    void Build();
    virtual std::unique_ptr<ScheduleView> AddChild(engine::Transform* layout, engine::Transform* out) = 0;
    virtual void RefreshList();
    void InitMsg();
    void ClearMsg();
    void RefreshScheduleUIView(const MsgArgs& args);

private:
    bool msgOn_ = false;
};

class BuildingSchedule : public SchedulePanel {
public:
    explicit BuildingSchedule(engine::GameObject* panel) : SchedulePanel(panel) { Build(); }
    std::unique_ptr<ScheduleView> AddChild(engine::Transform* layout, engine::Transform* out) override;
    void RefreshList() override;
};

class FacilitySchedule : public SchedulePanel {
public:
    explicit FacilitySchedule(engine::GameObject* panel) : SchedulePanel(panel) { Build(); }
    std::unique_ptr<ScheduleView> AddChild(engine::Transform* layout, engine::Transform* out) override;
    void RefreshList() override;
};
