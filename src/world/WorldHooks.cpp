/*
 * Keeps one shared set of hooks, and Clear replaces them all with empty ones.
 */
#include "world/WorldHooks.h"

WorldHooks& WorldHooks::Get() {
    static WorldHooks hooks;
    return hooks;
}

void WorldHooks::Clear() { Get() = WorldHooks{}; }
