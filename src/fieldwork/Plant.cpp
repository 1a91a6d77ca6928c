/*
 * Shows one plant's stage by switching its four child models, and scatters plants so that a grid
 * looks less regular. The look and the stored stage are separate: SetActivePlant changes the
 * models and tells the field, while the caller writes the stage.
 */
#include "fieldwork/Plant.h"

#include "fieldwork/Farm.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Random.h"

namespace furrow {

FURROW_COMPONENT(Plant)

void Plant::Configure(Config& cfg) {
    cfg.Read("planta_mica", planta_mica);
    cfg.Read("planta_medie", planta_medie);
    cfg.Read("planta_mare", planta_mare);
    cfg.Read("planta_taiata", planta_taiata);
}

void Plant::SetActivePlant(int p) {
    if (p < kBare || p > kCut) return;
    // Model m belongs to stage m + 1: for stage 3 the index 2, planta_mare, is activated.
    GameObject* models[4] = {planta_mica.get(), planta_medie.get(), planta_mare.get(), planta_taiata.get()};
    // Stage 0 shows no model, stages 1..4 show one each.
    for (int m = 0; m < 4; ++m)
        if (models[m]) models[m]->SetActive(m + 1 == p);
    // Growing looks (small, medium) animate with their parent; the others are still.
    StaticPlants(p == kBare || p == kRipe || p == kCut);
    if (Farm* f = current_farm.get()) f->PlantChanged();
}

void Plant::StaticPlants(bool s) {
    for (GameObject* m : {planta_mica.get(), planta_medie.get(), planta_mare.get(), planta_taiata.get()})
        if (m) m->SetStatic(s);
}

bool Plant::GetActivePlant() const {
    GameObject* cut = planta_taiata.get();
    return cut && cut->activeSelf();
}

// Shift and extra height are added to the current values, so a second call moves the plant
// further.
void Plant::RotateRandom() {
    Transform* t = transform();
    Vector3 e = t->eulerAngles();
    e.y = static_cast<float>(Random::Range(0, 360));
    t->SetEulerAngles(e);
    Vector3 p = t->position();
    p.x += Random::Range(-0.6f, 0.6f);
    p.z += Random::Range(-0.6f, 0.6f);
    t->SetPosition(p);
    Vector3 s = t->localScale();
    s.y += Random::Range(0.0f, 0.2f);
    t->SetLocalScale(s);
}

void Plant::TakeFieldStage() {
    one_cycle = true;
    time_to_grow = Farm::kTimeToGrow;
    if (Farm* f = current_farm.get()) {
        int s = f->PlantsStage();
        // A field stage of 3 or 4 is not taken over; the plant then keeps the stage it already
        // has.
        if (s <= kMedium) stage = s;
    }
}

void Plant::EndGrowthStep() {
    if (!do_once) return;
    one_cycle = true;
    do_once = false;
    if (Farm* f = current_farm.get()) current_time = f->timer;
}

} // namespace furrow
