/*
 * Runs the main screen: the buttons that open the other windows, their "new" badges, the world
 * progress bar and the satellite that appears from time to time. InitCtrl finds the controls,
 * InitMsg and ClearMsg connect and disconnect buttons and messages as a pair, and the Refresh
 * methods redraw single parts from the current world's data, either on opening or when a message
 * arrives. Step, driven by Update, advances the offer panel and the satellite timer; when the
 * timer runs out, a ShowTip message comes back to this window and reveals the satellite button.
 */
#include "windows/MainWindow.h"

#include "engine/core/FrameTime.h"
#include "framework/lang/UtilUi.h"
#include "framework/msg/Send.h"
#include "framework/tutorial/TutorialMgr.h"
#include "framework/window/WindowMgr.h"
#include "model/building/BuildingInfo.h"
#include "model/builditem/CountMath.h"
#include "model/facility/FacilityInfo.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"
#include "windows/CheatingWindow.h"
#include "windows/GoldItemWindow.h"
#include "windows/RewardTimePanelProxy.h"
#include "windows/WindowUtil.h"

namespace {
constexpr const char* kOwner = "MainWindow";

// Null while there is no current world; the Refresh methods check for that.
FactoryInfo* CurWorld() { return FactoryMgr::Instance().curFactoryInfo; }

// The key {w, 1} ties the listener to this window, and Unbind must use the same key to find it. A
// button that was not found is skipped.
void Bind(engine::ui::Button* b, MainWindow* w, void (MainWindow::*fn)()) {
    if (b) b->onClick.AddListener([w, fn] { (w->*fn)(); }, {w, 1});
}
void Unbind(engine::ui::Button* b, MainWindow* w) {
    if (b) b->onClick.RemoveListener({w, 1});
}
}  // namespace

MainWindow::~MainWindow() = default;

void MainWindow::InitCtrl() {
    using engine::ui::Button;
    using WindowUtil::Find;
    engine::GameObject* go = &gameObject();
    imgCtrl = Find<engine::ui::EventTrigger>(go, "Root/imgCtrl", kOwner, "touch area");
    if (auto* t = imgCtrl.Get()) baseEventTriggerSend = std::make_unique<Tallow::BasePassEventTriggerSend>(t);
    btnFac = Find<Button>(go, "Root/Button/BtnFac", kOwner, "button");
    FacNew = WindowUtil::FindObject(go, "Root/Button/BtnFac/New", kOwner);
    btnSS = Find<Button>(go, "Root/Button/BtnCar", kOwner, "button");
    SSNew = WindowUtil::FindObject(go, "Root/Button/BtnCar/New", kOwner);
    rewardTimeProxy = WindowUtil::FindObject(go, "Root/ADRewardTime", kOwner);
    btnSatellite = Find<Button>(go, "Root/GoldItem/GoldItem", kOwner, "button");
    btnShop = Find<Button>(go, "Root/Button/BtnShop", kOwner, "button");
    btnMap = Find<Button>(go, "Root/Button/BtnMap", kOwner, "button");
    btnSet = Find<Button>(go, "Root/Setting", kOwner, "button");
    imgWorld = Find<engine::ui::Image>(go, "Root/World Progress/Wold", kOwner, "image");
    imgFillWorld = Find<engine::ui::Image>(go, "Root/World Progress/Image", kOwner, "image");
    txtFillWorld = Find<engine::ui::Text>(go, "Root/World Progress/Text", kOwner, "text");
    // Sits on the same node as imgWorld, so the world picture doubles as this button.
    btnCheating = Find<Button>(go, "Root/World Progress/Wold", kOwner, "button");
    // The fill amount set by RefreshWorldProgressView shows only on a Filled image, so the type is
    // forced whatever the prefab says.
    if (auto* img = imgFillWorld.Get(); img && img->type() != engine::ui::ImageType::Filled) {
        img->SetType(engine::ui::ImageType::Filled);
        img->SetFillMethod(engine::ui::FillMethod::Horizontal);
        img->SetFillOrigin(0);
    }
    WindowUtil::SetActive(btnSatellite.Get(), false);
    goldTime = baseGoldTime;
    // This listener captures nothing and is added without the window's key, so ClearMsg leaves it
    // in place.
    if (auto* b = btnCheating.Get())
        b->onClick.AddListener([] {
            if (CheatingWindow* w = CheatingWindow::Instance()) w->ClickToOpen();
        });
}

void MainWindow::OnDestroy() {
    // Must come before the reset below, because ClearMsg still calls into baseEventTriggerSend.
    ClearMsg();
    baseEventTriggerSend.reset();
    BaseWindow::OnDestroy();
}

void MainWindow::OnPreOpen() {
    if (auto* p = rewardTimeProxy.Get()) RewardTimePanelProxy::Of(*p).SetData();
    RefreshFacNew();
    RefreshSSNew();
    RefreshMap();
    RefreshWorldView();
    RefreshWorldProgressView();
}

void MainWindow::OnClose() {
    // The HUD stays on screen while closed; only the offer panel lets go of its handlers.
    if (auto* p = rewardTimeProxy.Get())
        if (auto* panel = p->GetComponent<RewardTimePanelProxy>()) panel->ClearData();
}

void MainWindow::InitMsg() {
    // A second call without a ClearMsg between would otherwise register every handler twice.
    if (msgOn_) return;
    msgOn_ = true;
    if (baseEventTriggerSend) baseEventTriggerSend->InitMsg();
    Bind(btnFac.Get(), this, &MainWindow::OnBtnFacClick);
    Bind(btnSS.Get(), this, &MainWindow::OnBtnSSClick);
    Bind(btnSatellite.Get(), this, &MainWindow::OnBtnSatelliteClick);
    Bind(btnMap.Get(), this, &MainWindow::OnBtnMapClick);
    Bind(btnSet.Get(), this, &MainWindow::OnBtnSetClick);
    Send::RegisterMsg(SendType::ADRewardShow, BroadcastCallBack(this, &MainWindow::OnADRewardShow));
    Send::RegisterMsg(SendType::RefreshMainNew, BroadcastCallBack(this, &MainWindow::OnRefreshMainNew));
    Send::RegisterMsg(SendType::CheckBuildEnd, BroadcastCallBack(this, &MainWindow::OnCheckBuildEnd));
    Send::RegisterMsg(SendType::RefreshBuildProgress,
                      BroadcastCallBack(this, &MainWindow::OnRefreshBuildProgress));
    Send::RegisterMsg(SendType::ShowTip, BroadcastCallBack(this, &MainWindow::OnShowTip));
}

void MainWindow::ClearMsg() {
    if (!msgOn_) return;
    msgOn_ = false;
    if (baseEventTriggerSend) baseEventTriggerSend->ClearMsg();
    for (auto* b : {btnFac.Get(), btnSS.Get(), btnSatellite.Get(), btnMap.Get(), btnSet.Get()})
        Unbind(b, this);
    // The message hub may already be gone at shutdown. The buttons are unbound above this return,
    // since they do not depend on it.
    if (!Send::HasInstance()) return;
    // Each callback is built anew from the same object and method as in InitMsg, so the two lists
    // must be kept in step: a message added there needs its line here.
    Send::UnregisterMsg(SendType::ADRewardShow, BroadcastCallBack(this, &MainWindow::OnADRewardShow));
    Send::UnregisterMsg(SendType::RefreshMainNew, BroadcastCallBack(this, &MainWindow::OnRefreshMainNew));
    Send::UnregisterMsg(SendType::CheckBuildEnd, BroadcastCallBack(this, &MainWindow::OnCheckBuildEnd));
    Send::UnregisterMsg(SendType::RefreshBuildProgress,
                        BroadcastCallBack(this, &MainWindow::OnRefreshBuildProgress));
    Send::UnregisterMsg(SendType::ShowTip, BroadcastCallBack(this, &MainWindow::OnShowTip));
}

void MainWindow::Reset() {
    RefreshFacNew();
    RefreshSSNew();
    RefreshMap();
    RefreshWorldView();
    RefreshWorldProgressView();
}

void MainWindow::RefreshNew() {
    RefreshFacNew();
    RefreshSSNew();
}

void MainWindow::RefreshFacNew() {
    FactoryInfo* w = CurWorld();
    // Without a world or its facility data the condition is false and the badge is hidden, not
    // left as it was.
    WindowUtil::SetActive(FacNew.Get(), w && w->facilityInfo && w->facilityInfo->CanBuild());
}

void MainWindow::RefreshSSNew() {
    FactoryInfo* w = CurWorld();
    WindowUtil::SetActive(SSNew.Get(), w && w->buildingInfo && w->buildingInfo->CanBuild());
}

void MainWindow::RefreshMap() {
    FactoryInfo* w = CurWorld();
    // The map button appears only once every building of the world is unlocked.
    WindowUtil::SetActive(btnMap.Get(), w && w->buildingInfo && w->buildingInfo->IsUnlockAll());
}

void MainWindow::RefreshWorldView() {
    FactoryInfo* w = CurWorld();
    if (!w) return;
    // The picture is that of the next world, not the current one: in world 2 the factory ID is
    // looked up for world 3. Without a world the old picture stays.
    int next = FactoryMgr::Instance().GetFactoryIDFromWorldID(CountMath::Add(w->WorldID, 1));
    Util::SetSprite(imgWorld.Get(), "Space_" + std::to_string(next), "UI/Space");
}

void MainWindow::RefreshWorldProgressView() {
    FactoryInfo* w = CurWorld();
    float p = w && w->buildingInfo ? w->buildingInfo->GetBuildProgress() : 0.0f;
    if (!(p >= 0.0f)) p = 0.0f;  // NaN shows as nothing built
    if (p > 1.0f) p = 1.0f;
    if (auto* img = imgFillWorld.Get()) img->SetFillAmount(p);
    // The cast cuts off decimals, so 0.999 shows as 99% and the text does not claim 100% early.
    if (auto* t = txtFillWorld.Get()) t->SetText(std::to_string(static_cast<int>(p * 100.0f)) + "%");
}

// Restores the interval to baseGoldTime, then announces the satellite by message; OnShowTip does
// the actual showing.
void MainWindow::RandomGold() {
    goldTime = baseGoldTime;
    Send::SendMsg(SendType::ShowTip);
}

void MainWindow::OnbtnHomePageClick() { WindowMgr::Instance().OpenWindow("SidebarRewardWindow"); }

namespace {
// The satellite's window is open. Asked every frame: never creates the window for the question.
bool GoldWindowIsShow() {
    auto& all = WindowMgr::Instance().allList;
    auto it = all.find("GoldItemWindow");
    auto* w = it != all.end() ? dynamic_cast<GoldItemWindow*>(it->second.Get()) : nullptr;
    return w && w->isShow;
}
}  // namespace

void MainWindow::Update() { Step(engine::FrameTime::Delta()); }

// The order of the checks matters. A running tutorial stops everything, while an open cargo window
// or a satellite already on screen stops only the satellite timer, so the offer panel goes on
// counting.
void MainWindow::Step(float dt) {
    if (TutorialMgr::Instance().IsInFeature()) return;
    if (auto* p = rewardTimeProxy.Get())
        if (auto* panel = p->GetComponent<RewardTimePanelProxy>()) panel->Step(dt);
    if (GoldWindowIsShow()) return;
    if (auto* b = btnSatellite.Get(); b && b->gameObject().activeSelf()) return;
    curGoldTime += dt;
    // Time beyond the interval is dropped: with an interval of 60 and 59.98 counted, a dt of 0.05
    // fires and the count restarts at 0, not at 0.03.
    if (goldTime <= curGoldTime) {
        curGoldTime = 0.0f;
        RandomGold();
    }
}

void MainWindow::OnBtnFacClick() {
    WindowMgr::Instance().OpenWindow("FacilityWindow");
    TutorialMgr::Instance().CheckFeatureNext(BaseTutorialState::BuildFacilityMain);
}

void MainWindow::OnBtnSSClick() {
    WindowMgr::Instance().OpenWindow("SSWindow");
    TutorialMgr::Instance().CheckFeatureNext(BaseTutorialState::BuildBuildingMain);
}

void MainWindow::OnBtnSatelliteClick() {
    // Hiding the button lets Step count again, but only after the cargo window has closed, as its
    // isShow takes over the hold.
    WindowUtil::SetActive(btnSatellite.Get(), false);
    WindowMgr::Instance().OpenWindow("GoldItemWindow");
}

void MainWindow::OnBtnMapClick() { WindowMgr::Instance().OpenWindow("NewWorldWindow"); }
void MainWindow::OnBtnSetClick() { WindowMgr::Instance().OpenWindow("SettingsWindow"); }

void MainWindow::OnADRewardShow(const MsgArgs& args) {
    // Relayed for either value of "shown": the panel decides from the offer's state.
    if (args.Size() < 1) return;
    Send::SendMsg(SendType::ADRewardShowBtn, std::vector<MsgArg>{args.Items()[0]});
}

void MainWindow::OnRefreshMainNew(const MsgArgs&) { RefreshNew(); }

void MainWindow::OnCheckBuildEnd(const MsgArgs&) {
    RefreshFacNew();
    RefreshSSNew();
    RefreshMap();
    // The world's views announce the new progress as well; a completion alone already moves the bar.
    RefreshWorldProgressView();
}

void MainWindow::OnRefreshBuildProgress(const MsgArgs&) { RefreshWorldProgressView(); }

// The satellite stays until it is tapped; there is no timeout here.
void MainWindow::OnShowTip(const MsgArgs&) { WindowUtil::SetActive(btnSatellite.Get(), true); }
