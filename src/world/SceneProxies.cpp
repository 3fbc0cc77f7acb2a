/*
 * Gives life to small objects placed in the world. Decorations work out an asset path from their
 * object's name and load the model under themselves, doors count who is in their trigger and slide
 * a panel between two stored positions, and the build-point tool swaps tagged pieces for copies of
 * a marker. Values read in Load feed the later Awake or click handling, so they have to be in
 * place first. Listeners and messages of the shop button are added on enable and taken off on
 * disable with the same keys.
 */
#include "world/SceneProxies.h"

#include <algorithm>

#include "engine/assets/Prefab.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "framework/msg/Send.h"
#include "framework/proxy/PointProxy.h"
#include "framework/util/LocalAssetMgr.h"
#include "model/factory/FactoryMgr.h"

using engine::Vec3;

namespace {

// A clone's name without the pool's "(Clone)".
std::string PlainName(const std::string& name) {
    const std::string tail = "(Clone)";
    // Strictly longer, so a name that is nothing but the suffix is kept instead of becoming empty.
    if (name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0)
        return name.substr(0, name.size() - tail.size());
    return name;
}

}  // namespace

// In factory 2 an object named "Alloy(Clone)" gives "World_2/Mat/Alloy_w2". Renaming a decoration
// therefore changes what it shows.
std::string MatShowProxy::AssetPath() const {
    int f = FactoryMgr::Instance().CurFactoryID();
    return engine::Format("World_{0}/Mat/{1}_w{2}", f, PlainName(gameObject().name()), f);
}

std::string ParShowProxy::AssetPath() const { return "Particle/" + PlainName(gameObject().name()); }

void MatShowProxy::Start() {
    if (shown_) return;
    shown_ = true;
    ShowPar();
}

void MatShowProxy::ShowPar() {
    auto prefab = LocalAssetMgr::Instance().Load_Prefab(AssetPath());
    if (!prefab) return;  // logged by the loader
    engine::GameObject* go = engine::Instantiate(*prefab, &transform());
    if (!go) return;
    // Clears whatever placement the prefab was saved with, so the model sits exactly on its parent
    // and takes its size and direction.
    go->transform().SetLocalPosition(Vec3(0.0f));
    go->transform().SetLocalEulerAngles(Vec3(0.0f));
    go->transform().SetLocalScale(Vec3(1.0f));
}

// The current values serve as defaults, so a field that is absent keeps the one from the class.
// The offset must be known before Awake computes EndPos from it.
void DoorProxy::Load(engine::FieldReader& fields) {
    offset = fields.Float("offset", offset);
    duration = fields.Float("duration", duration);
}

void DoorProxy::Awake() {
    if (transform().childCount() > 0) transDoor = transform().GetChild(0);
    if (!transDoor) {
        engine::Log::Error("DoorProxy: " + gameObject().name() + " has no door panel child");
        return;
    }
    StartPos = transDoor->localPosition();
    // Slides along the panel's own y axis, not its parent's. An unrotated panel at y = 1 with
    // offset -1.224 ends at y = -0.224; a rotated one moves along its tilted axis.
    EndPos = StartPos + (transDoor->localRotation() * Vec3(0, 1, 0)) * offset;
    layerMask = engine::Layers::NameToLayer("People");
}

void DoorProxy::OnReuse() {
    // The tween is stopped before the panel is reset, otherwise a slide still running would move
    // it away again.
    tw.Kill();
    isOpen = false;
    peopleNum = 0;
    if (transDoor) transDoor->SetLocalPosition(StartPos);
}

void DoorProxy::OnTriggerEnter(engine::Collider& other) {
    ++peopleNum;
    if (peopleNum > 0 && other.layer() == layerMask && layerMask >= 0) OpenDoor(true);
}

void DoorProxy::OnTriggerExit(engine::Collider& other) {
    // The count before the decrement tells the last one leaving from a stray exit at zero, as both
    // end at 0. With two people inside, the first exit sees 2 and leaves the door open, the second
    // sees 1 and closes it.
    int before = peopleNum;
    peopleNum = std::max(0, peopleNum - 1);
    if (before == 1 && other.layer() == layerMask && layerMask >= 0) OpenDoor(false);
}

// Asking for the current state does nothing, so further people entering do not restart the slide.
// A door reversed halfway starts from where the panel is, because the tween reads its present
// position, and takes the full duration for the shorter way.
void DoorProxy::OpenDoor(bool value) {
    if (isOpen == value || !transDoor) return;
    isOpen = value;
    tw.Kill();
    engine::Ref<engine::Transform> door = transDoor;
    tw = engine::Tween::To<Vec3>([door] { return door ? door->localPosition() : Vec3(0.0f); },
                                 [door](const Vec3& p) {
                                     if (door) door->SetLocalPosition(p);
                                 },
                                 value ? EndPos : StartPos, duration)
             .SetLink(door->LifeToken());
}

void BuildPointCreateMain::Load(engine::FieldReader& fields) { objPoint = fields.String("objPoint"); }

void BuildPointCreateMain::Awake() {
    auto marker = objPoint.empty() ? nullptr : LocalAssetMgr::Instance().Load_Prefab(objPoint);
    if (!marker) {
        // Without the marker nothing is converted: the pieces stay as they are.
        engine::Log::Error("BuildPointCreateMain: " + gameObject().name() + " has no marker \"" + objPoint +
                           "\" to copy; no build points made");
        return;
    }
    for (BuildPointCreateProxy* proxy : gameObject().GetComponentsInChildren<BuildPointCreateProxy>(true)) {
        // The pieces are gathered before any marker is made, because each marker becomes a child
        // of the same proxy and would change the list being walked.
        std::vector<engine::Transform*> pieces;
        for (engine::Transform* child : proxy->transform().children())
            if (child->gameObject().CompareTag("BuildingItem")) pieces.push_back(child);
        for (engine::Transform* piece : pieces) {
            engine::GameObject* point = engine::Instantiate(*marker, &proxy->transform());
            if (!point) continue;
            point->SetName(piece->gameObject().name());
            point->SetTag("BuildPoint");
            point->transform().SetPosition(piece->position());
            point->transform().SetRotation(piece->rotation());
            // The world's build points are found by their PointProxy.
            if (!point->GetComponent<Tallow::PointProxy>()) point->AddComponent<Tallow::PointProxy>();
            // Gone for whoever looks next, even before the end of the frame removes it.
            piece->gameObject().SetTag("Untagged");
            piece->gameObject().SetActive(false);
            engine::Scene::Current().Destroy(&piece->gameObject());
        }
    }
}

// Only the value 1 selects Ticket; a missing field or any other number gives None.
void EnterShopBtn::Load(engine::FieldReader& fields) {
    shopPartType = fields.Int("shopPartType", 0) == 1 ? ShopPartType::Ticket : ShopPartType::None;
}

void EnterShopBtn::OnBtnClick() { Send::SendMsg(SendType::ShowTopClose); }

void EnterShopBtn::OnEnable() {
    if (auto* btn = gameObject().GetComponent<engine::ui::Button>())
        btn->onClick.AddListener([this] { OnBtnClick(); }, {this, 1});
    Send::RegisterMsg(SendType::ShowEnterShopTeach, {this, &EnterShopBtn::OnShowEnterShopTeach});
}

void EnterShopBtn::OnDisable() {
    if (auto* btn = gameObject().GetComponent<engine::ui::Button>()) btn->onClick.RemoveListener({this, 1});
    Send::UnregisterMsg(SendType::ShowEnterShopTeach, {this, &EnterShopBtn::OnShowEnterShopTeach});
}
