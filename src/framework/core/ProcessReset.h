#pragma once
// ProcessReset: the one list of process-wide state that a new game in the same process (the next test
// case, a restart) must not inherit, torn down in one order: what runs (scene, routines, tweens,
// notifications, handed-over work, frame stages, start-up calls), then the singletons, then the caches
// and the engine's globals (assets, navigation, layer names, frame time, wall clock).
//
// The layers above the framework add their own state at two fixed places in the list: what drives the
// game from outside (the bot) goes first, while everything it watches is still there; the presentation's
// globals (skybox, input, UI pointers) go after the navigation, with the other caches. Logic tests pass
// none.

class ProcessReset {
public:
    struct UpperSteps {
        void (*drivers)() = nullptr;       // first
        void (*presentation)() = nullptr;  // after the navigation
    };

    static void Run(const UpperSteps& upper);
    static void Run();
};
