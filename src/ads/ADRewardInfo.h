#pragma once
// ADRewardInfo: one timed ad offer. It waits (Ready), is offered for a while (Show), and once paid for
// with a video runs for its runtime (InUse), then waits again. Every change is announced on the bus.
// A running boost is saved with its clock, so a player who quits or is killed mid-boost gets the rest
// of it on the next start; waiting and offered states start afresh. The clock counts play, not time away.
// It is saved at every state change and every whole second of the boost, with the wall-clock moment of
// the save; a start that finds it charges the boost the wall time since that save, up to the longest a
// game can have run on past its last stored save, so a killed game never resumes with more time than it
// had.

#include <cstdint>
#include <string>

#include "framework/save/LocalSave.h"
#include "model/ADRewardType.h"

class ADRewardInfo {
public:
    // "{key}_{type}": the state (int) and the clock of a running boost (int, milliseconds).
    static constexpr const char* STATE_KEY = "ADRewardInfo_State";
    static constexpr const char* TIME_KEY = "ADRewardInfo_Time";
    // "{key}_{type}": the wall-clock moment of the clock's save (text, ms since 1970).
    static constexpr const char* SAVED_AT_KEY = "ADRewardInfo_SavedAt";
    // The longest a game can run on past the last save that reached the disk: the next second's save,
    // then the store's longest wait before it flushes.
    static constexpr int64_t kUnsavedRunMs =
        static_cast<int64_t>((1.0 + LocalSave::FLUSH_MAX_WAIT_SECONDS) * 1000);

    ADRewardInfo(ADRewardType type, int32_t showTime, int32_t rewardTime, int32_t hideTime);

    // One frame of `dt` seconds; at most one state change.
    void m_Update(float dt);
    void Show();
    void Hide();
    // The video for this offer was watched: the boost starts (also from other states).
    void Use();
    void ToMaxTime() { curTime = showTime; }
    // Share of the runtime used, 0..1 (1 for a boost without runtime).
    float GetTimeProgress();
    // Share of the offer time used, not clamped; 0 when the offer never expires.
    float GetShowProgress() const;

    std::string GetSaveKey(const std::string& key) const;
    // Writes the state and, for a running boost, its clock.
    void SaveData() const;
    // Reads a saved running boost back, charged the wall time it may have run unsaved. Bad values are
    // logged and repaired; true when a boost runs.
    bool LoadData();

    ADRewardType adRewardType;
    int32_t maxRewardTime = 60;
    float curTime = 0.0f;
    float showTime = 60.0f;
    float hideTime = 300.0f;
    float progress = 0.0f;
    ADRewardState state = ADRewardState::Ready;

private:
    void SetState(ADRewardState next);
};
