/*
 * Turns a stamp's world position into coloured pixels of a field's working texture and moves the
 * field to its next status once enough pixels have changed colour. Stamp finds the pixel, paints a
 * square around it, stores the raised count and then checks progress, which may lead into
 * CompleteStep. The count, status and texture belong to the field or the save; the painter's own
 * position and colour members describe just the latest stamp, so one painter can serve several
 * fields.
 */
#include "fieldwork/BasicPainting.h"

#include "fieldwork/Farm.h"
#include "fieldwork/Trailer.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Engine.h"
#include "platform/render/scene/Texture2D.h"
#include "save/Level.h"
#include "session/Events.h"
#include "session/GameEvents.h"
#include "session/Session.h"
#include "session/Tutorial.h"
#include "vehicles/Vehicle.h"

namespace furrow {

FURROW_COMPONENT(BasicPainting)

namespace {
Ref<BasicPainting> gFound;  // the painter last found in the scene
}
FURROW_STATIC_RESET([] { gFound.reset(); })

void BasicPainting::Configure(Config& cfg) {
    cfg.Read("main", main);
    cfg.Read("plow", plow);
    cfg.Read("seed", seed);
    cfg.Read("defaultColor", defaultColor);
}

BasicPainting* BasicPainting::Find() {
    if (BasicPainting* p = gFound.get()) return p;
    if (Engine* e = Engine::Current()) gFound = e->FindObjectOfType<BasicPainting>();
    return gFound.get();
}

bool BasicPainting::SameColor(const Color& a, const Color& b) {
    float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

void BasicPainting::PixelUnder(const Farm& farm, float worldX, float worldZ, int& px, int& py) const {
    Vector3 origin = farm.transform()->position();
    // With the default metric, 41 units from the origin give 41 * 256 / 82 = pixel 128; on a big
    // field 128 / 1.5 = 85.33 becomes 85.
    float a = (worldX - origin.x) * static_cast<float>(Farm::kTextureSize) / static_cast<float>(xMetric);
    float b = (worldZ - origin.z) * static_cast<float>(Farm::kTextureSize) / static_cast<float>(zMetric);
    if (farm.big_farm) {
        a /= 1.5f;
        b /= 1.5f;
    }
    px = static_cast<int>(a);  // truncation toward zero
    py = static_cast<int>(b);
}

Routine BasicPainting::PaintTexture(Farm* farm, int, Transform* center_of_action, int color_id, int,
                                    int paint_width) {
    if (farm && center_of_action) Stamp(*farm, *center_of_action, color_id, paint_width);
    co_await WaitSeconds{0.1f};
}

int BasicPainting::Stamp(Farm& farm, const Transform& center_of_action, int color_id, int paint_width,
                         Vehicle* worker) {
    Texture2D* tex = farm.tmpTexture.get();
    if (!tex) return 0;
    currentColor = color_id == 0 ? plow : seed;
    Vector3 origin = farm.transform()->position();
    centerX = origin.x;
    centerZ = origin.z;
    Vector3 p = center_of_action.position();
    PixelUnder(farm, p.x, p.z, x, y);

    // Brush pixels off the texture are skipped: nothing is drawn there and
    // nothing is counted.
    const int w = tex->width(), h = tex->height();
    int counted = 0;
    for (int i = -paint_width; i <= paint_width; ++i) {
        int px = x + i;
        if (px < 0 || px >= w) continue;
        for (int j = -paint_width; j <= paint_width; ++j) {
            int py = y + j;
            if (py < 0 || py >= h) continue;
            // Overlapping stamps count a pixel once: a brush of width 1 covers 9 pixels, but moved
            // on by one pixel it counts just the 3 new ones.
            if (SameColor(tex->GetPixel(px, py), currentColor)) continue;
            tex->SetPixel(px, py, currentColor);
            ++counted;
        }
    }
    farm.paintedPixels += counted;

    int status = farm.Status();
    // GetProgressBar reads the stored count, not paintedPixels, so the store is set first. Its
    // division rounds down: 43999 pixels give 79, 44000 give 80 and complete the step.
    Level::SetFarmPaintedPixels(farm.farm_id, farm.paintedPixels);
    if (farm.GetProgressBar() >= kCompletePercent) CompleteStep(farm, status, worker);
    tex->Apply();
    farm.ShowControlTexture();
    return counted;
}

void BasicPainting::resetTexture(Farm& farm, const Color& c) {
    Texture2D* tex = farm.tmpTexture.get();
    if (!tex) return;
    tex->Fill(c);
    tex->Apply();
    farm.ShowControlTexture();
    farm.SaveControlTexture();
}

void BasicPainting::CompleteStep(Farm& farm, int status, Vehicle* worker) {
    // Count and status change before any refill, because saving the ground writes both into the
    // file's note; on load, a note with another status than the store's makes the field drop the
    // picture.
    farm.resetProgressBar();
    farm.SetStatus(status + 1);
    Session* mg = main.get();
    if (!mg) mg = farm.main.get();
    StopWork(mg, worker);
    farm.MarkerState(status + 1);
    switch (status) {
    case 0:
        resetTexture(farm, plow);
        // -1 lies outside the 0 to 3 that InitPlantsOnFarm accepts, so no new crop is built until
        // a seed type is stored.
        Level::SetSeedType(farm.farm_id, -1);
        Tutorial::Advance(mg, TutorialEvent::PloughingDone);
        break;
    case 1:
        farm.InitPlantsOnFarm();
        resetTexture(farm, seed);
        Tutorial::Advance(mg, TutorialEvent::SowingDone);
        break;
    case 2:
        resetTexture(farm, seed);
        break;
    default:
        break;
    }
    if (mg) mg->SaveGame();
    // Covers a status that had no refill above; otherwise nothing is queued if picture, status and
    // count are unchanged since the refill's save.
    farm.SaveControlTexture();
    Events<FieldStepDone>::Raise({farm.farm_id, status + 1});
}

// The vehicle that did the work stops; the one the player drives goes on.
void BasicPainting::StopWork(Session* mg, Vehicle* worker) {
    if (!worker && mg) worker = mg->CurrentVehicle();
    if (worker) worker->Work(false);
}

} // namespace furrow
