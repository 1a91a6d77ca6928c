#include "fieldwork/Trailer.h"

#include "fieldwork/TrailerAttach.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"

namespace furrow {

FURROW_COMPONENT(Trailer)

void Trailer::Configure(Config& cfg) {
    cfg.Read("center_of_trailer", center_of_trailer);
    cfg.Read("isHeader", isHeader);
    cfg.Read("trailer_collider", trailer_collider);
    cfg.Read("trailer_id", trailer_id);
    cfg.Read("info_plate", info_plate);
    cfg.Read("swing_axis", swing_axis);
    cfg.Read("swing_limit1", swing_limit1);
    cfg.Read("swing_limit2", swing_limit2);
    cfg.Read("high_twist", high_twist);
    cfg.Read("low_twist", low_twist);
    cfg.Read("foot", foot);
    cfg.Read("open_animation", open_animation);
    cfg.Read("close_animation", close_animation);
    cfg.Read("rotable_wheels_L", rotable_wheels_L);
    cfg.Read("rotable_wheels_R", rotable_wheels_R);
    cfg.Read("height_multiplier", height_multiplier);
    cfg.Read("trailer_load_capacity", trailer_load_capacity);
    cfg.Read("pamant_bena", pamant_bena);
    cfg.Read("Logs", Logs);
    cfg.Read("Hays", Hays);
    cfg.Read("icon_minimap", icon_minimap);
}

void Trailer::Attach(Vehicle*) {}
void Trailer::Detach() {}
TrailerAttach* Trailer::attach() const { return GetComponentInChildren<TrailerAttach>(true); }
Rigidbody* Trailer::body() const { return nullptr; }
void Trailer::Awake() {}
void Trailer::Start() {}
void Trailer::LateUpdate() {}
void Trailer::OnTriggerEnter(Collider&) {}
void Trailer::OnTriggerExit(Collider&) {}
void Trailer::MakeMinimapIcon() {}
void Trailer::PlaceMinimapIcon() {}
void Trailer::SetTwistLimits(float, float) {}
void Trailer::TurnWheels() {}
void Trailer::LoadingAndSelling() {}
void Trailer::StopLoading() {}
void Trailer::FinishSale() {}

} // namespace furrow
