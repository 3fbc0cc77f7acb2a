/*
 * Checks states that carry further states, called packages, which run along with them. The owner's
 * enter, logic and exit callbacks come first, then those of its packages, depth first in the order
 * attached. A package shares its owner's state machine and id, so it can declare the owner ready
 * to leave. Attaching null, or a package that would lead back to its owner, is refused with an
 * error.
 */
#include "framework/states/PackageState.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/fsm/StateMachine.h"

namespace {

enum class S : int32_t { A, B };
enum class T : int32_t { Go };
using Machine = engine::fsm::StateMachine<S, S, T>;
using Package = Tallow::PackageState<S, T>;

class PackageStateTest : public ::testing::Test {
protected:
    // A package state whose callbacks record "<name>.<op>".
    std::unique_ptr<Package> Recording(const std::string& name, bool needsExitTime = false) {
        // The name is captured by value because the parameter is gone by the time the callbacks
        // run. They also write to this fixture's trace, so the machine holding the state must not
        // outlive the fixture.
        return std::make_unique<Package>([this, name](auto&) { trace.push_back(name + ".enter"); },
                                         [this, name](auto&) { trace.push_back(name + ".logic"); },
                                         [this, name](auto&) { trace.push_back(name + ".exit"); },
                                         Package::Predicate{}, needsExitTime);
    }
    // Joins the recorded calls with spaces and clears them, so each call returns just what
    // happened since the last one.
    std::string Take() {
        std::string out;
        for (const auto& e : trace) out += (out.empty() ? "" : " ") + e;
        trace.clear();
        return out;
    }
    std::vector<std::string> trace;
};

TEST_F(PackageStateTest, OwnCallbacksFirstThenPackagesInOrderAttached) {
    Machine m;
    auto owner = Recording("own");
    auto first = Recording("p1");
    first->AddPackageState(Recording("p1a"));  // a package of a package runs with its parent
    // AddPackageState returns the state it was called on, not the one it attached. The chained
    // call thus makes p2 a sibling of p1, while p1a sits below p1.
    Package* chained = owner->AddPackageState(std::move(first))->AddPackageState(Recording("p2"));
    EXPECT_EQ(chained, owner.get());
    m.AddState(S::A, std::move(owner));
    m.AddState(S::B);
    bool go = false;
    m.AddTransition(S::A, S::B, [&] { return go; });
    m.Init();
    m.OnLogic();
    go = true;
    // The transition is checked before the state's logic runs, so this update adds the exits but
    // no second round of logic to the trace.
    m.OnLogic();
    EXPECT_EQ(Take(),
              "own.enter p1.enter p1a.enter p2.enter own.logic p1.logic p1a.logic p2.logic "
              "own.exit p1.exit p1a.exit p2.exit");
}

TEST_F(PackageStateTest, PackagesDeclareExitForTheirOwnerWhenAttachedBeforeOrAfterAdding) {
    for (bool attachAfterAdding : {false, true}) {
        Machine m;
        auto owner = std::make_unique<Package>(Package::Action{}, Package::Action{}, Package::Action{},
                                               Package::Predicate{}, true);
        bool done = false;
        // The owner needs permission to leave, yet only this package ever gives it. That works
        // only if the package's fsm points to the owner's machine. Its logic reads done by
        // reference, so the test can set it later.
        auto step = std::make_shared<Package>(Package::Action{}, [&](auto& self) {
            if (done) self.fsm->StateCanExit();
        });
        if (!attachAfterAdding) owner->AddPackageState(step);
        Package* added = m.AddState(S::A, std::move(owner));
        // The owner already belongs to a machine here, so attaching must hand over fsm and id
        // straight away; in the other order they arrive when the owner is added.
        if (attachAfterAdding) added->AddPackageState(step);
        m.AddState(S::B);
        m.AddTransition(S::A, S::B);
        m.Init();
        using Owner = engine::fsm::IStateMachine<S, T>;
        ASSERT_EQ(step->fsm, static_cast<Owner*>(&m));
        EXPECT_EQ(step->id, S::A);
        // The transition to B has no condition, so only the missing permission keeps the machine
        // in A.
        m.OnLogic();
        EXPECT_EQ(m.ActiveStateId(), S::A);
        done = true;
        m.OnLogic();
        EXPECT_EQ(m.ActiveStateId(), S::B) << attachAfterAdding;
    }
}

TEST_F(PackageStateTest, RefusesNullAndCycles) {
    std::vector<std::string> errors;
    int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view msg) {
        if (level == engine::LogLevel::Error) errors.emplace_back(msg);
    });
    auto a = std::make_shared<Package>();
    auto b = std::make_shared<Package>();
    a->AddPackageState(b);
    // b is already a package of a, so this link would close the loop a, b, a. Refusing it leaves b
    // without packages and a with one.
    b->AddPackageState(a);  // would make a run itself for ever
    a->AddPackageState(a);
    a->AddPackageState(nullptr);
    // The sink refers to the local errors vector and must be gone before that vector is.
    engine::Log::RemoveSink(sink);
    EXPECT_EQ(a->packageStates.size(), 1u);
    EXPECT_TRUE(b->packageStates.empty());
    EXPECT_EQ(errors.size(), 3u);
}

}  // namespace
