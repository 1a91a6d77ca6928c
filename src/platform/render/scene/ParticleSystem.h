#pragma once
// Simple particles: exhaust smoke, dust, water splashes. Simulated on every
// run (headless too: counts, positions and ages are real); the window draws
// each live particle as a camera-facing square, instanced.
//
// Configured fields:
//   "startLifetime"    seconds a particle lives [5]
//   "startSpeed"       metres per second along the emission cone [5]
//   "startSize"        metres across [1]
//   "endSize"          size at the end of its life [startSize]
//   "startColor"       [white]
//   "endColor"         colour at the end of its life, alpha fades [startColor with alpha 0]
//   "maxParticles"     live particles at most [1000]
//   "emissionRate"     particles per second while playing [10]
//   "burst"            particles emitted at once on Play [0]
//   "duration"         seconds of one emission cycle [5]
//   "looping"          bool: emission restarts after each cycle [true]
//   "playOnAwake"      bool [true]
//   "gravityModifier"  times the gravity of 9.81 m/s^2 pulling particles down [0]
//   "coneAngle"        half-angle in degrees around the object's up (+y) [25]
//   "radius"           emission disc radius [0]
//   "worldSpace"       bool: particles stay where emitted when the object moves [true]
// Stop ends emission; live particles finish their lives.
#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include <cstdint>
#include <vector>

namespace furrow {

class ParticleSystem final : public Behaviour {
public:
    ParticleSystem();
    ~ParticleSystem() override;

    void Configure(Config& cfg) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Play();
    void Stop();   // emission stops, particles live on
    void Clear();  // all particles gone
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    bool isAlive() const { return playing_ || count_ > 0; }
    int particleCount() const { return count_; }
    // Advances the simulation by dt (Update does this with the frame time).
    void Simulate(float dt);

    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    float endSize = -1.0f;  // < 0: startSize
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};
    bool endColorSet = false;
    int maxParticles() const { return maxParticles_; }
    void SetMaxParticles(int n);
    float emissionRate = 10.0f;
    int burst = 0;
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    float gravityModifier = 0.0f;
    float coneAngle = 25.0f;
    float radius = 0.0f;
    bool worldSpace = true;

    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age = 0;
        float lifetime = 1;
    };
    // Live particles are the first particleCount() entries.
    const std::vector<Particle>& particles() const { return particles_; }
    // Size and colour of a particle at its age.
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;

    static void GetAllSystems(std::vector<ParticleSystem*>& out);
    int registryIndex = -1;

private:
    float Random01();
    void EmitOne();
    std::vector<Particle> particles_;
    int count_ = 0;
    int maxParticles_ = 1000;
    bool playing_ = false;
    float cycleTime_ = 0;
    float emitDebt_ = 0;
    uint32_t rng_ = 0x9e3779b9u;
};

} // namespace furrow
