#pragma once
// PackageState: a state that carries further states as packages (an animation step, a walk step, ...).
// Each operation runs the state's own callbacks first, then the same operation of every package in the
// order attached. Packages act on behalf of their owner: they see the owner's machine as `fsm` and id as
// `id`, so a package that declares StateCanExit declares it for the owner.

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/fsm/State.h"

namespace Tallow {

template <class TStateId, class TTrigger>
class PackageState : public engine::fsm::State<TStateId, TTrigger> {
public:
    using Base = engine::fsm::State<TStateId, TTrigger>;
    using Action = typename Base::Action;
    using Predicate = typename Base::Predicate;

    explicit PackageState(Action onEnter = {}, Action onLogic = {}, Action onExit = {},
                          Predicate canExit = {}, bool needsExitTime = false, bool isGhostState = false)
        : Base(std::move(onEnter), std::move(onLogic), std::move(onExit), std::move(canExit), needsExitTime,
               isGhostState) {}

    // Appends a package and returns this state, for chaining. A package belongs to one state only; one
    // that already contains this state is refused (it would run forever).
    PackageState* AddPackageState(std::shared_ptr<PackageState> packageState) {
        if (!packageState) {
            engine::Log::Error("PackageState: null package ignored");
            return this;
        }
        if (packageState->Contains(this)) {
            engine::Log::Error("PackageState: a package may not contain its own owner; ignored");
            return this;
        }
        packageStates.push_back(std::move(packageState));
        if (this->fsm) Adopt(*packageStates.back());
        return this;
    }

    // Called by the machine when the state is added: hands the machine down to every package.
    void Init() override {
        Base::Init();
        for (auto& p : packageStates) Adopt(*p);
    }

    void OnEnter() override {
        Base::OnEnter();
        for (auto& p : packageStates) {
            p->timer.Reset();
            p->OnEnter();
        }
    }

    void OnLogic() override {
        Base::OnLogic();
        for (auto& p : packageStates) p->OnLogic();
    }

    void OnExit() override {
        Base::OnExit();
        for (auto& p : packageStates) p->OnExit();
    }

    std::vector<std::shared_ptr<PackageState>> packageStates;

private:
    void Adopt(PackageState& p) {
        p.fsm = this->fsm;
        p.id = this->id;
        p.Init();
    }

    bool Contains(const PackageState* state) const {
        if (state == this) return true;
        for (const auto& p : packageStates) {
            if (p->Contains(state)) return true;
        }
        return false;
    }
};

}  // namespace Tallow
