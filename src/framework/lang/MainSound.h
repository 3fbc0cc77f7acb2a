#pragma once
// MainSound: the background music source of the scene, playing exactly while the music setting is on.
// The source's loop flag stands for "the music is playing".

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "framework/msg/MsgArgs.h"

class MainSound : public engine::Component {
public:
    std::string TypeName() const override { return "MainSound"; }

    engine::Ref<engine::AudioSource> mAudioSource;

    // Starts or stops the music to match SettingsMgr.OpenMusic.
    void Apply();
    void OnSoundChange(const MsgArgs& args);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool registered_ = false;
};
