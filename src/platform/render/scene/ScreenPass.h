#pragma once
// A full-screen pass a camera lays over its picture: the finished scene is
// drawn again through a material whose shader the window build knows
// ("ShowerEffectShader": the picture offset by a scrolling normal map). It
// comes before the camera's image effects (SunShafts, ColorGrading). Game
// code derives its own passes, on the camera's object, and says when and how
// strongly they show; without a window nothing is drawn.
#include "platform/core/Behaviour.h"
#include <vector>

namespace furrow {

class Camera;
class Material;

class ScreenPass : public Behaviour {
public:
    // How strongly the pass shows this frame: 0 not at all (not drawn), 1 fully.
    virtual float PassWeight() const = 0;
    // The material the picture is drawn through.
    virtual Material* PassMaterial() const = 0;
    // Told just before the pass is drawn, with the material to fill in.
    virtual void OnRenderImage() {}

    // The passes of a camera that show this frame, in component order.
    static void Showing(const Camera& camera, std::vector<ScreenPass*>& out);
};

} // namespace furrow
