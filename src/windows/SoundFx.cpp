/*
 * Turns game messages and button taps into sounds. Init registers the three message handlers and
 * the tap observer once, and the destructor takes the message handlers off again. completeWorld_
 * decides between the two completion sounds.
 */
#include "windows/SoundFx.h"

#include "engine/ui/Button.h"
#include "framework/lang/SoundMgr.h"
#include "framework/msg/Send.h"
#include "model/building/BuildingInfo.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"

SoundFx::~SoundFx() {
    // Nothing is unregistered if Init never ran, or if Send is already gone when the singletons
    // are torn down.
    if (!listening_ || !Send::HasInstance()) return;
    Send::UnregisterMsg(SendType::BuildCurrencyChange,
                        BroadcastCallBack(this, &SoundFx::OnBuildCurrencyChange));
    Send::UnregisterMsg(SendType::CheckBuildEnd, BroadcastCallBack(this, &SoundFx::OnCheckBuildEnd));
    Send::UnregisterMsg(SendType::AdRewardUse, BroadcastCallBack(this, &SoundFx::OnAdRewardUse));
}

void SoundFx::Play(const char* name) {
    if (SoundMgr* sound = SoundMgr::Instance()) sound->PlaySound(name);
}

bool SoundFx::WorldComplete() {
    FactoryInfo* world = FactoryMgr::Instance().curFactoryInfo;
    return world && world->buildingInfo && world->buildingInfo->IsUnlockAll();
}

void SoundFx::Init() {
    // Done on every call, before the early return: a world already complete is noted, so a later
    // build end there plays the ordinary chime. Repeated calls do not register the handlers twice.
    completeWorld_ = WorldComplete() ? FactoryMgr::Instance().CurFactoryID() : 0;
    if (listening_) return;
    listening_ = true;
    Send::RegisterMsg(SendType::BuildCurrencyChange,
                      BroadcastCallBack(this, &SoundFx::OnBuildCurrencyChange));
    Send::RegisterMsg(SendType::CheckBuildEnd, BroadcastCallBack(this, &SoundFx::OnCheckBuildEnd));
    Send::RegisterMsg(SendType::AdRewardUse, BroadcastCallBack(this, &SoundFx::OnAdRewardUse));
    // The observer captures nothing, so it does not depend on this object's lifetime.
    engine::ui::Button::SetTapObserver([] { Play(kTap); });
}

// Each credited unit of a build is one landing.
void SoundFx::OnBuildCurrencyChange(const MsgArgs&) { Play(kLand); }

void SoundFx::OnCheckBuildEnd(const MsgArgs&) {
    const int world = FactoryMgr::Instance().CurFactoryID();
    // The last part of the world plays the fanfare instead of the part's chime, once per world.
    if (completeWorld_ != world && WorldComplete()) {
        completeWorld_ = world;
        Play(kWorldComplete);
        return;
    }
    Play(kPartComplete);
}

void SoundFx::OnAdRewardUse(const MsgArgs&) { Play(kBoost); }
