#pragma once
// AudioModule: registers AudioSource for prefabs and the audio clip loader of the asset store.

namespace engine {

class AudioModule {
public:
    // Idempotent.
    static void Register();
};

}  // namespace engine
