/*
 * Harvests corn and sunflower plants that touch the machine's trigger while its vehicle works, and
 * updates the minimap icon after each frame's movement.
 */
#include "fieldwork/CornHeader.h"

#include "fieldwork/Plant.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/physics/Collider.h"
#include "session/Session.h"

namespace furrow {

FURROW_COMPONENT(CornHeader)

void CornHeader::Configure(Config& cfg) { Trailer::Configure(cfg); }

void CornHeader::Start() {
    main = Session::Current();
    MakeMinimapIcon();
}

void CornHeader::LateUpdate() { PlaceMinimapIcon(); }

void CornHeader::OnTriggerEnter(Collider& other) {
    // EnterField is tested first, so it runs even without a working vehicle; when it returns true,
    // the collider is not tried as a plant.
    if (EnterField(other) || !vehicle || !VehicleWorks()) return;
    if (!other.CompareTag("Corn") && !other.CompareTag("Sunflower")) return;
    if (Plant* p = PlantOf(other)) {
        plant = p;
        HarvestPlant(*p, number_of_plants);
    }
}

void CornHeader::OnTriggerExit(Collider& other) {
    LeaveField(other);
}

} // namespace furrow
