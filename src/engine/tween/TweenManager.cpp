/*
 * Keeps the list of running tweens and steps each one per update. New tweens wait in pending and
 * join active when the next Update begins, so callbacks can create tweens without changing the
 * list being walked. Dead tweens and those taken over by a sequence are skipped at once but erased
 * only after the loop.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

using CorePtr = std::shared_ptr<detail::TweenCore>;

struct Registry {
    std::vector<CorePtr> active;   // creation order
    std::vector<CorePtr> pending;  // created since the last update began
    bool updating = false;
};

Registry& R() {
    // Never destroyed: tween callbacks may capture objects whose destructors must not run during exit.
    static Registry* registry = new Registry;
    return *registry;
}

// Negative, infinite and NaN deltas become 0, so a bad frame time cannot move a tween backwards or
// spoil its position.
float Delta(float d) { return std::isfinite(d) && d > 0.0f ? d : 0.0f; }

bool Driven(const CorePtr& core) { return core->Alive() && !core->nested; }

}  // namespace

void TweenManager::Add(std::shared_ptr<detail::TweenCore> core) { R().pending.push_back(std::move(core)); }

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
    Registry& r = R();
    if (r.updating) {
        Log::Error("TweenManager::Update called from inside a tween update; ignored");
        return;
    }
    scaledDelta = Delta(scaledDelta);
    unscaledDelta = Delta(unscaledDelta);
    r.updating = true;
    for (CorePtr& core : r.pending) {
        // A tween put into a sequence after its creation is dropped here, since the sequence
        // drives it from then on.
        if (Driven(core)) r.active.push_back(std::move(core));
    }
    r.pending.clear();
    const size_t count = r.active.size();
    for (size_t i = 0; i < count && i < r.active.size(); ++i) {
        CorePtr core = r.active[i];  // stays alive even if a callback empties the list
        if (!Driven(core)) continue;
        try {
            core->Advance(core->unscaled ? unscaledDelta : scaledDelta);
        } catch (const std::exception& e) {
            Log::Error(std::string("Tween: a callback failed, tween killed: ") + e.what());
            core->KillSilently();
        } catch (...) {
            Log::Error("Tween: a callback failed, tween killed");
            core->KillSilently();
        }
    }
    std::erase_if(r.active, [](const CorePtr& core) { return !Driven(core); });
    r.updating = false;
}

void TweenManager::KillAll() {
    Registry& r = R();
    // Works on a copy, because releasing captured objects can run destructors that reach the
    // registry again. During an update the lists stay as they are, since the loop is indexing
    // active; the dead entries go at the end of that update or the start of the next.
    std::vector<CorePtr> all;
    all.insert(all.end(), r.active.begin(), r.active.end());
    all.insert(all.end(), r.pending.begin(), r.pending.end());
    if (!r.updating) {
        r.active.clear();
        r.pending.clear();
    }
    for (const CorePtr& core : all) core->KillSilently();
}

size_t TweenManager::Count() {
    const Registry& r = R();
    size_t n = 0;
    for (const CorePtr& core : r.active) n += Driven(core) ? 1 : 0;
    for (const CorePtr& core : r.pending) n += Driven(core) ? 1 : 0;
    return n;
}

}  // namespace engine
