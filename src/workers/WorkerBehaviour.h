#pragma once
// WorkerBehaviour: builds a worker's behaviour machine: idle (home, face the viewer, look for work), the
// walk out of the portal, and the three task machines that hold the material steps; and the top-level
// transitions from idle into a task, which every figure that works shares.

#include "workers/WorkerView.h"

class WorkerBehaviour {
public:
    // The machine of an ordinary worker, into w->fsm.
    static void Assemble(WorkerView* w);
    // Idle into processing, a building delivery or a facility delivery, as the last search found, and
    // back to idle when the task is done.
    static void AddTaskTransitions(WorkerView* w);
};
