#pragma once
// ValueTweenCore: a tween of one value of type T between a start (read from a getter when the delay is over,
// or fixed) and an end, written through a setter at every step. Internal to the tween module.

#include <cmath>

#include "engine/core/Math.h"
#include "engine/tween/TweenCore.h"

namespace engine::detail {

inline float TweenLerp(float a, float b, float t) { return a + (b - a) * t; }
inline int TweenLerp(int a, int b, float t) {
    return a + static_cast<int>(std::lround(static_cast<double>(b - a) * t));
}
inline Vec2 TweenLerp(const Vec2& a, const Vec2& b, float t) { return a + (b - a) * t; }
inline Vec3 TweenLerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
inline Vec4 TweenLerp(const Vec4& a, const Vec4& b, float t) { return a + (b - a) * t; }
// Shortest way round; curves that overshoot extrapolate along the same arc.
inline Quat TweenLerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, t); }
inline Color TweenLerp(const Color& a, const Color& b, float t) {
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

inline float TweenAdd(float a, float b) { return a + b; }
inline int TweenAdd(int a, int b) { return a + b; }
inline Vec2 TweenAdd(const Vec2& a, const Vec2& b) { return a + b; }
inline Vec3 TweenAdd(const Vec3& a, const Vec3& b) { return a + b; }
inline Vec4 TweenAdd(const Vec4& a, const Vec4& b) { return a + b; }
// A relative rotation turns further by the given one.
inline Quat TweenAdd(const Quat& a, const Quat& b) { return a * b; }
inline Color TweenAdd(const Color& a, const Color& b) {
    return Color{a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}

template <class T>
class ValueTweenCore final : public TweenCore {
public:
    SharedFn<T()> getter;
    SharedFn<void(const T&)> setter;
    T start{};
    T end{};
    T target{};  // the end as given (an offset when relative)
    bool fixedStart = false;
    bool fixedEnd = false;

    bool MakeFrom() override {
        if (started) return false;
        T current = start;
        if (!fixedStart) {
            if (auto get = getter) current = (*get)();
        }
        start = relative ? TweenAdd(current, target) : target;
        end = current;
        fixedStart = fixedEnd = true;
        if (auto set = setter) (*set)(start);
        return true;
    }

protected:
    void Startup() override {
        if (!fixedStart) {
            if (auto get = getter) start = (*get)();
        }
        if (!fixedEnd) end = relative ? TweenAdd(start, target) : target;
    }

    void ApplyAt(int, float loopTime) override {
        auto set = setter;
        if (!set) return;
        const float progress = duration > 0.0f ? loopTime / duration : 1.0f;
        (*set)(TweenLerp(start, end, EaseValue(ease, progress)));
    }

    void Release() override {
        getter.reset();
        setter.reset();
        TweenCore::Release();
    }
};

}  // namespace engine::detail
