/*
 * Switches a field's minimap marker between its looks and removes the lock overlay. ChangeState
 * turns a status into a look index through VariantOf and activates that look alone.
 */
#include "fieldwork/MinimapFarm.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"

namespace furrow {

FURROW_COMPONENT(MinimapFarm)

void MinimapFarm::Configure(Config& cfg) {
    cfg.Read("status0", status0);
    cfg.Read("status1", status1);
    cfg.Read("status2", status2);
    cfg.Read("status3", status3);
    cfg.Read("locked", locked);
}

int MinimapFarm::VariantOf(int status) {
    switch (status) {
    case 0: return 0;
    case 1: return 1;
    case 2:
    case 3: return 2;
    case 4: return 3;
    default: return -1;
    }
}

void MinimapFarm::ChangeState(int s) {
    state = s;
    int v = VariantOf(s);
    if (v < 0) return;
    // The array order must match VariantOf's results: status 3 gives look 2, so status2 is
    // activated and the other three are hidden.
    const Ref<GameObject>* looks[4] = {&status0, &status1, &status2, &status3};
    for (int i = 0; i < 4; ++i)
        if (GameObject* g = looks[i]->get()) g->SetActive(i == v);
}

void MinimapFarm::Unlock() {
    if (GameObject* l = locked.get()) l->SetActive(false);
}

bool MinimapFarm::isLocked() const {
    GameObject* l = locked.get();
    return l && l->activeSelf();
}

} // namespace furrow
