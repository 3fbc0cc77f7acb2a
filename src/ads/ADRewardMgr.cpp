/*
 * Owns the timed offers by type and drives their clocks. Init fills the table and reads saved
 * boosts back; the running ones wait in restored_ until the first Update announces them. After
 * that, Update only advances the clocks, and a TrySaveData message writes every offer out.
 */
#include "ads/ADRewardMgr.h"

#include "engine/core/Log.h"
#include "framework/msg/Send.h"
#include "framework/tutorial/TutorialMgr.h"

ADRewardMgr::~ADRewardMgr() {
    if (hasInit_) Send::UnregisterMsg(SendType::TrySaveData, {this, &ADRewardMgr::OnTrySaveData});
}

void ADRewardMgr::Init() {
    AddTimeReward(ADRewardType::Manager, 60, 120);
    AddTimeReward(ADRewardType::ExtraWorker, 60, 120);
    AddTimeReward(ADRewardType::Resources, 60, 0);
    AddTimeReward(ADRewardType::FlyBag, 60, 120);
    // A repeated Init must stop here: loading again would overwrite live clocks with saved ones,
    // and the handler would be registered twice.
    if (hasInit_) return;
    hasInit_ = true;
    for (auto& [type, info] : infoDic) {
        if (!info->LoadData()) continue;
        engine::Log::Info("ADRewardMgr: boost " + EnumName(type) + " resumes with " +
                          std::to_string(static_cast<int>(info->maxRewardTime - info->curTime)) + " s left");
        restored_.push_back(type);
    }
    Send::RegisterMsg(SendType::TrySaveData, {this, &ADRewardMgr::OnTrySaveData});
}

void ADRewardMgr::AddTimeReward(ADRewardType type, int32_t showTime, int32_t rewardTime) {
    if (infoDic.count(type)) return;
    infoDic[type] = std::make_unique<ADRewardInfo>(type, showTime, rewardTime, 300);
}

ADRewardInfo* ADRewardMgr::GetInfo(ADRewardType type) const {
    auto it = infoDic.find(type);
    return it == infoDic.end() ? nullptr : it->second.get();
}

void ADRewardMgr::Update(float dt) {
    if (!restored_.empty()) {
        // The same messages as a boost that starts, after the offer was shown, so that the figures
        // come in and are hired and fly mode comes on.
        std::vector<ADRewardType> resumed;
        // Emptied before any message goes out, so each boost is announced once even if a handler
        // leads back here.
        resumed.swap(restored_);
        for (ADRewardType type : resumed) {
            ADRewardInfo* info = GetInfo(type);
            // The boost may have ended since Init, for example through Clear.
            if (!info || info->state != ADRewardState::InUse) continue;
            Send::SendMsg(SendType::ADRewardShow, {MsgArg(type), MsgArg(true)});
            Send::SendMsg(SendType::ADRewardShow, {MsgArg(type), MsgArg(false)});
            Send::SendMsg(SendType::ADRewardStateChange, {MsgArg(type), MsgArg(true)});
            Send::SendMsg(SendType::AdRewardUse, {MsgArg(type)});
        }
    }
    // The clocks stand still while the first-start tutorial runs.
    if (TutorialMgr::Instance().IsInFeature()) return;
    for (auto& [type, info] : infoDic) info->m_Update(dt);
}

void ADRewardMgr::ToMaxTime(ADRewardType type) {
    if (ADRewardInfo* info = GetInfo(type)) {
        info->ToMaxTime();
        return;
    }
    engine::Log::Error("ADRewardMgr.ToMaxTime: " + EnumName(type) + " has no timed offer");
}

void ADRewardMgr::Clear() {
    // Hide runs whatever the state, so an offer still waiting also starts its wait again and sends
    // the end messages.
    for (ADRewardType type : {ADRewardType::Manager, ADRewardType::ExtraWorker})
        if (ADRewardInfo* info = GetInfo(type)) info->Hide();
}

void ADRewardMgr::OnTrySaveData(const MsgArgs&) {
    for (auto& [type, info] : infoDic) info->SaveData();
}
