#pragma once
// ProcessClock: seconds since this process was started by the system (before the dynamic loader ran), so
// that start-up figures in the log count everything the player waits through.

namespace engine {

class ProcessClock {
public:
    // Seconds since the process started; where the system does not say, since the first call.
    static double SecondsSinceStart();
};

}  // namespace engine
