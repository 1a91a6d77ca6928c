/*
 * Reads tyre grip and friction for four ground surfaces and registers them with the physics world.
 * Configure fills the fields and reports values out of range; Awake then calls Apply, which pairs
 * each material with its three numbers. Changing a field later has no effect on the world until
 * Apply runs again.
 */
#include "vehicles/PhysicMaterials.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/physics/ContentRange.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/PhysicsWorld.h"

namespace furrow {

FURROW_COMPONENT(PhysicMaterials)

namespace {
void ReadMaterial(Config& cfg, const char* key, PhysicMaterial*& out) {
    std::string name;
    // When the read fails or the name is empty, out keeps its value, null by default, and Apply
    // then skips that surface.
    if (cfg.Read(key, name) && !name.empty()) out = PhysicMaterial::Get(name);
}
} // namespace

void PhysicMaterials::Configure(Config& cfg) {
    ReadMaterial(cfg, "track", track);
    cfg.Read("trackGrip", trackGrip);
    cfg.Read("trackRollingFriction", trackRollingFriction);
    cfg.Read("trackStaticFriction", trackStaticFriction);
    ReadMaterial(cfg, "grass", grass);
    cfg.Read("grassGrip", grassGrip);
    cfg.Read("grassRollingFriction", grassRollingFriction);
    cfg.Read("grassStaticFriction", grassStaticFriction);
    ReadMaterial(cfg, "sand", sand);
    cfg.Read("sandGrip", sandGrip);
    cfg.Read("sandRollingFriction", sandRollingFriction);
    cfg.Read("sandStaticFriction", sandStaticFriction);
    ReadMaterial(cfg, "offRoad", offRoad);
    cfg.Read("offRoadGrip", offRoadGrip);
    cfg.Read("offRoadRollingFriction", offRoadRollingFriction);
    cfg.Read("offRoadStaticFriction", offRoadStaticFriction);
    // Grip and static friction scale the tyres' grip; no grip at all, or
    // many times the road's, is a mistake in the table.
    const struct { const char* grip; float g; const char* rolling; float r; const char* stat; float s; } rows[] = {
        {"trackGrip", trackGrip, "trackRollingFriction", trackRollingFriction, "trackStaticFriction", trackStaticFriction},
        {"grassGrip", grassGrip, "grassRollingFriction", grassRollingFriction, "grassStaticFriction", grassStaticFriction},
        {"sandGrip", sandGrip, "sandRollingFriction", sandRollingFriction, "sandStaticFriction", sandStaticFriction},
        {"offRoadGrip", offRoadGrip, "offRoadRollingFriction", offRoadRollingFriction, "offRoadStaticFriction",
         offRoadStaticFriction},
    };
    // The rows hold copies of the numbers, so the table has to be built after the reads above.
    // Rolling friction may be 0, while grip and static friction start at 0.01; the grass defaults
    // 0.6, 0.05 and 0.6 pass.
    for (const auto& row : rows) {
        InRange(cfg, row.grip, row.g, 0.01f, 3);
        InRange(cfg, row.rolling, row.r, 0, 1);
        InRange(cfg, row.stat, row.s, 0.01f, 3);
    }
}

void PhysicMaterials::Awake() { Apply(); }

void PhysicMaterials::Apply() const {
    PhysicsWorld* world = PhysicsWorld::Current();
    // Without a current world nothing is stored for later, so Apply has to be called again once
    // there is one.
    if (!world) return;
    auto set = [world](const PhysicMaterial* m, float grip, float rolling, float stat) {
        if (m) world->SetWheelSurface(m, WheelSurface{grip, rolling, stat});
    };
    set(track, trackGrip, trackRollingFriction, trackStaticFriction);
    set(grass, grassGrip, grassRollingFriction, grassStaticFriction);
    set(sand, sandGrip, sandRollingFriction, sandStaticFriction);
    set(offRoad, offRoadGrip, offRoadRollingFriction, offRoadStaticFriction);
}

} // namespace furrow
