#pragma once
// OfflineMgr: measures how long the player was away and, for an absence of five minutes or more, asks
// the ads window to offer the offline reward (at most fifteen minutes count). It keeps one moment on
// disk: when the player last left, or last came back. Away time is time the game did not run: a desktop
// window without focus keeps playing, so every frame of play counts as being there, and the stored
// moment follows play now and then, so that a killed game counts from near its last frame.

#include <cstdint>
#include <string>

#include "framework/base/Singleton.h"
#include "model/ModelSaveKeys.h"

class OfflineMgr : public Singleton<OfflineMgr> {
public:
    static constexpr const char* OFFLINE_DATE_KEY = SaveKeys::OfflineMgr::OfflineDate;

    // Start of play: reads the stored moment and judges the absence at once.
    void Init();
    // Focus lost or quitting (true): stores the moment. Focus gained (false): measures the absence,
    // stores the moment, and offers the reward for 300 s or more. Ignored before Init.
    void OnPause(bool pause);
    // A frame of play: the player is here.
    void Update();
    // The absence now, in seconds, at most maxOffTime; 0 when nothing is stored; negative when the
    // clock was set back.
    int64_t CountOffTime() const;

    int64_t OfflineDate() const { return m_offlineDate; }
    // Stores the moment as decimal text.
    void SetOfflineDate(int64_t value);

    // Strict decimal 64-bit parse of a stored moment.
    static bool ParseOfflineDate(const std::string& text, int64_t& out);

    int64_t m_offlineDate = 0;
    bool hasInit = false;
    int32_t maxOffTime = 900;
    int32_t showWindowTime = 300;
    // Seconds of play between two writes of the moment while the game runs.
    static constexpr int64_t kRunningSaveEvery = 30;

private:
    friend class Singleton<OfflineMgr>;
    OfflineMgr() = default;

    int64_t lastRun_ = 0;  // the last frame of play, in seconds; 0 before the first
};
