#pragma once
// The animation step shared by the workers' machines and the reward figures' machines.

#include <memory>
#include <string>

#include "framework/states/PackageState.h"
#include "workers/WorkerView.h"

namespace worker_anim {

// The animation step attached to other states: the trigger on enter, reset on exit.
template <class S>
std::shared_ptr<Tallow::PackageState<S, WorkerTrigger>> Ani(WorkerView* w, std::string name) {
    using Pkg = Tallow::PackageState<S, WorkerTrigger>;
    return std::make_shared<Pkg>(
        [w, name](auto&) {
            if (w->peopleViewProxy) w->peopleViewProxy->SetTrigger(name);
        },
        typename Pkg::Action{},
        [w, name](auto&) {
            if (w->peopleViewProxy) w->peopleViewProxy->ReSetTrigger(name);
        });
}

}  // namespace worker_anim
