#pragma once
// One view's worth of drawing, built on the CPU each frame and handed to the
// GPU renderer: instance data grouped into batches of one mesh and one
// material, opaque batches first, then transparent ones far to near, the
// lights that reach the view and the live particles. The vectors keep their
// capacity from frame to frame.
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"
#include <cstdint>
#include <vector>

namespace furrow {

class Material;
class Mesh;

// Per-instance data as the GPU reads it: the world matrix and a colour.
struct DrawInstance {
    float model[16];
    float color[4];
};

struct DrawBatch {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    uint32_t first = 0;  // into DrawList::instances
    uint32_t count = 0;
    float distance = 0;  // farthest instance from the camera
    bool receiveShadows = true;
};

struct DrawLight {
    Vector3 position;
    Vector3 direction;   // spot lights: the way the light points
    Color color;         // colour times intensity
    float range = 10;
    float cosOuter = -1; // spot: cosine of half the cone angle; point: -1
    float distance = 0;  // from the camera, for choosing the nearest
};

struct DrawParticle {
    float position[3];
    float size;
    float color[4];
};

struct DrawList {
    Matrix4x4 view, projection, viewProjection;
    Vector3 cameraPosition;
    std::vector<DrawInstance> instances;
    std::vector<DrawBatch> batches;
    size_t opaqueCount = 0;  // batches [0, opaqueCount) are opaque
    std::vector<DrawLight> lights;
    std::vector<DrawParticle> particles;
    size_t triangles = 0;    // of all batches
    size_t visibleRenderers = 0;
    size_t consideredRenderers = 0;  // tested one by one
    size_t consideredCells = 0;      // cells of the cull grid tested

    void Clear() {
        instances.clear();
        batches.clear();
        lights.clear();
        particles.clear();
        opaqueCount = triangles = visibleRenderers = consideredRenderers = consideredCells = 0;
    }
};

} // namespace furrow
