#pragma once
// WorkerSteps: the material step machines inside a worker's task machines: fetching material at its
// store (for a delivery or for processing), and putting it into a processing machine, a building part or
// a facility. Each is built once per task machine; the claims they make and give back go through the
// worker's task record.

#include <functional>
#include <memory>

#include "engine/fsm/StateMachine.h"
#include "model/ModelEnums.h"
#include "workers/WorkerView.h"

enum class WorkerGetState : int32_t { Move = 0, Look = 1, Get = 2, Exit = 3 };
enum class WorkerPutState : int32_t { Start = 0, Move = 1, Look = 2, Put = 3, Building = 4, Exit = 5 };

struct WorkerSteps {
    using GetFsm = engine::fsm::StateMachine<BuildingTaskState, WorkerGetState, WorkerTrigger>;
    using PutFsm = engine::fsm::StateMachine<BuildingTaskState, WorkerPutState, WorkerTrigger>;

    // Units still carried go back to the store they came from, so none is lost; the bag is emptied.
    static void ReturnBag(WorkerView* w);

    static std::unique_ptr<GetFsm> GetMatState(WorkerView* w, std::function<EnumCurrencyType()> getType,
                                               bool isProgress);
    static std::unique_ptr<PutFsm> PutProgressMatState(WorkerView* w);
    static std::unique_ptr<PutFsm> PutBuildingMatState(WorkerView* w);
    static std::unique_ptr<PutFsm> PutFacilityMatState(WorkerView* w);
};
