#pragma once
// CoDelegator: the routine runner for code that has no scene object of its own.

#include <string>

#include "engine/routine/Routine.h"
#include "framework/base/SingletonMonoBehavior.h"

class CoDelegator : public SingletonMonoBehavior<CoDelegator> {
public:
    static engine::RoutineHandle Coroutine(engine::Routine routine, std::string name = {});
    static void StopCoroutineEx(const engine::Routine& routine);
    static void StopCoroutineEx(engine::RoutineHandle handle);
    static void StopCoroutineEx(const std::string& name);
};
