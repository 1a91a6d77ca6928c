#include "vehicles/Vehicle.h"
#include "fieldwork/Farm.h"
#include "fieldwork/Point.h"
#include "fieldwork/Trailer.h"
#include "gameplay/MainGameplay.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/scene/Camera.h"
#include "platform/render/scene/ParticleSystem.h"
#include "platform/vehiclephysics/Axles.h"
#include "platform/vehiclephysics/SoundController.h"
#include "vehicles/AutoDrive.h"
#include "vehicles/VehicleController.h"
#include "vehicles/VehicleLight.h"

namespace furrow {

FURROW_COMPONENT(Vehicle)

Vehicle::Vehicle() = default;
Vehicle::~Vehicle() = default;

void Vehicle::Configure(Config& cfg) {
    cfg.Read("veh_id", veh_id);
    // vehicleController: read once the vehicle package links
    cfg.Read("isTractor", isTractor);
    cfg.Read("isOther", isOther);
    cfg.Read("isPickup", isPickup);
    cfg.Read("trailer_attach", trailer_attach);
    cfg.Read("vehicle_attach", vehicle_attach);
    cfg.Read("projection_light", projection_light);
    cfg.Read("stops", stops);
    cfg.Read("blinkers_left", blinkers_left);
    cfg.Read("blinkers_right", blinkers_right);
    cfg.Read("low_beam", low_beam);
    cfg.Read("high_beam", high_beam);
    cfg.Read("rear_lights", rear_lights);
    cfg.Read("shadow", shadow);
    cfg.Read("auto_drive_script", auto_drive_script);
    cfg.Read("smokey_vehicle", smokey_vehicle);
    cfg.Read("smoke_system", smoke_system);
    cfg.Read("smoke_system2", smoke_system2);
    cfg.Read("wheels_smoke", wheels_smoke);
    cfg.Read("RearCamL", RearCamL);
    cfg.Read("RearCamR", RearCamR);
    cfg.Read("RearCamCentral", RearCamCentral);
    cfg.Read("central_cam_container", central_cam_container);
    cfg.Read("hd_weather_system", hd_weather_system);
    // axles: read once the vehicle package links
    cfg.Read("fuel_tank_capacity", fuel_tank_capacity);
    cfg.Read("current_fuel_left", current_fuel_left);
    cfg.Read("water_particles", water_particles);
    cfg.Read("water_particles2", water_particles2);
    cfg.Read("isOffroad", isOffroad);
    cfg.Read("icon_minimap", icon_minimap);
    cfg.Read("combine_capacity", combine_capacity);
    cfg.Read("harvested_plant_type", harvested_plant_type);
    cfg.Read("unload_particles", unload_particles);
    cfg.Read("combine_unload_point", combine_unload_point);
    cfg.Read("init_maxSpeed", init_maxSpeed);
}

bool Vehicle::IsDriven() const { return false; }
void Vehicle::Blinkers(int, bool) {}
void Vehicle::TurnSignals(int) {}
void Vehicle::Hazards() {}
void Vehicle::HazardLights(bool) {}
void Vehicle::Headlights(int phase) { headlight_phase = phase; }
int Vehicle::HeadlightSwitch() { return headlight_phase; }
void Vehicle::Blitz(bool) {}
void Vehicle::RearLights(bool) {}
void Vehicle::StopLights(bool on) { brakelights = on; }
void Vehicle::Horn(bool) {}
void Vehicle::SwitchMirrors(bool) {}
void Vehicle::Suspensions(bool lower) { suspensions_dir = lower ? -1 : 1; }
void Vehicle::EngineBrake(bool on) { engine_brake = on; }
void Vehicle::Handbrake() { handbrake = !handbrake; }
void Vehicle::WiperSwitch() { wipers_on = !wipers_on; }
void Vehicle::SuspensionSound() {}
void Vehicle::Repair() {}
void Vehicle::StopMe() {}
void Vehicle::Work(bool) {}
void Vehicle::Detach() {}
void Vehicle::CruiseControl(bool) {}
void Vehicle::AutoDrive() {}
void Vehicle::UnloadCombine(bool) {}
float Vehicle::GetCombineProgress() const { return 0; }
void Vehicle::SetEngineSounds(bool) {}
void Vehicle::SetWheelsEnabled(bool) {}
int Vehicle::WheelCount() const { return 0; }
WheelCollider* Vehicle::Wheel(int) const { return nullptr; }
float Vehicle::Heading() const { return 0; }
void Vehicle::Awake() {}
void Vehicle::Start() {}
void Vehicle::LateUpdate() {}
void Vehicle::FixedUpdate() {}
void Vehicle::OnTriggerEnter(Collider&) {}
void Vehicle::OnTriggerExit(Collider&) {}
void Vehicle::OnCollisionEnter(const Collision&) {}
Routine Vehicle::StopSequence() { co_return; }
void Vehicle::SplashWater() {}
void Vehicle::SetImplementLight(const Ref<VehicleLight> Trailer::*, bool) {}
void Vehicle::SetLights(const std::vector<Ref<VehicleLight>>&, bool) {}
void Vehicle::UpdateIndicators() {}
void Vehicle::UpdateDust() {}
void Vehicle::UpdateCombine() {}
void Vehicle::SetProjector(bool, float, float) {}

} // namespace furrow
