#pragma once
// The two reward figures: the extra worker of the ExtraWorker boost (a worker of its own) and the manager
// figure of the Manager boost. The manager keeps to its place; their boost behaviour is the ads layer's.

#include "workers/WorkerView.h"

class WorkerRewardView : public WorkerView {
public:
    WorkerRewardView(engine::GameObject* go, const engine::Vec3& startPos, int id)
        : WorkerView(go, startPos, id) {}
    bool IsInAD() const { return inAD; }
    void Hire() { hired = true; }
    void Recycle() {
        hired = false;
        inAD = false;
        ClearData();
    }
    void ShowRewardWorker() { inAD = true; }
    // Only a hired figure works; one that is merely on offer stands and waits to be tapped.
    void Update() override {
        if (State == ItemState::InUse && hired) WorkerView::Update();
    }
    bool inAD = false;
    bool hired = false;
};

class ManagerRewardView {
public:
    ManagerRewardView(engine::GameObject* go, const engine::Vec3& startPos, int id);
    void SetData();
    void ClearData();
    void Update();
    bool IsInAD() const { return inAD; }
    void Hire() { hired = true; }
    void Recycle() {
        hired = false;
        inAD = false;
        ClearData();
    }

    int ID = 0;
    engine::Vec3 StartPos{0.0f};
    engine::Ref<engine::GameObject> gameObject;
    std::unique_ptr<PeopleViewProxy> peopleViewProxy;
    ItemState State = ItemState::None;
    bool inAD = false;
    bool hired = false;
};
