/*
 * Registers the Point component and reads its two configured fields, to_hide and rotable, from the
 * scene data.
 */
#include "fieldwork/Point.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"

namespace furrow {

FURROW_COMPONENT(Point)

void Point::Configure(Config& cfg) {
    cfg.Read("to_hide", to_hide);
    cfg.Read("rotable", rotable);
}

void Point::Hide() {}
void Point::Unhide() {}
void Point::LateUpdate() {}

} // namespace furrow
