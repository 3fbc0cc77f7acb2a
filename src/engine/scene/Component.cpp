/*
 * Drives a component through its life by comparing the state it should be in with flags of what
 * was already raised. SetEnabled goes through RefreshEnabledState, which raises Awake, OnEnable
 * and OnDisable; RunDestroy ends the life and turns later refreshes into no-ops. Routines are
 * started with the component as owner, so that disabling or destroying it can stop them.
 */
#include "engine/scene/Component.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }

const std::vector<std::unique_ptr<Component>>& Component::SiblingComponents() const {
    static const std::vector<std::unique_ptr<Component>> none;
    return gameObject_ ? gameObject_->components() : none;
}

std::string Component::TypeName() const {
    std::string name = ComponentRegistry::NameOf(typeid(*this));
    if (!name.empty()) return name;
    int status = 0;
    // The demangled name is malloc'ed, so it is copied and then freed; on failure the raw name is
    // used. Only the part after the last :: is kept: engine::Camera gives Camera.
    char* d = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
    std::string full = (status == 0 && d) ? d : typeid(*this).name();
    std::free(d);
    auto at = full.rfind("::");
    return at == std::string::npos ? full : full.substr(at + 2);
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    RefreshEnabledState();
}

bool Component::IsActiveAndEnabled() const {
    return live_ && gameObject_ && gameObject_->activeInHierarchy() && enabled_;
}

void Component::RefreshEnabledState() {
    if (destroyed_ || !gameObject_) return;
    if (gameObject_->activeInHierarchy() && !awoken_) {
        // Set before the call, so that a SetEnabled inside Awake re-enters here without raising
        // Awake twice. enabled_ plays no part: a disabled component on an active object still
        // awakes.
        awoken_ = true;
        Awake();
        if (destroyed_) return;
    }
    // Worked out after Awake, which may have changed enabled_ or already led to OnEnable.
    bool shouldLive = gameObject_->activeInHierarchy() && enabled_ && !destroyed_;
    if (shouldLive && !live_) {
        live_ = true;
        OnEnable();
    } else if (!shouldLive && live_) {
        live_ = false;
        OnDisable();
        // Comes after OnDisable, so that routines started in there are stopped as well.
        RoutineScheduler::StopAll(this);
    }
}

void Component::RunDestroy() {
    if (destroyed_) return;
    if (live_) {
        live_ = false;
        OnDisable();
    }
    RoutineScheduler::StopFor(this);
    // A component that never awoke gets no OnDestroy.
    if (awoken_) OnDestroy();
    RoutineScheduler::StopFor(this);  // OnDestroy may have started one
    destroyed_ = true;
    if (gameObject_) gameObject_->ComponentsChanged();
}

RoutineHandle Component::StartCoroutine(Routine routine, std::string name) {
    return RoutineScheduler::Start(std::move(routine), this, std::move(name));
}
RoutineHandle Component::StartCoroutineFor(const Component* subject, Routine routine, std::string name) {
    return RoutineScheduler::Start(std::move(routine), this, std::move(name), subject);
}
void Component::StopCoroutine(RoutineHandle handle) { RoutineScheduler::Stop(handle); }
void Component::StopCoroutine(const Routine& routine) { RoutineScheduler::Stop(routine); }
void Component::StopCoroutine(std::string_view name) { RoutineScheduler::StopByName(this, name); }
void Component::StopAllCoroutines() { RoutineScheduler::StopAll(this); }

}  // namespace engine
