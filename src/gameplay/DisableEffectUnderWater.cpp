/*
 * Keeps a duplicate-free list of tagged colliders and has the effect enabled while no live one is
 * in it. Trigger events and the LateUpdate probe feed the same list through Enter and Exit, which
 * call Apply after changing it. With the probe on, a collider it does not find is dropped that
 * frame, even if a trigger event added it.
 */
#include "gameplay/DisableEffectUnderWater.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/scene/ImageEffects.h"
#include <algorithm>

namespace furrow {

FURROW_COMPONENT(DisableEffectUnderWater)

void DisableEffectUnderWater::Configure(Config& cfg) {
    cfg.Read("TagThatDisables", TagThatDisables);
    cfg.Read("SunShaftsEffect", SunShaftsEffect);
    cfg.Read("probe_radius", probe_radius);
    // The negated test also turns NaN into 0, which a plain `< 0` would let through.
    if (!(probe_radius >= 0)) probe_radius = 0;
}

int DisableEffectUnderWater::inside() const {
    return static_cast<int>(std::count_if(inside_.begin(), inside_.end(), [](const Ref<Collider>& c) { return c; }));
}

void DisableEffectUnderWater::OnTriggerEnter(Collider& other) {
    if (other.CompareTag(TagThatDisables)) Enter(other);
}

void DisableEffectUnderWater::OnTriggerExit(Collider& other) {
    if (other.CompareTag(TagThatDisables)) Exit(&other);
}

void DisableEffectUnderWater::Enter(Collider& c) {
    // The probe reports the same collider every frame; one entry each means a single Exit is
    // enough.
    for (const Ref<Collider>& r : inside_)
        if (r.get() == &c) return;
    inside_.emplace_back(&c);
    Apply();
}

void DisableEffectUnderWater::Exit(Collider* c) {
    // Dead references go too, so Exit(nullptr) removes just those.
    std::erase_if(inside_, [c](const Ref<Collider>& r) { return !r || r.get() == c; });
    Apply();
}

void DisableEffectUnderWater::Apply() {
    if (SunShafts* s = SunShaftsEffect.get()) s->SetEnabled(inside() == 0);
}

void DisableEffectUnderWater::LateUpdate() {
    if (probe_radius <= 0) {
        if (std::any_of(inside_.begin(), inside_.end(), [](const Ref<Collider>& r) { return !r; })) Exit(nullptr);
        return;
    }
    Physics::OverlapSphereNonAlloc(transform()->position(), probe_radius, found_, Physics::AllLayers,
                                   QueryTriggerInteraction::Collide);
    for (Collider* c : found_)
        if (c && c->CompareTag(TagThatDisables)) Enter(*c);
    // Exit erases from inside_, so the leavers are gathered before any is removed.
    std::vector<Collider*> gone;
    for (const Ref<Collider>& r : inside_)
        if (!r || std::find(found_.begin(), found_.end(), r.get()) == found_.end()) gone.push_back(r.get());
    for (Collider* c : gone) Exit(c);
}

} // namespace furrow
