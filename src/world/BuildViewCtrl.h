#pragma once
// BuildViewCtrl: what the building and facility view controllers of a world view share: the world root
// and its FactoryView, and the build-event handlers that only find the item's view and pass the event on
// (its overlay, its build start, its look). The subclasses find the views and finish builds their way.

#include "engine/scene/GameObject.h"

class BuildItemData;
class FactoryView;
class IBuild;

class BuildViewCtrl {
public:
    BuildViewCtrl(engine::GameObject* root, FactoryView* factoryView);
    virtual ~BuildViewCtrl() = default;
    BuildViewCtrl(const BuildViewCtrl&) = delete;
    BuildViewCtrl& operator=(const BuildViewCtrl&) = delete;

    // The overlay opens only over the world's current build: the item queued behind it waits unseen.
    void OnShowBuildUI(BuildItemData* item);
    void OnCheckBuildStart(BuildItemData* item);
    void OnWaitBuildTimeChange(BuildItemData* item);
    void RefreshBuildStateView(BuildItemData* item);

    engine::Ref<engine::GameObject> gameObject;
    engine::Ref<engine::Transform> transform;
    FactoryView* factoryView;

protected:
    // The view of an item of this controller's kind; none for another kind or an item without a view.
    virtual IBuild* BuildViewOf(BuildItemData* item) = 0;
};
