#pragma once
// Builds a view's DrawList from the live renderers: culls by the camera's
// culling mask, its per-layer cull distances (crops: the tier's crop
// distances, with their low-detail shape in the far band) and the view
// frustum, cells of the cull grid first and then the renderers of the cells
// left, and groups what is drawn by mesh and material so that the GPU draws
// each group with one instanced call. No allocation once the lists have
// grown to the scene.
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"
#include "platform/render/scene/DrawList.h"
#include <array>
#include <cstdint>
#include <vector>

namespace furrow {

class Camera;
class MeshRenderer;

struct DrawView {
    Matrix4x4 view, projection;
    Vector3 position;                 // where distances are measured from
    int cullingMask = -1;
    float farClip = 1000;
    std::array<float, 32> layerCull{};  // 0: farClip
    bool shadowCasters = false;       // only renderers that cast shadows, no lights or particles
    int maxLights = 16;

    // The view of a camera drawing into a target of the given aspect.
    static DrawView Of(const Camera& cam, float aspect);
    // The sun's view for the shadow map around what the main camera looks
    // at (the tier's shadow distance, casters within the tier's caster
    // distance), snapped to whole shadow texels so that edges do not crawl.
    static DrawView SunShadowOf(const Camera& main, const Vector3& sunDirection);
};

class DrawListBuilder {
public:
    void Build(const DrawView& view, DrawList& out);

private:
    struct Visible {
        const MeshRenderer* renderer;
        const Matrix4x4* matrix;
        uint32_t batch;
    };
    struct Slot {
        uint64_t mesh = 0;
        const Material* material = nullptr;
        bool receiveShadows = false;
        uint32_t batch = 0;
        uint32_t generation = 0;
    };
    uint32_t BatchFor(const Mesh* mesh, const Material* material, bool receiveShadows, DrawList& out);
    void GatherRenderers(const DrawView& view, const std::array<Vector3, 6>& n, const std::array<float, 6>& d, DrawList& out);
    void GatherLights(const DrawView& view, DrawList& out);
    void GatherParticles(const DrawView& view, const std::array<Vector3, 6>& n, const std::array<float, 6>& d, DrawList& out);

    std::vector<Visible> visible_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> order_;
    std::vector<DrawBatch> sorted_;
    std::vector<uint32_t> fill_;
    uint32_t generation_ = 0;
};

} // namespace furrow
