#pragma once
// WorkerTip: the thought bubble above an idle worker: asleep when nothing is being built, a need for
// material when its store is empty.

#include <cstdint>

#include "engine/scene/GameObject.h"

class WorkerView;

enum class WorkerTipCdt : int32_t { None = 0, Sleep = 1, NeedMat = 2 };

class WorkerTip {
public:
    explicit WorkerTip(WorkerView* view);
    void Show(WorkerTipCdt c);
    void Hide();
    // Follows the worker while shown.
    void Update();

    WorkerView* workerView;
    engine::Ref<engine::GameObject> gameObject;
    engine::Ref<engine::Transform> transform;
    engine::Ref<engine::Transform> transSleep;
    engine::Ref<engine::Transform> transNeedMat;
    WorkerTipCdt workerTipCdt = WorkerTipCdt::None;
};
