/*
 * Plays looping music and overlapping short sounds through two sources, each on its own child
 * object made in CreationStep. Until those exist, the play and volume calls do no harm, since each
 * checks its source first. PlaySound asks SettingsMgr on every call, whereas PlayMusic does not
 * look at the music switch.
 */
#include "framework/lang/SoundMgr.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/FrameTime.h"
#include "engine/scene/Scene.h"
#include "framework/lang/SettingsMgr.h"
#include "framework/util/LocalAssetMgr.h"

namespace {
std::shared_ptr<engine::AudioClip> LoadClip(const std::string& name) {
    return std::dynamic_pointer_cast<engine::AudioClip>(LocalAssetMgr::Instance().Load_Music(name));
}
}  // namespace

void SoundMgr::CreationStep() {
    SingletonMonoBehavior<SoundMgr>::CreationStep();
    // The base step can leave this object being destroyed; stopping here keeps it from gaining
    // child sources.
    if (IsDestroying()) return;
    engine::Scene& scene = gameObject().scene();
    engine::GameObject* music = scene.CreateObject("musicBg", &transform());
    bgSource = music->AddComponent<engine::AudioSource>();
    bgSource->loop = true;
    engine::GameObject* sound = scene.CreateObject("soundGo", &transform());
    soundSource = sound->AddComponent<engine::AudioSource>();
}

void SoundMgr::PlayMusic(const std::string& name) {
    engine::AudioSource* source = bgSource.Get();
    if (!source) return;
    std::shared_ptr<engine::AudioClip> clip = LoadClip(name);
    // Leaving before the source is touched lets the current music play on when the clip is
    // missing.
    if (!clip) return;
    source->clip = clip;
    source->Play();
}

void SoundMgr::PlaySound(const std::string& name) {
    if (!SettingsMgr::Instance().OpenSound()) return;
    const double now = engine::FrameTime::Time();
    // A skipped request leaves the recorded time alone: with playCD 0.1 and a play at 5.00, 5.06
    // is skipped but 5.12 plays.
    if (auto it = playRecord.find(name); it != playRecord.end() && now - it->second < playCD) return;
    playRecord[name] = now;
    ++playCount[name];
    engine::AudioSource* source = soundSource.Get();
    if (!source) return;
    if (std::shared_ptr<engine::AudioClip> clip = LoadClip(name)) source->PlayOneShot(clip);
}

float SoundMgr::GetMusicLength() const {
    engine::AudioSource* source = bgSource.Get();
    return source && source->clip ? source->clip->length : 0.0f;
}

void SoundMgr::SetMusicVol(float vol, bool close) {
    if (engine::AudioSource* source = bgSource.Get()) source->SetVolume(close ? 0.0f : vol);
}

void SoundMgr::SetSoundVo(float vol, bool close) {
    if (engine::AudioSource* source = soundSource.Get()) source->SetVolume(close ? 0.0f : vol);
}
