#include "framework/tutorial/BaseTutorial.h"

#include <cstdint>

#include "engine/assets/Prefab.h"
#include "engine/core/Log.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "framework/save/LocalSave.h"
#include "framework/save/SaveKeys.h"
#include "framework/util/LocalAssetMgr.h"

namespace K = SaveKeys::BaseTutorial;

TutorialCore::TutorialCore(std::string stepTypeName, int lastStep) : strType(std::move(stepTypeName)) {
    m_featuresOpenID = LocalSave::GetInt(K::FeaturesOpenIDKey(strType), 0);
    m_gameCount = LocalSave::GetInt(K::GameCount, 0);
    m_isEnd = LocalSave::GetBool(K::IsEndKey(strType), false);
    // A damaged save must not put the tutorial before its first step, nor past its last, where no step
    // would ever end it (and the ad offers would wait for it for good).
    if (m_featuresOpenID < 0 || m_featuresOpenID > lastStep) {
        engine::Log::Error("Tutorial " + strType + ": saved step " + std::to_string(m_featuresOpenID) +
                           " is not a step; starting from the first");
        m_featuresOpenID = 0;
    }
}

TutorialCore::~TutorialCore() {
    // The markers belong to the scene; they go with it.
}

void TutorialCore::SetFeaturesOpenID(int value) {
    m_featuresOpenID = value;
    LocalSave::SetInt(K::FeaturesOpenIDKey(strType), value);
}

void TutorialCore::SetGameCount(int value) {
    m_gameCount = value;
    LocalSave::SetInt(K::GameCount, value);
}

void TutorialCore::SetIsEnd(bool value) {
    m_isEnd = value;
    LocalSave::SetBool(K::IsEndKey(strType), value);
}

void TutorialCore::Begin() {
    // Saturates: a saved count at the top of the range must not wrap round and start the tutorial over.
    if (!IsEnd() && GameCount() < INT32_MAX) SetGameCount(GameCount() + 1);
    if (GameCount() > 1) {
        if (!IsEnd()) engine::Log::Info("Tutorial " + strType + " was left unfinished; it is over");
        SetIsEnd(true);
        return;
    }
    if (IsEnd()) return;  // finished on the first start: nothing to point at any more
    SetObj();
    InitMsg();
    HideAll();
}

void TutorialCore::OpenFeaturesNumber(int typeNum) { SetFeaturesOpenID(typeNum); }

void TutorialCore::CheckStepNext(int step) {
    if (!IsInFeature()) return;
    // A repeated report of a step already passed, or an early one of a later step, changes
    // nothing.
    if (FeaturesOpenID() != step) return;
    // The new step is stored before the refresh, so an override reading FeaturesOpenID sees the
    // step to show.
    OpenFeaturesNumber(step + 1);
    RefreshFeature(false);
}

void TutorialCore::FeatureEnd() {
    // Skips a second save when already over, but the markers are hidden either way.
    if (!IsEnd()) SetIsEnd(true);
    HideAll();
}

void TutorialCore::StartBattle() {
    if (!IsInFeature()) return;
    LookCamera();
    RefreshFeature(false);
}

void TutorialCore::LookCamera() {
    engine::Camera* cam = engine::Camera::main();
    if (auto* world = transWorld.Get(); world && cam) world->SetRotation(cam->transform().rotation());
}

void TutorialCore::HideAll() {
    // A marker that failed to load or no longer exists gives null and is skipped.
    for (auto* ref : {&transUI, &transWorld, &transScale})
        if (auto* t = ref->Get()) t->gameObject().SetActive(false);
}

void TutorialCore::SetUI(engine::Transform* transF, const engine::Vec3& pos) {
    engine::Transform* finger = transUI.Get();
    if (!finger || !transF) return;
    // Parent first: the local scale and sibling order set below are relative to it.
    finger->SetParent(transF, false);
    finger->SetLocalScale(engine::Vec3(1.0f));
    finger->SetPosition(pos);
    finger->SetAsLastSibling();
    finger->gameObject().SetActive(true);
}

void TutorialCore::SetObj() {
    auto make = [](const char* name) -> engine::Transform* {
        auto prefab = LocalAssetMgr::Instance().Load_Prefab(name);  // logs a missing asset
        if (!prefab) return nullptr;
        engine::GameObject* go = engine::Instantiate(prefab);
        if (!go) return nullptr;
        engine::Scene::Current().DontDestroyOnLoad(go);
        return &go->transform();
    };
    // Makes only the markers that are missing, so calling this again does not duplicate existing
    // ones.
    if (!transUI) transUI = make(kFingerUI);
    if (!transWorld) transWorld = make(kFingerWorld);
    if (!transScale) transScale = make(kArrowTip);
}
