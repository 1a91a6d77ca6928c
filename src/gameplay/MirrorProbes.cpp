// What a scenario reads of a vehicle's rear-view mirrors: how many of its
// two side mirror cameras have a picture to draw into, and how many of its
// mirror throttles run.
#include "gameplay/ProbedVehicle.h"
#include "platform/core/ScenarioProbes.h"
#include "platform/render/scene/Camera.h"
#include "vehicles/RearCameraDelayer.h"
#include "vehicles/Vehicle.h"
#include <optional>

namespace furrow {
namespace {
template <typename F> std::optional<ProbeValue> OfDriven(F f) {
    Vehicle* v = ProbedVehicle::Get();
    if (!v) return std::nullopt;
    return ProbeValue{static_cast<double>(f(*v))};
}
} // namespace

FURROW_PROBE("current.mirror_pictures", [] {
    return OfDriven([](Vehicle& v) {
        int n = 0;
        for (Camera* c : {v.RearCamL.get(), v.RearCamR.get()})
            if (c && c->targetTexture()) ++n;
        return n;
    });
})
FURROW_PROBE("current.mirror_loops", [] {
    return OfDriven([](Vehicle& v) {
        int n = 0;
        for (RearCameraDelayer* d : {v.rearcamdelayer_l.get(), v.rearcamdelayer_r.get(), v.rearcamdelayer_c.get()})
            if (d && d->render_camera) ++n;
        return n;
    });
})

} // namespace furrow
