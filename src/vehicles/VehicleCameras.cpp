/*
 * Fills a vehicle's camera points, cabin-view meshes and orbit distances from its configuration,
 * without computing or checking anything. Each key is the string the data is looked up by, so
 * renaming a field must leave its string as it is.
 */
#include "vehicles/VehicleCameras.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"

namespace furrow {

FURROW_COMPONENT(VehicleCameras)

void VehicleCameras::Configure(Config& cfg) {
    cfg.Read("needs_interior_change", needs_interior_change);
    cfg.Read("interiorMesh", interiorMesh);
    cfg.Read("exteriorMesh", exteriorMesh);
    cfg.Read("needs_human_hide", needs_human_hide);
    cfg.Read("human_mesh", human_mesh);
    cfg.Read("interiorCamera", interiorCamera);
    cfg.Read("topCamera", topCamera);
    cfg.Read("leftCamera", leftCamera);
    cfg.Read("rightCamera", rightCamera);
    cfg.Read("upCamera", upCamera);
    cfg.Read("CameraLookAtPoint", CameraLookAtPoint);
    cfg.Read("viewDistance", viewDistance);
    cfg.Read("viewHeight", viewHeight);
    cfg.Read("viewMinDistance", viewMinDistance);
}

} // namespace furrow
