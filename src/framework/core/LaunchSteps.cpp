/*
 * Stores the calls registered for start-up, the frame loop and the application events, and runs
 * them on request. Each kind has its own CallTable, sorted by slot and then order, inside one
 * Registry that R() creates on first use. The Add functions only store, and the Run functions call
 * what is there for the slots asked for, so a call must be registered before its moment comes. The
 * first start-up failure is kept there too.
 */
#include "framework/core/LaunchSteps.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/core/Log.h"
#include "framework/base/ISingleton.h"

namespace {

// Calls kept in run order under (slot, order); a second call under the same key replaces the first.
template <class Fn>
class CallTable {
public:
    struct Entry {
        int32_t slot;
        int32_t order;
        std::string name;
        std::shared_ptr<const Fn> fn;
    };

    // Keeps entries_ sorted with each key unique. With (1, 0) and (3, 0) stored, (1, 5) goes
    // between them, while a second (3, 0) takes over the old entry. An empty call is dropped here
    // because Run does not check before calling.
    void Put(int32_t slot, int32_t order, std::string name, Fn fn) {
        if (!fn) {
            engine::Log::Error("LaunchSteps: " + name + " registered without a call; ignored");
            return;
        }
        auto at = std::lower_bound(entries_.begin(), entries_.end(), std::pair(slot, order),
                                   [](const Entry& e, const std::pair<int32_t, int32_t>& key) {
                                       return std::pair(e.slot, e.order) < key;
                                   });
        auto made = std::make_shared<const Fn>(std::move(fn));
        if (at != entries_.end() && at->slot == slot && at->order == order) {
            at->name = std::move(name);
            // Only the pointer is swapped, so a Run that already copied the old call can still
            // finish with it.
            at->fn = std::move(made);
        } else {
            entries_.insert(at, Entry{slot, order, std::move(name), std::move(made)});
        }
    }

    // Runs the calls of slots first … last. The list is copied first, so a call may register others
    // (they run from the next time on) without pulling a running call from under itself.
    template <class... Args>
    void Run(int32_t first, int32_t last, Args&&... args) const {
        std::vector<std::shared_ptr<const Fn>> due;
        for (const Entry& e : entries_)
            if (e.slot >= first && e.slot <= last) due.push_back(e.fn);
        // `args` are not forwarded, because several calls may receive the same ones and a move
        // could empty them for the next.
        for (const auto& fn : due) (*fn)(args...);
    }

    std::vector<std::string> Names(int32_t first, int32_t last) const {
        std::vector<std::string> names;
        for (const Entry& e : entries_)
            if (e.slot >= first && e.slot <= last) names.push_back(e.name);
        return names;
    }

private:
    std::vector<Entry> entries_;
};

struct Registry {
    CallTable<LaunchSteps::Call> startup;
    CallTable<LaunchSteps::Call> updates;
    CallTable<std::function<void(engine::GameObject&)>> onCreate;
    CallTable<LaunchSteps::Call> onStartBattle;
    CallTable<std::function<void(bool)>> onPause;
    // Held by pointer so that a call keeps what it captured (and any state it changes) while it runs.
    std::shared_ptr<std::function<void(int)>> closeGroup;
    std::shared_ptr<std::function<void(GameState)>> openStateWindow;
    std::string failure;
};

// The registry is never deleted, so it can still be reached while other statics are destroyed at
// exit. The reset hook is added once, together with it.
Registry& R() {
    static Registry* registry = [] {
        auto* r = new Registry();
        SingletonRegistry::AddResetHook([] { LaunchSteps::Clear(); });
        return r;
    }();
    return *registry;
}

int32_t Value(StartupRow row) { return static_cast<int32_t>(row); }
int32_t Value(FrameSlot slot) { return static_cast<int32_t>(slot); }

}  // namespace

void LaunchSteps::AddStartup(StartupRow row, int order, std::string name, Call call) {
    R().startup.Put(Value(row), order, std::move(name), std::move(call));
}

// Uses order 0, so a second update added to the same slot this way replaces the first. The
// overload with `order` lets both run.
void LaunchSteps::AddUpdate(FrameSlot slot, std::string name, Call call) {
    R().updates.Put(Value(slot), 0, std::move(name), std::move(call));
}

void LaunchSteps::AddUpdate(FrameSlot slot, int order, std::string name, Call call) {
    R().updates.Put(Value(slot), order, std::move(name), std::move(call));
}

void LaunchSteps::AddOnCreate(int order, std::string name, std::function<void(engine::GameObject&)> call) {
    R().onCreate.Put(0, order, std::move(name), std::move(call));
}

void LaunchSteps::AddOnStartBattle(int order, std::string name, Call call) {
    R().onStartBattle.Put(0, order, std::move(name), std::move(call));
}

void LaunchSteps::AddOnPause(int order, std::string name, std::function<void(bool)> call) {
    R().onPause.Put(0, order, std::move(name), std::move(call));
}

void LaunchSteps::SetStateWindows(std::function<void(int)> closeGroup,
                                  std::function<void(GameState)> openStateWindow) {
    // The pointer is set even for an empty function, which is why CloseGroupWindow and
    // OpenStateWindow test both.
    R().closeGroup = std::make_shared<std::function<void(int)>>(std::move(closeGroup));
    R().openStateWindow = std::make_shared<std::function<void(GameState)>>(std::move(openStateWindow));
}

void LaunchSteps::RunStartup(StartupRow row) { R().startup.Run(Value(row), Value(row)); }

void LaunchSteps::RunUpdates(FrameSlot first, FrameSlot last) { R().updates.Run(Value(first), Value(last)); }

void LaunchSteps::RunOnCreate(engine::GameObject& launchObject) { R().onCreate.Run(0, 0, launchObject); }

void LaunchSteps::RunOnStartBattle() { R().onStartBattle.Run(0, 0); }

void LaunchSteps::RunOnPause(bool paused) { R().onPause.Run(0, 0, paused); }

void LaunchSteps::CloseGroupWindow(int group) {
    // The copy keeps the function alive if it calls SetStateWindows or Clear while running.
    const auto close = R().closeGroup;
    if (close && *close) (*close)(group);
}

void LaunchSteps::OpenStateWindow(GameState state) {
    const auto open = R().openStateWindow;
    if (open && *open) (*open)(state);
}

std::vector<std::string> LaunchSteps::StartupNames(StartupRow row) {
    return R().startup.Names(Value(row), Value(row));
}

std::vector<std::string> LaunchSteps::UpdateNames() { return R().updates.Names(0, kFrameSlotCount - 1); }

// Assigns a fresh Registry in place, so the object behind R() stays the same; the failure text
// goes too.
void LaunchSteps::Clear() { R() = Registry(); }

void LaunchSteps::Fail(const std::string& why) {
    // An empty `failure` means none so far, so an empty `why` is given a text; otherwise the next
    // Fail would overwrite it.
    if (!R().failure.empty()) return;
    R().failure = why.empty() ? std::string("start-up failed") : why;
    engine::Log::Error(R().failure);
}

const std::string& LaunchSteps::Failure() { return R().failure; }
