/*
 * Starts and stops the scene's music source to follow the music setting. Start subscribes to
 * SoundChange and applies the setting once; each message applies it again until OnDestroy
 * unsubscribes.
 */
#include "framework/lang/MainSound.h"

#include "engine/scene/GameObject.h"
#include "framework/lang/SettingsMgr.h"
#include "framework/msg/Send.h"

void MainSound::Start() {
    mAudioSource = GetComponent<engine::AudioSource>();
    Send::RegisterMsg(SendType::SoundChange, BroadcastCallBack(this, &MainSound::OnSoundChange));
    registered_ = true;
    Apply();
}

void MainSound::OnDestroy() {
    if (registered_)
        Send::UnregisterMsg(SendType::SoundChange, BroadcastCallBack(this, &MainSound::OnSoundChange));
    registered_ = false;
}

void MainSound::OnSoundChange(const MsgArgs&) { Apply(); }

void MainSound::Apply() {
    engine::AudioSource* source = mAudioSource.Get();
    if (!source) return;
    const bool on = SettingsMgr::Instance().OpenMusic();
    // Acting only when flag and setting differ keeps a repeated SoundChange from restarting the
    // track.
    if (on && !source->loop) {
        source->loop = true;  // before Play, so that the voice loops
        source->Play();
    } else if (!on && source->loop) {
        source->Stop();
        source->loop = false;
    }
}
