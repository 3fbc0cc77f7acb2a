/*
 * Connects rendering to the engine's component registry, asset store and frame stages. Install
 * registers everything and then adds Animate as a stage. Animate remembers the frame it last
 * handled, so repeated calls within a frame do nothing. Otherwise it advances animators, then
 * particles, then trails, all with the same delta.
 */
#include "engine/render/RenderModule.h"

#include <fstream>
#include <sstream>
#include <utility>

#include "engine/assets/AssetStore.h"
#include "engine/core/FrameTime.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {
// The frame last animated, by count and time (a clock reset between tests must not look like a repeat).
std::pair<int64_t, double>& LastAnimatedFrame() {
    // The -1 values keep a first frame at count 0 and time 0 from looking already animated.
    static std::pair<int64_t, double> f{-1, -1.0};
    return f;
}
}  // namespace

void RenderModule::Register() {
    ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
    ComponentRegistry::Register<Skybox>("Skybox");
    // Left out of the skip list below because it overrides Start, which begins the systems that
    // play on awake.
    ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
    ComponentRegistry::Register<TrailRenderer>("TrailRenderer");
    ComponentRegistry::Register<Animator>("Animator");
    // Animated and drawn by the render module's own stages (particles have frame work of their own).
    for (std::type_index t : {std::type_index(typeid(MeshRenderer)), std::type_index(typeid(Skybox)),
                              std::type_index(typeid(TrailRenderer)), std::type_index(typeid(Animator))})
        Scene::SkipInFramePhases(t);
    AssetStore::SetLoader(AssetKind::Material, [](const std::string& file) -> std::shared_ptr<Asset> {
        // Binary mode hands the file's bytes to the parser unchanged, and a file that cannot be
        // opened yields null.
        std::ifstream in(file, std::ios::binary);
        if (!in) return nullptr;
        std::ostringstream ss;
        ss << in.rdbuf();
        return Material::Parse(ss.str(), file);
    });
    AssetStore::SetLoader(AssetKind::Sprite, [](const std::string& file) -> std::shared_ptr<Asset> {
        return Texture::LoadPng(file);
    });
}

void RenderModule::Animate() {
    std::pair<int64_t, double> frame{FrameTime::FrameCount(), FrameTime::UnscaledTime()};
    if (LastAnimatedFrame() == frame) return;
    // Stored before any stepping, so a call to Animate from inside a step returns at once.
    LastAnimatedFrame() = frame;
    float dt = FrameTime::Delta();
    // Copies: a step may enable or disable other animated objects.
    auto animators = Animator::All();
    // The enabled test is repeated for each entry because an earlier step may have switched it
    // off. The copy holds plain pointers, so its entries must stay alive throughout the loop.
    for (Animator* a : animators)
        if (a->IsActiveAndEnabled()) a->Advance(dt);
    // Copied only after the animators have run, so a system that one of them enables is simulated
    // in this same frame.
    auto systems = ParticleSystem::All();
    for (ParticleSystem* p : systems)
        if (p->IsActiveAndEnabled()) p->Simulate(dt);
    auto trails = TrailRenderer::All();
    for (TrailRenderer* t : trails)
        if (t->IsActiveAndEnabled()) t->Advance(dt);
}

void RenderModule::Install() {
    Register();
    Runtime::AddStage(FrameStage::Animate, [] { Animate(); });
}

}  // namespace engine
