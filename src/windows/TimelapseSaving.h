#pragma once
// ITimelapseSaving: what the next-world window asks of the time-lapse recorder above it: whether the
// world's recording can be saved, starting that, and how far it has got.

#include <string>

#include "framework/service/Service.h"

struct TimelapseSaveState {
    enum class Phase { Hidden, Ready, Saving, Saved, Failed };
    Phase phase = Phase::Hidden;
    float progress = 0;     // 0..1 while saving
    std::string file;       // where the video went (Saved)
    std::string reasonKey;  // the language key saying why (Failed)
};

class ITimelapseSaving {
public:
    virtual ~ITimelapseSaving() = default;
    virtual TimelapseSaveState State() = 0;
    // Starts saving the current world's recording; on refusal, the language key of the reason.
    virtual std::string Save() = 0;
};

// Unbound (headless, tests): nothing is recorded, so the window offers nothing.
class NullTimelapseSaving final : public ITimelapseSaving {
public:
    TimelapseSaveState State() override { return {}; }
    std::string Save() override {
        log_.Reached("Save: nothing is recorded");
        return {};
    }

private:
    NullServiceLog log_{"The time-lapse"};
};

using TimelapseSaving = Service<ITimelapseSaving, NullTimelapseSaving>;
