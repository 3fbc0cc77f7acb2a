#pragma once
// SettingsMgr: the player's settings, the music and the sound-effect switches, read from and written to
// the save store directly so that there is no copy to fall out of step.

#include "framework/base/Singleton.h"

class SettingsMgr : public Singleton<SettingsMgr> {
public:
    static constexpr const char* MUSIC_KEY = "OpenMusic";
    static constexpr const char* SOUND_KEY = "OpenSound";

    // Start-up calls it; there is nothing to prepare.
    void Init() {}

    // Default on.
    bool OpenMusic() const;
    void SetOpenMusic(bool on);
    // The short sound effects; default on.
    bool OpenSound() const;
    void SetOpenSound(bool on);

private:
    friend class Singleton<SettingsMgr>;
    SettingsMgr() = default;
};
