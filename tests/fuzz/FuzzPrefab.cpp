// The prefab and scene reader with the engine's components on any text: parsed, built as objects, the
// animators and particles run a little, then torn down. Materials are read from the same bytes.

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/assets/AssetStore.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Log.h"
#include "engine/nav/NavComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Ui.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        engine::Log::EnableConsole(false);
        engine::RenderModule::Register();
        engine::ui::RegisterUiComponents();
        engine::RegisterNavComponents();
        engine::RegisterPhysicsComponents();
        // Nested prefabs and materials named by the input find nothing: no file is read.
        engine::AssetStore::SetRoot((std::filesystem::temp_directory_path() / "sw-fuzz-no-assets").string());
        return true;
    }();
    (void)ready;
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)engine::Material::Parse(text, "fuzz.mat.json");
    auto prefab = engine::Prefab::Parse(text, "fuzz.prefab.json");
    if (!prefab) return 0;
    engine::Scene& scene = engine::Scene::Current();
    engine::Instantiate(*prefab);
    engine::LoadScene(*prefab);
    for (int frame = 0; frame < 3; ++frame) {
        for (engine::Animator* a : engine::Animator::All()) a->Advance(0.25f);
        for (engine::GameObject* root : scene.roots())
            for (engine::ParticleSystem* p : root->GetComponentsInChildren<engine::ParticleSystem>(true))
                p->Simulate(0.25f);
    }
    scene.Clear();
    return 0;
}
