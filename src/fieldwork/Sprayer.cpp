/*
 * Stamps a sown field and runs the spray particles while the vehicle works. StartAction paints,
 * plays the particles and sets the working twist limits; StopAction reverses the last two. The
 * trigger callbacks do no more than keep track of the field.
 */
#include "fieldwork/Sprayer.h"

#include "fieldwork/Farm.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/render/scene/ParticleSystem.h"
#include "session/Session.h"

namespace furrow {

FURROW_COMPONENT(Sprayer)

void Sprayer::Configure(Config& cfg) {
    Trailer::Configure(cfg);
    cfg.Read("spray_particles", spray_particles);
    cfg.Read("work_high_twist", work_high_twist);
    cfg.Read("work_low_twist", work_low_twist);
    CharacterJoint::CheckTwist(cfg, "work_low_twist", work_low_twist, "work_high_twist", work_high_twist);
}

void Sprayer::Start() {
    main = Session::Current();
    for (auto& p : spray_particles)
        if (ParticleSystem* ps = p.get()) ps->Stop();
}

void Sprayer::StartAction() {
    // When KeepWorking has ended the work, returning here keeps the spray from being started
    // again.
    if (!KeepWorking()) return;
    if (Farm* f = VehicleFarm(); f && f->Status() == 2) StampField(*f, 0, kBrush, main.get());
    // Systems already playing are left alone, so a repeated call does not restart the spray.
    for (auto& p : spray_particles)
        if (ParticleSystem* ps = p.get(); ps && !ps->isPlaying()) ps->Play();
    SetTwistLimits(work_high_twist, work_low_twist);
}

void Sprayer::StopAction() {
    for (auto& p : spray_particles)
        if (ParticleSystem* ps = p.get()) ps->Stop();
    SetTwistLimits(high_twist, low_twist);
}

void Sprayer::OnTriggerEnter(Collider& other) {
    EnterField(other);
}

void Sprayer::OnTriggerExit(Collider& other) {
    LeaveField(other);
}

} // namespace furrow
