/*
 * Owns the shared lists and the change counter, and registers the reset that restores the default
 * look and empties the texture and material caches. The lists hold plain pointers and the reset
 * leaves them alone.
 */
#include "platform/render/scene/RenderRegistry.h"
#include "platform/core/Engine.h"
#include "platform/render/scene/Material.h"
#include "platform/render/scene/QualitySettings.h"
#include "platform/render/scene/RenderSettings.h"
#include "platform/render/scene/Screen.h"
#include "platform/render/scene/Texture.h"

namespace furrow {

// Built on first call, so the list exists even when something registers during static
// initialisation.
std::vector<MeshRenderer*>& RenderRegistry::renderers() { static std::vector<MeshRenderer*> v; return v; }
std::vector<Camera*>& RenderRegistry::cameras() { static std::vector<Camera*> v; return v; }
std::vector<Light*>& RenderRegistry::lights() { static std::vector<Light*> v; return v; }
std::vector<ParticleSystem*>& RenderRegistry::particleSystems() { static std::vector<ParticleSystem*> v; return v; }
unsigned& RenderRegistry::changes() { static unsigned n = 0; return n; }

// A new engine starts with the default look and no loaded pictures or materials.
FURROW_STATIC_RESET([] {
    RenderSettings::Reset();
    QualitySettings::Reset();
    Screen::Reset();
    Texture::ClearCache();
    Material::ClearCache();
    // Raised, not zeroed, so a cache that remembers an earlier count sees a difference.
    ++RenderRegistry::changes();
})

} // namespace furrow
