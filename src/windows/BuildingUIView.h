/*
 * Declares row objects that outlive the data they show: SetData binds a model object and ClearData
 * lets it go, so one row can serve different parts in turn. Model objects and the window are plain
 * pointers that the rows never delete.
 */
#pragma once
// BuildingUIView: one row of the station window: a building part's icon, title, state and build
// button. SubTitleUIView: the heading of one building above its parts.

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "windows/WindowUtil.h"

class BuildingData;
class BuildingItemData;
class SSWindow;

class SubTitleUIView {
public:
    explicit SubTitleUIView(engine::GameObject* go);
    engine::Ref<engine::GameObject> gameObject;
    engine::Ref<engine::Transform> transform;
    ItemState itemState = ItemState::None;
    BuildingData* buildingData = nullptr;
    engine::Ref<engine::ui::Text> txtTitle;

    void SetData(BuildingData* building);
    void ClearData();
};

class BuildingUIView {
public:
    // A null window is accepted; StartBuild then skips closing it.
    BuildingUIView(engine::GameObject* go, SSWindow* window);
    ~BuildingUIView();
    // Not copyable: the click listener is keyed by this object's address and calls back into it.
    BuildingUIView(const BuildingUIView&) = delete;
    BuildingUIView& operator=(const BuildingUIView&) = delete;

    engine::Ref<engine::ui::RectTransform> rectTransform;
    engine::Ref<engine::GameObject> ItemGO;
    engine::Ref<engine::Transform> Trans;
    ItemState itemState = ItemState::None;
    // Hides the class BuildingData inside this class, so the type must be written ::BuildingData
    // here.
    BuildingItemData* BuildingData = nullptr;
    engine::Ref<engine::ui::Image> imgBg;
    engine::Ref<engine::ui::Image> imgIcon;
    engine::Ref<engine::ui::Text> txtState;
    engine::Ref<engine::ui::Text> txtTittle;
    engine::Ref<engine::ui::Button> btnBuild;
    engine::Ref<engine::ui::Image> shadowBuild;
    engine::Ref<engine::GameObject> goNew;
    engine::Ref<engine::GameObject> goLock;
    engine::Ref<engine::GameObject> goUpgrade;
    engine::Ref<engine::ui::Text> txtLock;
    std::string curBtnColorStr = "#14C819";
    // RefreshData sets both colour strings to the same value: green when the part can be tapped,
    // blue while it is scheduled.
    std::string btnColorStr = "#14C819";
    ScrollInState scrollInState = ScrollInState::In;

    void SetData(BuildingItemData* part);
    void RefreshData();
    void ClearData();
    void OnBtnBuildClick();
    void StartBuild();
    void SuccessAD(BuildingItemData* part);

private:
    SSWindow* window_;
    // The last keys written to the lock and state texts, compared to skip repeated writes.
    std::string lockKey_, stateKey_;
    void SetLock(bool shown, const std::string& key);
    void SetState(const std::string& key);
};
