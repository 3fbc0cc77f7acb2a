#pragma once
// IWorkerReveal: the window above the workers that presents a worker the portal's new level brings.

#include <functional>

#include "framework/service/Service.h"

class IWorkerReveal {
public:
    virtual ~IWorkerReveal() = default;
    // RevealWindow.OpenThis: shows the new worker; `walkOut` runs when the player closes the window.
    virtual void RevealWorker(std::function<void()> walkOut) = 0;
};

// Unbound: the worker walks out at once.
class NullWorkerReveal final : public IWorkerReveal {
public:
    void RevealWorker(std::function<void()> walkOut) override {
        log_.Reached("a new worker walks out unannounced");
        if (walkOut) walkOut();
    }

private:
    NullServiceLog log_{"The worker reveal window"};
};

using WorkerReveal = Service<IWorkerReveal, NullWorkerReveal>;
