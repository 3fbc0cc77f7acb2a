/*
 * Keeps one set of hooks in a function-local static, created on first use; Clear overwrites it
 * with empty ones.
 */
#include "framework/core/LaunchHooks.h"

LaunchHooks& LaunchHooks::Get() {
    static LaunchHooks hooks;
    return hooks;
}

void LaunchHooks::Clear() { Get() = LaunchHooks{}; }
