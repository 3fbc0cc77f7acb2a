/*
 * Drives one tracked backend voice per source, whose id links Play to later stop, volume and mute
 * calls; 0 means there is none. Enabling may start it and disabling stops it, while one-shots go
 * untracked.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/FieldReader.h"

namespace engine {

void AudioSource::Play() {
    Stop();
    // The old voice is already stopped here, so Play without a clip or while inactive leaves the
    // source with no voice.
    if (!clip || !IsActiveAndEnabled()) return;
    voice_ = Audio::Backend().Play(*clip, loop, Effective());
}

void AudioSource::Stop() {
    if (voice_) Audio::Backend().Stop(voice_);
    voice_ = 0;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& c, float scale) {
    if (!c || !IsActiveAndEnabled()) return;
    // The id is dropped, so later volume or mute changes do not reach this sound.
    Audio::Backend().Play(*c, false, Effective() * std::clamp(scale, 0.0f, 1.0f));
}

bool AudioSource::isPlaying() const { return voice_ && Audio::Backend().IsPlaying(voice_); }

void AudioSource::SetVolume(float v) {
    // A NaN or infinite volume keeps the old value.
    volume_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : volume_;
    if (voice_) Audio::Backend().SetVolume(voice_, Effective());
}

void AudioSource::SetMute(bool m) {
    mute_ = m;
    if (voice_) Audio::Backend().SetVolume(voice_, Effective());
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Load(FieldReader& f) {
    if (f.Has("clip")) clip = AudioClip::Load(f.String("clip"));
    SetVolume(f.Float("volume", volume_));
    mute_ = f.Bool("mute", mute_);
    loop = f.Bool("loop", loop);
    playOnAwake = f.Bool("playOnAwake", playOnAwake);
}

}  // namespace engine
