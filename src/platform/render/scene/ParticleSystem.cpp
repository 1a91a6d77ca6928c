/*
 * Simulates particles in a preallocated pool whose live entries are packed at the front. Play
 * starts an emission cycle, Update passes the frame time to Simulate, and Simulate ages, removes
 * and moves particles before it emits new ones through Emit. Size and colour aren't stored per
 * particle but worked out from its age when asked for.
 */
#include "platform/render/scene/ParticleSystem.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/scene/RenderRegistry.h"
#include <algorithm>
#include <cmath>

namespace furrow {

FURROW_COMPONENT(ParticleSystem)

namespace {
// Gives successive systems different seeds. The low bit is forced on because the xorshift in
// Random01 would stay at zero forever from a zero seed.
uint32_t NextSeed() { static uint32_t s = 0x1234567u; s = s * 1664525u + 1013904223u; return s | 1u; }
constexpr float kDeg = 0.017453292519943f;
} // namespace

ParticleSystem::ParticleSystem() : rng_(NextSeed()) { particles_.resize(static_cast<size_t>(maxParticles_)); }
ParticleSystem::~ParticleSystem() { RenderRegistry::Remove(RenderRegistry::particleSystems(), this); }

void ParticleSystem::Configure(Config& cfg) {
    cfg.Read("startLifetime", startLifetime);
    cfg.Read("startSpeed", startSpeed);
    cfg.Read("startSize", startSize);
    cfg.Read("endSize", endSize);
    cfg.Read("startColor", startColor);
    // ColorOf uses endColor only when this flag is set, so code that assigns endColor directly
    // must set it as well.
    if (cfg.Read("endColor", endColor)) endColorSet = true;
    int n = maxParticles_;
    if (cfg.Read("maxParticles", n)) SetMaxParticles(n);
    cfg.Read("emissionRate", emissionRate);
    cfg.Read("burst", burst);
    cfg.Read("duration", duration);
    cfg.Read("looping", looping);
    cfg.Read("playOnAwake", playOnAwake);
    cfg.Read("gravityModifier", gravityModifier);
    cfg.Read("coneAngle", coneAngle);
    cfg.Read("radius", radius);
    cfg.Read("worldSpace", worldSpace);
    bool on = enabled();
    if (cfg.Read("enabled", on)) SetEnabled(on);
}

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnEnable() { RenderRegistry::Add(RenderRegistry::particleSystems(), this); }
void ParticleSystem::OnDisable() { RenderRegistry::Remove(RenderRegistry::particleSystems(), this); }

void ParticleSystem::SetMaxParticles(int n) {
    // Shrinking the pool cuts off the live particles at its end, and count_ must follow so that it
    // never exceeds the pool.
    maxParticles_ = std::clamp(n, 0, 100000);
    particles_.resize(static_cast<size_t>(maxParticles_));
    count_ = std::min(count_, maxParticles_);
}

void ParticleSystem::Play() {
    // Calling Play while playing neither restarts the cycle nor repeats the burst.
    if (playing_) return;
    playing_ = true;
    cycleTime_ = 0;
    emitDebt_ = 0;
    if (burst > 0) Emit(burst);
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Clear() { count_ = 0; }

float ParticleSystem::Random01() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The low 24 bits over 2^24 fit a float exactly and give 0 up to, but not including, 1.
    return static_cast<float>(rng_ & 0xffffff) / static_cast<float>(0x1000000);
}

void ParticleSystem::EmitOne() {
    if (count_ >= maxParticles_) return;
    Particle& p = particles_[static_cast<size_t>(count_++)];
    // A direction inside the cone around +y, and a start point on the disc.
    float a = Random01() * 6.2831853f;
    float tilt = Random01() * coneAngle * kDeg;
    Vector3 dir{std::sin(tilt) * std::cos(a), std::cos(tilt), std::sin(tilt) * std::sin(a)};
    // The square root spreads starts evenly over the disc: a draw of 0.25 gives half the radius,
    // which encloses a quarter of the area.
    float r = radius * std::sqrt(Random01());
    float b = Random01() * 6.2831853f;
    Vector3 start{std::cos(b) * r, 0, std::sin(b) * r};
    // World-space particles are converted once, at birth; the others stay in the object's own
    // space.
    if (worldSpace && gameObject()) {
        const Transform* t = transform();
        p.position = t->TransformPoint(start);
        p.velocity = t->TransformDirection(dir) * startSpeed;
    } else {
        p.position = start;
        p.velocity = dir * startSpeed;
    }
    p.age = 0;
    // The floor keeps the age / lifetime division in SizeOf and ColorOf away from zero.
    p.lifetime = std::max(startLifetime, 1e-3f);
}

void ParticleSystem::Emit(int n) {
    for (int i = 0; i < n && count_ < maxParticles_; ++i) EmitOne();
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    const Vector3 g{0, -9.81f * gravityModifier, 0};
    for (int i = 0; i < count_;) {
        Particle& p = particles_[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last live particle fills the gap and i stays put, so that one is still aged in
            // this step. With three alive and entry 0 expiring, entry 2 moves to 0 and the count
            // becomes 2.
            p = particles_[static_cast<size_t>(--count_)];
            continue;
        }
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    if (!playing_) return;
    cycleTime_ += dt;
    // A duration of zero or less means a cycle without end. A system that doesn't loop stops here
    // and emits nothing in its last step.
    if (cycleTime_ >= duration && duration > 0) {
        if (!looping) { playing_ = false; return; }
        // Keeps the overshoot: 5.2 s into a 5 s cycle goes on at 0.2 s. A step longer than several
        // cycles still gives one burst.
        cycleTime_ = std::fmod(cycleTime_, duration);
        if (burst > 0) Emit(burst);
    }
    // Carries fractions between frames: at 10 per second and 0.016 s steps the debt reaches 1.12
    // on the seventh, one particle is emitted and 0.12 remains. Particles that find the pool full
    // are dropped, not owed.
    emitDebt_ += emissionRate * dt;
    int n = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(n);
    Emit(n);
}

void ParticleSystem::Update() { Simulate(Time::deltaTime); }

float ParticleSystem::SizeOf(const Particle& p) const {
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    // From size 1 to 3, a particle at a quarter of its life measures 1.5.
    float end = endSize < 0 ? startSize : endSize;
    return startSize + (end - startSize) * t;
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    Color end = endColorSet ? endColor : Color(startColor.r, startColor.g, startColor.b, 0);
    return Color::Lerp(startColor, end, t);
}

void ParticleSystem::GetAllSystems(std::vector<ParticleSystem*>& out) {
    out.insert(out.end(), RenderRegistry::particleSystems().begin(), RenderRegistry::particleSystems().end());
}

} // namespace furrow
