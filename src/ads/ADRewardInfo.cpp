/*
 * Runs one timed offer as a three-state clock and keeps a running boost on disk. The single
 * counter curTime serves all three states; m_Update advances it and calls Show or Hide when the
 * state's limit is reached, while Use is left to callers. All three go through SetState, which
 * resets the clock and saves before any message goes out, so listeners already see the new state.
 * LoadData reads back what SaveData wrote but sends no messages, so its caller must announce a
 * resumed boost.
 */
#include "ads/ADRewardInfo.h"

#include <algorithm>
#include <cmath>

#include "ads/OfferWindow.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "framework/msg/Send.h"
#include "framework/save/LocalSave.h"
#include "framework/service/AdPlacement.h"

namespace {
// A saved moment: digits only, no sign, as this game writes it.
bool ParseMs(const std::string& text, int64_t& out) {
    // Eighteen digits stay below the int64_t maximum of about 9.2e18, so the loop needs no
    // overflow check.
    if (text.empty() || text.size() > 18) return false;
    int64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}
}  // namespace

ADRewardInfo::ADRewardInfo(ADRewardType type, int32_t showTime_, int32_t rewardTime, int32_t hideTime_)
    : adRewardType(type),
      maxRewardTime(rewardTime),
      showTime(static_cast<float>(showTime_)),
      hideTime(static_cast<float>(hideTime_)) {}

void ADRewardInfo::m_Update(float dt) {
    // The negated comparison also rejects NaN, which would otherwise stick in curTime and make
    // every later limit test false.
    if (!(dt >= 0.0f) || !std::isfinite(dt)) return;
    switch (state) {
        case ADRewardState::InUse: {
            const float before = curTime;
            // Going from 4.98 to 5.01 s crosses a whole second and saves; 5.01 to 5.04 does not. A
            // long frame that crosses several seconds saves once. With a runtime of 0 the boost
            // ends on its first update.
            curTime += dt;
            if (curTime >= static_cast<float>(maxRewardTime))
                Hide();
            else if (std::floor(curTime) > std::floor(before))
                SaveData();
            break;
        }
        case ADRewardState::Show:
            if (hideTime > 0.0f) {
                // The clock runs on while the window holds the offer, so an overdue one hides on
                // the first update after release.
                curTime += dt;
                // An offer the player is looking at in the ads window stays until the window lets go.
                if (curTime >= hideTime && !OfferWindow::Get().IsShowing(adRewardType)) Hide();
            }
            break;
        case ADRewardState::Ready:
            curTime += dt;
            // Without videos the clock is pinned at the limit, so the offer appears on the first
            // update that finds one available.
            if (curTime >= showTime) {
                if (!AdPlacement::Get().IsVideoAvailable())
                    curTime = showTime;  // no videos: nothing to offer
                else
                    Show();
            }
            break;
    }
}

void ADRewardInfo::SetState(ADRewardState next) {
    // Tested before state is overwritten, because leaving InUse must be saved too: otherwise the
    // old record would bring an ended boost back at the next start.
    const bool saved = state == ADRewardState::InUse || next == ADRewardState::InUse;
    curTime = 0.0f;
    state = next;
    if (saved) SaveData();
}

void ADRewardInfo::Show() {
    SetState(ADRewardState::Show);
    Send::SendMsg(SendType::ADRewardShow, {MsgArg(adRewardType), MsgArg(true)});
}

void ADRewardInfo::Use() {
    // On a boost already running this restarts the clock; it does not add time.
    SetState(ADRewardState::InUse);
    Send::SendMsg(SendType::ADRewardShow, {MsgArg(adRewardType), MsgArg(false)});
    Send::SendMsg(SendType::ADRewardStateChange, {MsgArg(adRewardType), MsgArg(true)});
    Send::SendMsg(SendType::AdRewardUse, {MsgArg(adRewardType)});
}

void ADRewardInfo::Hide() {
    SetState(ADRewardState::Ready);
    Send::SendMsg(SendType::ADRewardStateChange, {MsgArg(adRewardType), MsgArg(false)});
    Send::SendMsg(SendType::AdRewardHide, {MsgArg(adRewardType)});
}

float ADRewardInfo::GetTimeProgress() {
    progress = maxRewardTime > 0 ? curTime / static_cast<float>(maxRewardTime) : 1.0f;
    return std::clamp(progress, 0.0f, 1.0f);
}

float ADRewardInfo::GetShowProgress() const { return hideTime > 0.0f ? curTime / hideTime : 0.0f; }

std::string ADRewardInfo::GetSaveKey(const std::string& key) const {
    return key + "_" + EnumName(adRewardType);
}

void ADRewardInfo::SaveData() const {
    const bool running = state == ADRewardState::InUse && maxRewardTime > 0;
    LocalSave::SetInt(GetSaveKey(STATE_KEY),
                      static_cast<int>(running ? ADRewardState::InUse : ADRewardState::Ready));
    // Clamped to the range LoadData accepts: 12.5 s is stored as 12500.
    const float ms = std::clamp(curTime, 0.0f, static_cast<float>(maxRewardTime)) * 1000.0f;
    LocalSave::SetInt(GetSaveKey(TIME_KEY), running ? static_cast<int>(ms) : 0);
    LocalSave::SetString(GetSaveKey(SAVED_AT_KEY),
                         running ? std::to_string(engine::WallClock::NowMilliseconds()) : "0");
}

bool ADRewardInfo::LoadData() {
    const int stored = LocalSave::GetInt(GetSaveKey(STATE_KEY), 0);
    if (stored != static_cast<int>(ADRewardState::InUse)) {
        if (stored != static_cast<int>(ADRewardState::Ready) &&
            stored != static_cast<int>(ADRewardState::Show))
            engine::Log::Error(GetSaveKey(STATE_KEY) + " holds " + std::to_string(stored) +
                               ", not a boost state; the offer starts waiting");
        return false;
    }
    if (maxRewardTime <= 0) return false;  // a one-shot boost has nothing left to run
    const int64_t limit = static_cast<int64_t>(maxRewardTime) * 1000;
    int64_t ms = LocalSave::GetInt(GetSaveKey(TIME_KEY), 0);
    if (ms < 0 || ms > limit) {
        // Not written by this game: the player keeps the whole boost rather than lose one paid for.
        engine::Log::Error(GetSaveKey(TIME_KEY) + " holds " + std::to_string(ms) +
                           " ms, outside the boost's runtime of " + std::to_string(maxRewardTime) +
                           " s; the boost runs from the start");
        ms = 0;
    }
    // The game may have run on after this save until it was killed: charge the wall time since, up to the
    // longest such run. A save from before the moment was kept has its clock alone.
    const std::string savedAtText = LocalSave::GetString(GetSaveKey(SAVED_AT_KEY), "");
    int64_t savedAt = 0;
    if (!savedAtText.empty() && !ParseMs(savedAtText, savedAt)) {
        engine::Log::Error(GetSaveKey(SAVED_AT_KEY) + " holds \"" + savedAtText.substr(0, 40) +
                           "\", not a moment; the boost resumes by its clock alone");
        savedAt = 0;
    }
    // A clock set back charges nothing, and days away cost no more than kUnsavedRunMs. With a 120
    // s runtime, a save at 119500 ms that is half a second old reaches the limit and ends below.
    if (savedAt > 0)
        ms += std::clamp<int64_t>(engine::WallClock::NowMilliseconds() - savedAt, 0, kUnsavedRunMs);
    if (ms >= limit) {
        engine::Log::Info("ADRewardMgr: boost " + EnumName(adRewardType) + " ended with the last run");
        // Set directly instead of through Hide, so a boost never announced in this run sends no
        // end messages; the save keeps the next start from reading it again.
        state = ADRewardState::Ready;
        curTime = 0.0f;
        SaveData();
        return false;
    }
    state = ADRewardState::InUse;
    curTime = static_cast<float>(ms) / 1000.0f;
    return true;
}
