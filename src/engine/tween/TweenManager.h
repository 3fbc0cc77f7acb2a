#pragma once
// TweenManager: advances every running tween once per frame (after the routines, before the animators).
// Tweens created during an update start on the next one. Killing or completing any tween from inside a
// callback is safe. Main thread only.

#include <cstddef>
#include <memory>

#include "engine/tween/TweenCore.h"

namespace engine {

class TweenManager {
public:
    // Each tween advances by the delta of its own time mode (scaled or unscaled), in creation order.
    static void Update(float scaledDelta, float unscaledDelta);
    // Ends every tween silently (no callbacks): for tear-down, when callback targets may be gone.
    static void KillAll();
    // Live tweens driven by the manager (tweens inside sequences not counted).
    static size_t Count();

private:
    friend class Tween;
    friend class Sequence;
    static void Add(std::shared_ptr<detail::TweenCore> core);
};

}  // namespace engine
