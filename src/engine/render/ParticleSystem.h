#pragma once
// ParticleSystem: camera-facing billboard particles simulated on the CPU in world space. Prefab fields
// (all optional): rate, burst, maxParticles, lifetime, speed, spread (cone half-angle, degrees, around the
// object's up), radius (emission sphere), startSize, endSize, startColor, endColor, gravity, duration,
// loop, playOnAwake, material ("particle" shader; "_Additive" 1 for glowing sparks).

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine {

struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age = 0;
    float lifetime = 1;
};

class ParticleSystem : public Component {
public:
    float rate = 10;  // particles per second while playing
    int burst = 0;    // emitted at once on Play
    int maxParticles = 200;
    float lifetime = 1.5f;
    float speed = 1.0f;
    float spread = 25.0f;
    float radius = 0.0f;
    float startSize = 0.3f;
    float endSize = 0.0f;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    float gravity = 0.0f;
    float duration = 2.0f;  // seconds of emission per cycle
    bool loop = true;
    bool playOnAwake = true;
    std::shared_ptr<Material> material;

    void Play();
    // Stops emitting; live particles finish their lives.
    void Stop();
    void Clear();
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Size and colour of a particle at its age.
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;

    // Advances by `dt` seconds (the animation stage calls this).
    void Simulate(float dt);

    void Load(FieldReader& fields) override;
    static const std::vector<ParticleSystem*>& All();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    std::vector<Particle> particles_;
    bool playing_ = false;
    float cycleTime_ = 0;
    float emitDebt_ = 0;
    bool started_ = false;
};

}  // namespace engine
