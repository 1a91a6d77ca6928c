#include "fieldwork/BasicPainting.h"

#include "fieldwork/Farm.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"

namespace furrow {

FURROW_COMPONENT(BasicPainting)

void BasicPainting::Configure(Config& cfg) {
    cfg.Read("plow", plow);
    cfg.Read("seed", seed);
    cfg.Read("defaultColor", defaultColor);
}

Routine BasicPainting::PaintTexture(Farm* farm, int, Transform* center_of_action, int color_id, int,
                                    int paint_width) {
    if (farm && center_of_action) Stamp(*farm, *center_of_action, color_id, paint_width);
    co_await WaitSeconds{0.1f};
}

int BasicPainting::Stamp(Farm&, const Transform&, int, int) { return 0; }
void BasicPainting::resetTexture(Farm&, const Color&) {}
void BasicPainting::PixelUnder(const Farm&, float, float, int& px, int& py) const { px = py = 0; }
BasicPainting* BasicPainting::Find() { return nullptr; }
void BasicPainting::CompleteStep(Farm&, int) {}

} // namespace furrow
