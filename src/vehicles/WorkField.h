#pragma once
// What a vehicle knows of the field it stands on: the field's id, its price
// and the path the vehicle's automatic driving follows on it. Farm
// (fieldwork) is the field; a vehicle reaches it only through this.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace furrow {

class WorkField : public Behaviour {
public:
    int farm_id = 0;
    int farm_price = 50000;
    Ref<Transform> auto_drive_waypoints;
};

} // namespace furrow
