/*
 * Keeps the destroyers and the reset hooks in function-local statics, so each list exists at its
 * first use, even during another file's static initialisation.
 */
#include "framework/base/ISingleton.h"

namespace {
std::vector<std::function<void()>>& Destroyers() {
    static std::vector<std::function<void()>> list;
    return list;
}
std::vector<std::function<void()>>& Hooks() {
    static std::vector<std::function<void()>> list;
    return list;
}
}  // namespace

void SingletonRegistry::Add(std::function<void()> destroy) { Destroyers().push_back(std::move(destroy)); }

void SingletonRegistry::AddResetHook(std::function<void()> hook) { Hooks().push_back(std::move(hook)); }

void SingletonRegistry::ResetAllForTests() {
    // A destructor may touch another singleton and so create it again: loop until nothing is left.
    while (!Destroyers().empty()) {
        // Moved out first because a destroyer may add to the registry while this list is being
        // walked; such additions wait for the next round.
        auto list = std::move(Destroyers());
        Destroyers().clear();
        for (auto it = list.rbegin(); it != list.rend(); ++it) (*it)();
    }
    // Hooks stay registered and run again at the next reset, unlike destroyers, which are used
    // once.
    for (auto& hook : Hooks()) hook();
}

int SingletonRegistry::Count() { return static_cast<int>(Destroyers().size()); }
