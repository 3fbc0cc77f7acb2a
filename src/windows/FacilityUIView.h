/*
 * A row is created by FacilityWindow, bound to a facility with SetData, repainted with RefreshData
 * and emptied with ClearData when the list has fewer facilities than rows. The window sorts its
 * rows through FacilityData, moves them through Trans and measures their scroll position through
 * rectTransform.
 */
#pragma once
// FacilityUIView: one row of the facility window: icon, title, description, level, the next level's
// costs, its state and the build / upgrade button. MatUIView: one cost slot (material icon and amount).

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "windows/WindowUtil.h"

class FacilityData;
class FacilityWindow;

class MatUIView {
public:
    explicit MatUIView(engine::GameObject* go);
    engine::Ref<engine::ui::Image> img;
    engine::Ref<engine::ui::Text> txt;
    engine::Ref<engine::GameObject> gameObject;
};

class FacilityUIView {
public:
    FacilityUIView(engine::GameObject* go, FacilityWindow* window);
    ~FacilityUIView();
    FacilityUIView(const FacilityUIView&) = delete;
    FacilityUIView& operator=(const FacilityUIView&) = delete;

    engine::Ref<engine::ui::RectTransform> rectTransform;
    engine::Ref<engine::GameObject> ItemGO;
    engine::Ref<engine::Transform> Trans;
    ::FacilityData* FacilityData = nullptr;
    engine::Ref<engine::ui::Image> imgIcon;
    engine::Ref<engine::ui::Text> txtLv;
    engine::Ref<engine::ui::Text> txtState;
    engine::Ref<engine::ui::Text> txtTittle;
    engine::Ref<engine::ui::Text> txtContent;
    std::vector<std::unique_ptr<MatUIView>> matUIViews;
    engine::Ref<engine::ui::Button> btnBuild;
    engine::Ref<engine::ui::Image> shadowBuild;
    engine::Ref<engine::GameObject> goNew;
    engine::Ref<engine::GameObject> goLock;
    engine::Ref<engine::GameObject> goUpgrade;
    engine::Ref<engine::ui::Text> txtLock;
    std::string curBtnColorStr = "#14C819";
    std::string btnColorStr = "#14C819";
    // Written by FacilityWindow::RefreshUpDown. It starts as In, so a row that was never measured
    // turns on neither hint.
    ScrollInState scrollInState = ScrollInState::In;

    // The leading :: is needed because the field of the same name hides the class inside this
    // scope.
    void SetData(::FacilityData* facility);
    void RefreshData();
    void ClearData();
    void OnBtnBuildClick();
    void StartBuild();

private:
    // Not owned: the window holds its rows in itemProxyList and so outlives them.
    FacilityWindow* window_;
};
