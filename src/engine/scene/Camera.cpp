#include "engine/scene/Camera.h"

#include "engine/scene/FieldReader.h"
#include "engine/scene/Scene.h"

namespace engine {

Camera* Camera::main() {
    for (GameObject* go : Scene::Current().FindWithTag("MainCamera"))
        if (auto* c = go->GetComponent<Camera>(); c && c->IsActiveAndEnabled()) return c;
    return nullptr;
}

void Camera::Load(FieldReader& f) {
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
