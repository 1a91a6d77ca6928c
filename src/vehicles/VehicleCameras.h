#pragma once
// Where the gameplay cameras sit on a vehicle: the look-at point and orbit
// distances of the exterior view, the driver's eye, the top view, and the
// meshes swapped or hidden in the cabin view.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace furrow {

class VehicleCameras : public Component {
public:
    bool needs_interior_change = false;
    Ref<GameObject> interiorMesh, exteriorMesh;
    bool needs_human_hide = false;
    Ref<GameObject> human_mesh;
    Ref<Transform> interiorCamera, topCamera, leftCamera, rightCamera, upCamera, CameraLookAtPoint;
    float viewDistance = 10;
    float viewHeight = 20;
    float viewMinDistance = 3.8f;

    void Configure(Config& cfg) override;
};

} // namespace furrow
