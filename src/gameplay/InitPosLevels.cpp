/*
 * Start copies the anchor's x in the same space it writes to, local or world; with no anchor set,
 * the object keeps its position, z included.
 */
#include "gameplay/InitPosLevels.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Transform.h"

namespace furrow {

FURROW_COMPONENT(InitPosLevels)

void InitPosLevels::Configure(Config& cfg) {
    cfg.Read("anchor_left_point", anchor_left_point);
    cfg.Read("need_local", need_local);
}

void InitPosLevels::Start() {
    Transform* anchor = anchor_left_point.get();
    if (!anchor) return;
    Transform* t = transform();
    if (need_local) t->SetLocalPosition({anchor->localPosition().x, t->localPosition().y, 0});
    else t->SetPosition({anchor->position().x, t->position().y, 0});
}

} // namespace furrow
