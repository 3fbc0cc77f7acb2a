#pragma once
// Service<I, Null>: the one implementation of the service interface I that a layer above binds at boot
// (the app does it all in app/GameBinder.cpp). Until then, and again after the singletons' reset between
// tests, I's null implementation answers; each null logs once, when a caller first reaches it, so a
// build that forgot a binding says so without flooding the log.
//
//     class IWorldCrew { ... };
//     class NullWorldCrew final : public IWorldCrew { ... };
//     using WorldCrew = Service<IWorldCrew, NullWorldCrew>;
//
//     WorldCrew::Get().Recycle();                        // the caller, in the lower layer
//     WorldCrew::Bind(std::make_unique<WorkerCrew>());   // the binder, in the app

#include <memory>
#include <string>

#include "framework/base/ISingleton.h"

template <class I, class Null>
class Service {
public:
    static I& Get() {
        State& s = S();
        return s.bound ? *s.bound : *s.null;
    }
    // Replaces any earlier binding; null unbinds.
    static void Bind(std::unique_ptr<I> impl) { S().bound = std::move(impl); }
    static bool IsBound() { return S().bound != nullptr; }

private:
    struct State {
        std::unique_ptr<I> bound;
        std::unique_ptr<Null> null = std::make_unique<Null>();
    };
    static State& S() {
        static State* s = [] {
            auto* state = new State();
            SingletonRegistry::AddResetHook([state] {
                state->bound.reset();
                state->null = std::make_unique<Null>();  // logs once again in the next test
            });
            return state;
        }();
        return *s;
    }
};

// What a null implementation logs: once per run, a line naming the service and the first call that
// reached it.
class NullServiceLog {
public:
    explicit NullServiceLog(std::string service) : service_(std::move(service)) {}
    // `call`: what was asked and what happens instead ("Recycle: no workers to put away").
    void Reached(const std::string& call) const;
    bool logged() const { return logged_; }

private:
    std::string service_;
    mutable bool logged_ = false;
};
