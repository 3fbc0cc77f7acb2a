/*
 * Forwards static calls to the singleton behaviour that actually runs the routines, so callers
 * need no object of their own.
 */
#include "framework/core/CoDelegator.h"

engine::RoutineHandle CoDelegator::Coroutine(engine::Routine routine, std::string name,
                                             const engine::Component* subject) {
    return Instance()->StartCoroutineFor(subject, std::move(routine), std::move(name));
}

void CoDelegator::StopCoroutineEx(const engine::Routine& routine) { Instance()->StopCoroutine(routine); }

void CoDelegator::StopCoroutineEx(engine::RoutineHandle handle) { Instance()->StopCoroutine(handle); }

void CoDelegator::StopCoroutineEx(const std::string& name) {
    // The explicit string_view selects the overload that stops by name rather than by routine or
    // handle.
    Instance()->StopCoroutine(std::string_view(name));
}
