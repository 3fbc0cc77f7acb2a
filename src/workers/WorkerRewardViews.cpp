#include "workers/WorkerRewardViews.h"

ManagerRewardView::ManagerRewardView(engine::GameObject* go, const engine::Vec3& startPos, int id)
    : ID(id), StartPos(startPos) {
    gameObject = go;
    peopleViewProxy = std::make_unique<PeopleViewProxy>(go);
}

void ManagerRewardView::SetData() {
    State = ItemState::InUse;
    inAD = true;
    if (!gameObject) return;
    gameObject->transform().SetPosition(StartPos);
    gameObject->SetActive(true);
    peopleViewProxy->SetTrigger("Idle");
}

void ManagerRewardView::ClearData() {
    State = ItemState::None;
    if (gameObject) gameObject->SetActive(false);
}

void ManagerRewardView::Update() {}
