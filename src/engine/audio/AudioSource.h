#pragma once
// AudioSource: plays an AudioClip from a scene object. Prefab fields: clip ("Sound/…"), volume, mute,
// loop, playOnAwake. A disabled or destroyed source stops its sound.

#include <memory>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    bool playOnAwake = false;

    void Play();
    void Stop();
    // Plays a clip once beside whatever the source plays; not stopped by Stop.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
    bool isPlaying() const;

    float volume() const { return volume_; }
    void SetVolume(float v);
    bool mute() const { return mute_; }
    void SetMute(bool m);

    void Load(FieldReader& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float Effective() const { return mute_ ? 0.0f : volume_; }
    float volume_ = 1.0f;
    bool mute_ = false;
    VoiceId voice_ = 0;
};

}  // namespace engine
