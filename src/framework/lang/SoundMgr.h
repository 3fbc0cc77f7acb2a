#pragma once
// SoundMgr: plays the background music and one-shot sounds ("Sound/" + name) from two child sources of
// its object; a sound asked for again within playCD seconds of game time is skipped, and none plays while
// the player has switched sound effects off (SettingsMgr.OpenSound).

#include <string>
#include <unordered_map>

#include "engine/audio/AudioSource.h"
#include "framework/base/SingletonMonoBehavior.h"

class SoundMgr : public SingletonMonoBehavior<SoundMgr> {
public:
    std::string TypeName() const override { return "SoundMgr"; }

    engine::Ref<engine::AudioSource> soundSource;
    engine::Ref<engine::AudioSource> bgSource;
    std::unordered_map<std::string, double> playRecord;  // sound name -> game time it last played
    std::unordered_map<std::string, int> playCount;      // sound name -> times it played this run
    float playCD = 0.1f;

    void PlayMusic(const std::string& name);
    void PlaySound(const std::string& name);
    // Seconds of the music clip; 0 without one.
    float GetMusicLength() const;
    // Volume 0 when `close`, else `vol`.
    void SetMusicVol(float vol, bool close);
    void SetSoundVo(float vol, bool close);

protected:
    void CreationStep() override;
};
