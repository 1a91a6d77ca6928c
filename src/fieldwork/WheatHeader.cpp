/*
 * Sorts trigger contacts into fields, which update the machine's own field, and wheat or oat,
 * which is cut only while the vehicle works.
 */
#include "fieldwork/WheatHeader.h"

#include "fieldwork/Plant.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "session/Session.h"

namespace furrow {

FURROW_COMPONENT(WheatHeader)

void WheatHeader::Configure(Config& cfg) {
    Trailer::Configure(cfg);
    cfg.Read("spiner", spiner);
}

void WheatHeader::Start() {
    main = Session::Current();
    MakeMinimapIcon();
}

void WheatHeader::LateUpdate() {
    // The turn scales with frame time: a frame of 0.02 s moves the reel 3 degrees.
    if (Transform* reel = spiner.get(); reel && VehicleWorks())
        reel->Rotate(Vector3::up(), kReelDegreesPerSecond * Time::deltaTime, Space::Self);
    PlaceMinimapIcon();
}

void WheatHeader::OnTriggerEnter(Collider& other) {
    // EnterField runs first so that field contacts are counted even when unhitched or idle,
    // matching the unconditional LeaveField on exit.
    if (EnterField(other) || !vehicle || !VehicleWorks()) return;
    if (!other.CompareTag("Wheat") && !other.CompareTag("Oat")) return;
    if (Plant* p = PlantOf(other)) {
        plant = p;
        HarvestPlant(*p, number_of_plants);
    }
}

void WheatHeader::OnTriggerExit(Collider& other) {
    LeaveField(other);
}

} // namespace furrow
