#pragma once
// Surfaces that look wet in the rain: the renderers under the named objects
// (the roads, the pavements) darken and turn a little blue as the weather
// wets the ground, and come back as it dries. The objects may arrive with a
// scene loaded later (a map); they are looked for until found. Their dry
// colours are the ones they had when found.
//
// Scene file: { "type": "WetSurfaces", "objects": ["Map0/Roads"], "darken": 0.45 }
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include <string>
#include <vector>

namespace furrow {

class MeshRenderer;

class WetSurfaces : public Behaviour {
public:
    std::vector<std::string> objects;
    float darken = 0.45f;                // of the dry colour, at full wetness
    Color wetTint{0.92f, 0.96f, 1.0f, 1};  // wet asphalt takes the sky's blue

    // The colour a surface of this dry colour shows at this wetness (0..1).
    Color WetColor(const Color& dry, float wetness) const;
    size_t surfaceCount() const { return surfaces_.size(); }
    float shownWetness() const { return shown_; }

    void Configure(Config& cfg) override;
    void LateUpdate() override;

private:
    struct Surface {
        Ref<MeshRenderer> renderer;
        Color dry;
    };
    void Find();
    std::vector<Surface> surfaces_;
    float shown_ = 0;
    float nextLook_ = 0;
};

} // namespace furrow
