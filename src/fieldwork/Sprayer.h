#pragma once
#include "fieldwork/Trailer.h"
#include <vector>

namespace furrow {

class Session;
class ParticleSystem;

// The sprayer: on a sown field (status 2) it stamps the plough colour with a
// brush of half-width 15; its spray plays exactly while it works.
class Sprayer : public Trailer {
public:
    static constexpr int kBrush = 15;

    Ref<Session> main;
    std::vector<Ref<ParticleSystem>> spray_particles;
    float work_high_twist = 0;
    float work_low_twist = 0;

    int WorkedStatus() const override { return 2; }
    void StartAction() override;
    void StopAction() override;

    void Configure(Config& cfg) override;
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

} // namespace furrow
