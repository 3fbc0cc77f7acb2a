#pragma once
// Runtime: one frame of the engine in its fixed order. Modules above the logic core (input, physics,
// animation, rendering) plug their work into the stages; headless runs leave the render stage empty.
//
//   1 poll OS events (input routing, application notifications), main-thread work handed over by threads
//   2 trigger enter / exit
//   3 Update of every enabled behaviour, in creation order
//   4 routines due this frame
//   5 tweens
//   6 animators and particles
//   7 LateUpdate
//   8 render 3D, then canvases
//   9 end-of-frame routines, then destroyed objects are removed; after-frame work (autosave)

#include <functional>

namespace engine {

enum class FrameStage : int { PollEvents = 0, Triggers, Animate, Render, AfterFrame, Count };

class Runtime {
public:
    // Adds work to a stage; returns an id for RemoveStage. Work in one stage runs in the order added.
    static int AddStage(FrameStage stage, std::function<void()> work);
    static void RemoveStage(int id);
    static void ClearStages();

    // Runs one frame with this real delta (clamped and scaled by FrameTime).
    static void Frame(float realDelta);
};

}  // namespace engine
