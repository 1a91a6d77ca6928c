/*
 * Forwards lookups to the owning object and decides when a component counts as live. State changes
 * end in Refresh, which compares the wanted state with live_ and acts only on a difference.
 */
#include "platform/core/Component.h"
#include "platform/core/Behaviour.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"

namespace furrow {

Transform* Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view t) const { return gameObject_->CompareTag(t); }

const std::string& Component::typeName() const {
    static const std::string unnamed;
    // A component the registry did not make has no name yet; it is looked up by its dynamic type
    // and kept once found.
    if (!typeName_) typeName_ = ComponentRegistry::NameOf(typeid(*this));
    return typeName_ ? *typeName_ : unnamed;
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    Refresh();
}

void Component::Refresh() {
    bool want = enabled_ && awakened_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
    if (want == live_) return;
    // Set before the callbacks, so that SetEnabled(false) inside OnEnable sees the component as
    // live and disables it properly. The live_ test below then keeps it off the engine's lists.
    live_ = want;
    if (want) {
        OnEnable();
        if (live_ && isBehaviour()) {
            if (Engine* e = Engine::Current()) e->OnBehaviourLive(static_cast<Behaviour*>(this));
        }
    } else {
        if (isBehaviour())
            if (Engine* e = Engine::Current()) e->OnBehaviourNotLive(static_cast<Behaviour*>(this));
        OnDisable();
    }
}

} // namespace furrow
