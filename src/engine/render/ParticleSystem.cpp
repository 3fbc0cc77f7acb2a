/*
 * Emits particles and moves them on the CPU, in world space. Play resets the emission clock and
 * fires the burst; each Simulate call then ages and moves the live particles, drops the expired
 * ones and turns elapsed time into new ones through Emit. Size and colour are not stored per
 * particle but worked out from its age on request.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <random>
#include "engine/scene/FieldReader.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {
std::vector<ParticleSystem*>& List() {
    static std::vector<ParticleSystem*> list;
    return list;
}
// Its own generator: particles are looks only and must not shift the game's seeded random sequence.
float Rand01() {
    static std::minstd_rand gen(12345);
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(gen);
}
Color Lerp(const Color& a, const Color& b, float t) {
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

const std::vector<ParticleSystem*>& ParticleSystem::All() { return List(); }
void ParticleSystem::OnEnable() { List().push_back(this); }
void ParticleSystem::OnDisable() { std::erase(List(), this); }

void ParticleSystem::Start() {
    // Play also sets started_, so a system played by hand before Start is not played again here,
    // which would fire its burst twice.
    if (playOnAwake && !started_) Play();
    started_ = true;
}

void ParticleSystem::Play() {
    started_ = true;
    playing_ = true;
    cycleTime_ = 0;
    emitDebt_ = 0;
    if (burst > 0) Emit(burst);
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    Vec3 origin = transform().position();
    Quat rot = transform().rotation();
    float cone = glm::radians(std::clamp(spread, 0.0f, 180.0f));
    // The room left is tested for each particle, so a count that does not fit is cut short. A
    // negative maxParticles acts as zero.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < std::max(0, maxParticles); ++i) {
        // A direction inside the cone around up, uniformly over its cap.
        float cosT = 1.0f - Rand01() * (1.0f - std::cos(cone));
        float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
        float phi = Rand01() * 6.2831853f;
        Vec3 dir = rot * Vec3(sinT * std::cos(phi), cosT, sinT * std::sin(phi));
        Particle p;
        // The offset runs along the flight direction, so the starting points fill the same cone;
        // with radius 0 they all sit at the origin.
        p.position = origin + dir * (radius * Rand01());
        p.velocity = dir * speed;
        // Lifetimes vary by a fifth either way: 1.5 gives 1.2 to 1.8 seconds. The floor keeps the
        // divisions by lifetime in SizeOf and ColorOf away from zero.
        p.lifetime = std::max(0.01f, lifetime * (0.8f + 0.4f * Rand01()));
        particles_.push_back(p);
    }
}

float ParticleSystem::SizeOf(const Particle& p) const {
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return startSize + (endSize - startSize) * t;
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    return Lerp(startColor, endColor, std::clamp(p.age / p.lifetime, 0.0f, 1.0f));
}

void ParticleSystem::Simulate(float dt) {
    // Written as a negation so that a NaN step is refused along with zero and negative ones.
    if (!(dt > 0)) return;
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    // Expired particles go before any are emitted, which frees their room under maxParticles in
    // the same step.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) return;
    cycleTime_ += dt;
    if (cycleTime_ > duration && !loop) {
        playing_ = false;
        return;
    }
    // Wrapping keeps the remainder: 2.1 in a cycle of 2 becomes 0.1. A zero duration is skipped
    // because fmod by zero gives NaN. The burst belongs to Play and is not repeated here.
    if (loop && duration > 0) cycleTime_ = std::fmod(cycleTime_, duration);
    // Never owe more than the system can hold: the cast below stays in range whatever rate and dt are.
    emitDebt_ =
        std::min(emitDebt_ + std::max(0.0f, rate) * dt, static_cast<float>(std::max(0, maxParticles)));
    // The fraction is carried over: a rate of 10 with steps of 0.016 adds 0.16 each time, so the
    // seventh step reaches 1.12, emits one and keeps 0.12. The debt is paid before Emit, so
    // particles refused by a full system are not made up later.
    int n = static_cast<int>(emitDebt_);
    emitDebt_ -= n;
    if (n > 0) Emit(n);
}

void ParticleSystem::Load(FieldReader& f) {
    // Ranges no effect comes near; they keep counts in int range and times finite.
    constexpr float kBig = 1e6f;
    rate = f.Float("rate", rate, 0.0f, 100000.0f);
    burst = f.Int("burst", burst, 0, 10000);
    maxParticles = f.Int("maxParticles", maxParticles, 0, 10000);
    lifetime = f.Float("lifetime", lifetime, 0.0f, 3600.0f);
    speed = f.Float("speed", speed, -kBig, kBig);
    spread = f.Float("spread", spread, -kBig, kBig);
    radius = f.Float("radius", radius, 0.0f, kBig);
    startSize = f.Float("startSize", startSize, -kBig, kBig);
    endSize = f.Float("endSize", endSize, -kBig, kBig);
    startColor = f.ColorValue("startColor", startColor);
    endColor = f.ColorValue("endColor", endColor);
    gravity = f.Float("gravity", gravity, -kBig, kBig);
    duration = f.Float("duration", duration, 0.0f, 3600.0f);
    loop = f.Bool("loop", loop);
    playOnAwake = f.Bool("playOnAwake", playOnAwake);
    if (f.Has("material")) material = Material::Load(f.String("material"), f.Where());
}

}  // namespace engine
