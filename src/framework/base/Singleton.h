#pragma once
// Singleton<T>: a lazy process-wide instance, created by default construction on the first Instance()
// and never replaced while the game runs. Main thread only, so there is no lock.

#include "framework/base/ISingleton.h"

template <class T>
class Singleton : public ISingleton {
public:
    static T& Instance() {
        if (!slot_) {
            slot_ = new T();
            SingletonRegistry::Add([] {
                T* old = slot_;
                slot_ = nullptr;
                delete old;
            });
        }
        return *slot_;
    }
    static bool HasInstance() { return slot_ != nullptr; }

protected:
    Singleton() = default;

private:
    static inline T* slot_ = nullptr;
};
