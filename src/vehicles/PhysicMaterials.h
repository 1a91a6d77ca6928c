#pragma once
// How the ground surfaces treat tyres: for paved road, grass, sand and
// off-road ground, a physics material and its grip, rolling friction and
// static friction. Sits in the scene; hands the values to the physics world
// at creation so every wheel on a collider of that material gets them.
#include "platform/core/Behaviour.h"
#include <string>

namespace furrow {

class PhysicMaterial;

class PhysicMaterials : public Behaviour {
public:
    PhysicMaterial* track = nullptr;
    float trackGrip = 1, trackRollingFriction = 0.018f, trackStaticFriction = 1;
    PhysicMaterial* grass = nullptr;
    float grassGrip = 0.6f, grassRollingFriction = 0.05f, grassStaticFriction = 0.6f;
    PhysicMaterial* sand = nullptr;
    // The farm yard's gravel: a tractor must pull an empty grain trailer off
    // it (at 0.15 tractor0 and remorca0 stood still at full gas).
    float sandGrip = 0.6f, sandRollingFriction = 0.06f, sandStaticFriction = 0.8f;
    PhysicMaterial* offRoad = nullptr;
    float offRoadGrip = 0.6f, offRoadRollingFriction = 0.05f, offRoadStaticFriction = 0.9f;

    // Gives the four surfaces to the physics world (again).
    void Apply() const;

    void Configure(Config& cfg) override;
    void Awake() override;
};

} // namespace furrow
