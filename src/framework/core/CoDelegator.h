#pragma once
// CoDelegator: the routine runner for code that has no scene object of its own.

#include <string>

#include "engine/routine/Routine.h"
#include "framework/base/SingletonMonoBehavior.h"

class CoDelegator : public SingletonMonoBehavior<CoDelegator> {
public:
    // `subject`: the behaviour the routine works for, if any; the routine stops when it is destroyed,
    // so a routine that uses its object never resumes on a freed one.
    static engine::RoutineHandle Coroutine(engine::Routine routine, std::string name = {},
                                           const engine::Component* subject = nullptr);
    static void StopCoroutineEx(const engine::Routine& routine);
    static void StopCoroutineEx(engine::RoutineHandle handle);
    static void StopCoroutineEx(const std::string& name);
};
