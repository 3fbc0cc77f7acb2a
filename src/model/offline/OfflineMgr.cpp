#include "model/offline/OfflineMgr.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Log.h"
#include "framework/msg/Send.h"
#include "framework/save/LocalSave.h"
#include "framework/util/TimeMgr.h"

bool OfflineMgr::ParseOfflineDate(const std::string& text, int64_t& out) {
    std::string_view digits = text;
    // std::from_chars takes a minus sign but no plus, so a leading plus is removed by hand.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    int64_t value = 0;
    auto r = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Comparing the end pointer rejects trailing text: "12ab" stops after 12 and fails. On failure
    // out keeps its old value.
    if (digits.empty() || r.ec != std::errc() || r.ptr != digits.data() + digits.size()) return false;
    out = value;
    return true;
}

void OfflineMgr::Init() {
    const std::string stored = LocalSave::GetString(OFFLINE_DATE_KEY, "0");
    int64_t moment = 0;
    if (!ParseOfflineDate(stored, moment)) {
        // Not written by this game; judge this start as a first one rather than trust it.
        engine::Log::Error("OfflineDate \"" + stored +
                           "\" is not a number of seconds; treated as no stored moment");
        moment = 0;
    }
    m_offlineDate = moment;
    // Must come before OnPause, which does nothing until hasInit is set.
    hasInit = true;
    OnPause(false);
}

void OfflineMgr::SetOfflineDate(int64_t value) {
    m_offlineDate = value;
    LocalSave::SetString(OFFLINE_DATE_KEY, std::to_string(value));
}

void OfflineMgr::Update() {
    if (!hasInit) return;
    lastRun_ = TimeMgr::Instance().GetTimeStamp(true);
    // Also when the clock went back past it, so that the stored moment stays one of play.
    if (lastRun_ - m_offlineDate >= kRunningSaveEvery || lastRun_ < m_offlineDate) SetOfflineDate(lastRun_);
}

int64_t OfflineMgr::CountOffTime() const {
    const int64_t now = TimeMgr::Instance().GetTimeStamp(true);
    // Frames ran after the stored moment (focus lost, the game played on): away only since the last one.
    const int64_t since = std::max(m_offlineDate, lastRun_);
    int64_t off = m_offlineDate == 0 ? 0 : now - since;
    if (off > maxOffTime) off = maxOffTime;
    return off;
}

void OfflineMgr::OnPause(bool pause) {
    if (!hasInit) return;
    const int64_t now = TimeMgr::Instance().GetTimeStamp(true);
    if (pause) {
        SetOfflineDate(now);
        return;
    }
    // Measured before SetOfflineDate overwrites the moment, or the absence would come out as 0.
    // Storing now afterwards keeps a second focus gain from counting the same absence again.
    const int64_t off = CountOffTime();
    engine::Log::Info("OffTime :" + std::to_string(off));
    SetOfflineDate(now);
    // The ads window offers the reward; seconds this small are exact as a float.
    if (off >= showWindowTime) Send::SendMsg(SendType::ShowOfflineReward, {MsgArg(static_cast<float>(off))});
}
