#pragma once
// SequenceCore: a tween whose timeline drives other tweens and callbacks placed at times in it. Within one
// step, everything on the timeline happens in time order (a callback at 0.5 s runs before a tween that ends
// at 1 s announces its end). Internal to the tween module.

#include <memory>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace engine::detail {

class SequenceCore final : public TweenCore {
public:
    struct Entry {
        double start = 0.0;
        std::shared_ptr<TweenCore> tween;  // or
        SharedFn<void()> callback;
        bool fired = false;  // callback: ran in this pass
        bool done = false;   // tween: reached its end in this pass
    };

    SequenceCore() { ease = Ease::Linear; }

    bool IsSequence() const override { return true; }

    // Editing is possible only before the sequence first steps, and not once it is inside another one.
    bool Editable(const char* action) const;
    void AddTween(double at, const std::shared_ptr<TweenCore>& tween);
    void AddCallback(double at, std::function<void()> callback);
    void AddInterval(double seconds);
    void PrependInterval(double seconds);

    // Start of the item added last (where Join places the next one).
    double lastStart = 0.0;

protected:
    void ApplyAt(int loop, float loopTime) override;
    void Release() override;

private:
    void Insert(Entry entry);
    // Each returns false when the sequence died on the way.
    bool MoveForward(double from, double to);
    bool MoveBackward(double from, double to);
    bool ProcessAt(double position);
    void ResetMarks();
    void SetLength(double length);

    std::vector<Entry> entries_;
    double length_ = 0.0;  // exact timeline length; `duration` is its float image  // sorted by start; equal
                           // starts in the order added
    int loop_ = 0;
    double position_ = 0.0;
    bool forward_ = true;
};

}  // namespace engine::detail
