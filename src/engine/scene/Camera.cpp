/*
 * Cameras enter a shared list when enabled and leave it when disabled, destroyed or deleted.
 * Camera::main() filters that list and searches the scene only when several cameras qualify;
 * Light::main() searches the scene on each call.
 */
#include "engine/scene/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/scene/FieldReader.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> all;
    return all;
}
bool IsMain(Camera* c) {
    const GameObject& go = c->gameObject();
    // Only the first camera on an object counts, which matches the scene search in main(), where
    // GetComponent also yields the first.
    return c->IsActiveAndEnabled() && !go.IsDestroying() && go.CompareTag("MainCamera") &&
           go.GetComponent<Camera>() == c;
}
}  // namespace

Camera* Camera::main() {
    Camera* found = nullptr;
    int count = 0;
    for (Camera* c : Enabled())
        if (IsMain(c)) {
            found = c;
            ++count;
        }
    // With one match the list's order does not matter; with none, found is still null.
    if (count <= 1) return found;
    // Several: the first in the scene's order, as a search of the scene finds it.
    for (GameObject* go : Scene::Current().FindWithTag("MainCamera"))
        if (auto* c = go->GetComponent<Camera>(); c && c->IsActiveAndEnabled()) return c;
    return nullptr;
}

void Camera::OnEnable() {
    // The check keeps an entry unique; a duplicate would make one camera count as two in main().
    if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end()) Enabled().push_back(this);
}
void Camera::OnDisable() { std::erase(Enabled(), this); }
void Camera::OnDestroy() { std::erase(Enabled(), this); }
// Objects made during a teardown go without notifications.
Camera::~Camera() { std::erase(Enabled(), this); }

void Camera::Load(FieldReader& f) {
    // The current value is passed as the default, so an absent or bad field leaves it unchanged.
    fieldOfView = f.Float("fieldOfView", fieldOfView);
    nearClip = f.Float("near", nearClip);
    farClip = f.Float("far", farClip);
    orthographic = f.Bool("orthographic", orthographic);
    orthographicSize = f.Float("orthographicSize", orthographicSize);
    background = f.ColorValue("background", background);
    depth = f.Int("depth", depth);
}

Light* Light::main() { return Scene::Current().FindObjectOfType<Light>(); }

void Light::Load(FieldReader& f) {
    color = f.ColorValue("color", color);
    intensity = f.Float("intensity", intensity);
    ambient = f.ColorValue("ambient", ambient);
}

}  // namespace engine
