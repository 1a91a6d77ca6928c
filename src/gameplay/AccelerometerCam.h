#pragma once
// A menu camera that leans with the device: after every frame it eases
// towards pitch 12 and yaw 60 degrees (local), offset by the device's tilt.
//
// Scene file: { "type": "AccelerometerCam" }
#include "platform/core/Behaviour.h"

namespace furrow {

class AccelerometerCam : public Behaviour {
public:
    void LateUpdate() override;
};

} // namespace furrow
