#pragma once
// ISingleton: the common base of every process-wide manager, and the registry that lets tests tear the
// whole game down between cases.

#include <functional>
#include <vector>

class ISingleton {
public:
    virtual ~ISingleton() = default;
};

class SingletonRegistry {
public:
    // Called by Singleton<T> when an instance is created; `destroy` deletes it and empties its slot.
    static void Add(std::function<void()> destroy);
    // Extra teardown for static state that is not a singleton (stores, caches); run after the singletons.
    static void AddResetHook(std::function<void()> hook);
    // Destroys every singleton, newest first, then runs the reset hooks. Only tests call this.
    static void ResetAllForTests();
    static int Count();
};
