#include "traffic/StreetLight.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "session/Session.h"

namespace furrow {

FURROW_COMPONENT(StreetLight)

void StreetLight::Configure(Config& c) { c.Read("halos", halos); }

void StreetLight::Start() {
    if (!main)
        if (GameObject* g = GameObject::Find("MainGameplay")) main = g->GetComponent<Session>();
    Check();
}

void StreetLight::Check() {
    Session* s = main.get();
    if (!s) s = Session::Current();
    lit_ = s && s->IsNight();
    for (const Ref<GameObject>& h : halos)
        if (GameObject* g = h.get()) g->SetActive(lit_);
}

void StreetLight::FixedUpdate() {
    // The hour of a saved game is set while the game opens, after the map's
    // lamps have started: they look again the moment the game is ready
    // instead of standing dark (or lit) for the first ten seconds.
    const bool ready = Session::global_go;
    if (ready && !was_ready_) {
        was_ready_ = true;
        last_update = Time::time;
        Check();
        return;
    }
    was_ready_ = ready;
    if (Time::time - last_update <= 10) return;
    last_update = Time::time;
    Check();
}

} // namespace furrow
