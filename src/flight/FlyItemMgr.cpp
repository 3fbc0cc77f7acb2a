/*
 * Moves a pooled figure with two tweens in one sequence, one for its rotation and one for its
 * place on the arc. Both FlyThing overloads check their input, fill a shared Flight and pass it to
 * Launch, which fetches the figure and wires the callbacks. On landing the figure is placed, the
 * completion action runs and the figure is recycled; a kill recycles it without running the
 * action. Without a usable start or end, the action runs at once and an empty sequence is
 * returned.
 */
#include "flight/FlyItemMgr.h"

#include <cmath>
#include <memory>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "framework/tools/EMath.h"
#include "framework/util/ObjectPool.h"

using engine::Quat;
using engine::Vec3;

namespace {

// One flight: shared by the sequence's callbacks, released when the sequence ends.
struct Flight {
    engine::Ref<engine::GameObject> figure;
    engine::Ref<engine::Transform> endTrans;  // null for a fixed end
    Vec3 start{0.0f};
    Vec3 end{0.0f};
    float high = 0.0f;
    FlyItemMgr::FlyThingCompleted onComplete;
    engine::Sequence sequence;
    // Completion and kill both call Recycle; the flag keeps the figure from going back twice, when
    // the pool may already have lent it to another flight.
    bool recycled = false;

    // Stores each position it reads, which is what leaves a place to fly to once endTrans is gone.
    // With a fixed end it returns the value set at launch.
    Vec3 EndNow() {
        if (endTrans) end = endTrans->position();  // a vanished end keeps its last known place
        return end;
    }
    void Recycle() {
        if (recycled) return;
        recycled = true;
        if (figure) ObjectPool::Instance().Recycle(figure.Get(), true);
    }
};

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Expects start, end, high and onComplete to be filled in already. A missing figure does not stop
// the flight: the sequence runs its full time and the callbacks skip the picture.
engine::Sequence Launch(const std::shared_ptr<Flight>& flight, const Quat& rotStart, const Quat& rotEnd,
                        float time, const std::string& name, const std::string& path) {
    if (!std::isfinite(time) || time < 0.0f) {
        engine::Log::Error("FlyItemMgr: flight of " + name + " with a bad duration; it lands at once");
        time = 0.0f;
    }
    engine::GameObject* go = ObjectPool::Instance().Get(path, name, false);
    if (go) {
        go->transform().SetPosition(flight->start);
        // The turn reads its starting rotation from the figure, so rotStart has to be on it before
        // the sequence runs.
        go->transform().SetRotation(rotStart);
        flight->figure = go;
    } else {
        // The unit is still credited when the flight ends; only the picture is missing.
        engine::Log::Error("FlyItemMgr: no figure " + name + " in " + path + "; the flight goes unseen");
    }

    // The tweens hold the flight weakly and so do not keep it alive; once it is gone their steps
    // do nothing.
    std::weak_ptr<Flight> weak = flight;
    engine::Tween turn = engine::Tween::To<Quat>(
        [weak, rotStart] {
            auto f = weak.lock();
            return f && f->figure ? f->figure->transform().rotation() : rotStart;
        },
        [weak](const Quat& q) {
            if (auto f = weak.lock(); f && f->figure) f->figure->transform().SetRotation(q);
        },
        rotEnd, time);
    engine::Tween arc = engine::Tween::Value(0.0f, 1.0f, time, [weak](float v) {
        auto f = weak.lock();
        if (!f) return;
        // v goes from 0 to 1 over the flight. The end is read again at each step, so the arc bends
        // towards a target that moves, and the last known end stays fresh even without a figure.
        Vec3 p = Tallow::EMath::Parabola(f->start, f->EndNow(), f->high, v);
        if (f->figure) f->figure->transform().SetPosition(p);
    });

    engine::Sequence seq = engine::Sequence::Create();
    // Both start at time 0, so the figure turns while it flies.
    seq.Insert(0.0f, turn).Insert(0.0f, arc);
    // The callbacks own the flight; the flight holds the sequence only until it ends.
    seq.OnComplete([flight] {
        // Land where the end is now, even if it moved after the arc's last step.
        if (flight->figure) flight->figure->transform().SetPosition(flight->EndNow());
        // The action gets its own handle, because the kill callback empties the one in the flight.
        engine::Sequence self = flight->sequence;
        if (flight->onComplete) flight->onComplete(self);
        // Comes after the action, so the figure is still out of the pool and at its end place
        // while the action runs.
        flight->Recycle();
    });
    seq.OnKill([flight] {
        flight->Recycle();
        // Breaks a ring of ownership: the flight holds the sequence, whose callbacks hold the
        // flight. Clearing the action also frees whatever it captured.
        flight->sequence = engine::Sequence();
        flight->onComplete = nullptr;
    });
    flight->sequence = seq;
    return seq;
}

}  // namespace

engine::Sequence FlyItemMgr::FlyThing(engine::Transform* transStart, engine::Transform* transEnd, float time,
                                      const std::string& name, const std::string& path,
                                      FlyThingCompleted onComplete, float flyhigh) {
    if (!transStart || !transEnd) {
        engine::Log::Error("FlyItemMgr: flight of " + name + " without a start or an end; it lands at once");
        // The action still runs, so a transfer that cannot be shown is completed all the same; it
        // has to cope with an empty sequence.
        if (onComplete) onComplete(engine::Sequence());
        return engine::Sequence();
    }
    auto flight = std::make_shared<Flight>();
    flight->start = transStart->position();
    flight->endTrans = transEnd;
    flight->end = transEnd->position();
    // A NaN or infinite height would spoil every point of the arc, so it counts as 0.
    flight->high = std::isfinite(flyhigh) ? flyhigh : 0.0f;
    flight->onComplete = std::move(onComplete);
    return Launch(flight, transStart->rotation(), transEnd->rotation(), time, name, path);
}

engine::Sequence FlyItemMgr::FlyThing(const Vec3& posStart, const Vec3& rotStart, const Vec3& posEnd,
                                      const Vec3& rotEnd, float time, const std::string& name,
                                      const std::string& path, FlyThingCompleted onComplete, float flyhigh) {
    if (!Finite(posStart) || !Finite(posEnd) || !Finite(rotStart) || !Finite(rotEnd)) {
        engine::Log::Error("FlyItemMgr: flight of " + name +
                           " with a NaN or infinite place; it lands at once");
        if (onComplete) onComplete(engine::Sequence());
        return engine::Sequence();
    }
    auto flight = std::make_shared<Flight>();
    // endTrans stays null here, which makes EndNow return this fixed end throughout.
    flight->start = posStart;
    flight->end = posEnd;
    flight->high = std::isfinite(flyhigh) ? flyhigh : 0.0f;
    flight->onComplete = std::move(onComplete);
    return Launch(flight, engine::QuatFromEuler(rotStart), engine::QuatFromEuler(rotEnd), time, name, path);
}
