/*
 * Connects audio to the engine: prefabs can then create sources by name, and the asset store turns
 * audio files into clips through AudioClip::FromFile.
 */
#include "engine/audio/AudioModule.h"

#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"

namespace engine {

void AudioModule::Register() {
    ComponentRegistry::Register<AudioSource>("AudioSource");
    Scene::SkipInFramePhases(typeid(AudioSource));  // played by the audio stage
    AssetStore::SetLoader(AssetKind::AudioClip, [](const std::string& file) -> std::shared_ptr<Asset> {
        return AudioClip::FromFile(file);
    });
}

}  // namespace engine
