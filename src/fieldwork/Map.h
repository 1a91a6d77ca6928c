#pragma once
// The descriptor on the root object of a map scene: where the starting and
// bought vehicles appear, the rescue points, the fields in field-id order,
// the sell points, the objects shown per farm-yard level and one spawn point
// per animal kind.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include <vector>

namespace furrow {

class Farm;

class Map : public Behaviour {
public:
    std::vector<Ref<Transform>> spawnpoints_start;
    std::vector<Ref<Transform>> spawnpoints_new_purchased;  // each carries a BuyPosition
    std::vector<Ref<Transform>> rescue_points;
    std::vector<Ref<Farm>> farms;                           // index = field id
    std::vector<Ref<Transform>> sellpoints;
    std::vector<Ref<GameObject>> farm_levels;               // farm-yard levels 0, 1, 2
    Ref<Transform> animalspawn_chicken;
    Ref<Transform> animalspawn_cow;
    Ref<Transform> animalspawn_pig;
    Ref<Transform> animalspawn_sheep;
    Ref<Transform> animalspawn_turkey;

    // The field of that id, or null.
    Farm* GetFarm(int farm_id) const;

    void Configure(Config& cfg) override;
};

} // namespace furrow
