/*
 * Picks the camera used for pointer events and reduces the hits on a canvas to the topmost one.
 * Load only stores the camera's path; eventCamera resolves it on demand and keeps the result in
 * TargetCamera. Raycast appends at most one result to a list that may already hold hits from
 * elsewhere.
 */
#include "framework/window/ZoGraphicRaycaster.h"

#include "engine/core/Log.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"

void ZoGraphicRaycaster::Awake() { canvas_ = GetComponent<engine::ui::Canvas>(); }

void ZoGraphicRaycaster::Load(engine::FieldReader& f) {
    GraphicRaycaster::Load(f);
    targetCameraPath_ = f.String("TargetCamera");
    // Kept for the error in eventCamera, which can arise long after the reader was used.
    where_ = f.Where();
}

engine::ui::Canvas* ZoGraphicRaycaster::canvas() const {
    // Before Awake has run canvas_ is empty, so the component is looked up afresh; this const
    // method does not store it.
    if (auto* c = canvas_.Get()) return c;
    return GetComponent<engine::ui::Canvas>();
}

engine::Camera* ZoGraphicRaycaster::eventCamera() {
    if (auto* cam = TargetCamera.Get()) return cam;
    if (!targetCameraPath_.empty()) {
        engine::GameObject* go = engine::Scene::Current().Find(targetCameraPath_);
        if (auto* cam = go ? go->GetComponent<engine::Camera>() : nullptr) {
            TargetCamera = cam;
            return cam;
        }
        if (!reportedMissing_) {
            // The lookup repeats on each call until it succeeds, but the error is logged once.
            reportedMissing_ = true;
            engine::Log::Error(where_ + ": TargetCamera \"" + targetCameraPath_ +
                               "\" names no camera; using the main camera until it exists");
        }
        // Not stored in TargetCamera, so the named camera takes over as soon as it exists.
        return engine::Camera::main();
    }
    engine::Camera* cam = engine::Camera::main();
    TargetCamera = cam;
    return cam;
}

void ZoGraphicRaycaster::Raycast(const engine::ui::PointerEventData& data,
                                 std::vector<engine::ui::RaycastResult>& out) {
    m_RaycastResults.clear();
    CollectHits(data.position, m_RaycastResults);
    if (m_RaycastResults.empty()) return;
    // Hits come topmost first; equal depths cannot occur within one canvas's draw order.
    engine::ui::RaycastResult best = m_RaycastResults.front();
    // Set before the push, so it equals the result's position in the shared list: with two hits
    // already in out, this one gets 2.
    best.index = static_cast<int>(out.size());
    out.push_back(best);
}
