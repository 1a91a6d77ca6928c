/*
 * Checks the device range once, in Start; a later change to it removes nothing.
 */
#include "gameplay/AutoDestroy.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "save/Level.h"

namespace furrow {

FURROW_COMPONENT(AutoDestroy)

void AutoDestroy::Start() {
    if (Level::GetDeviceRange() <= 1) Destroy(gameObject());
}

} // namespace furrow
