#pragma once
// The live (active and enabled) renderers, cameras, lights and particle
// systems, kept by the components themselves as they are enabled and
// disabled, so that building a frame never walks the whole scene.
#include <cstddef>
#include <vector>

namespace furrow {

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;

class RenderRegistry {
public:
    static std::vector<MeshRenderer*>& renderers();
    static std::vector<Camera*>& cameras();
    static std::vector<Light*>& lights();
    static std::vector<ParticleSystem*>& particleSystems();

    // Adds or removes an item whose registryIndex field tracks its slot.
    template <typename T> static void Add(std::vector<T*>& list, T* item) {
        if (item->registryIndex >= 0) return;
        item->registryIndex = static_cast<int>(list.size());
        list.push_back(item);
    }
    template <typename T> static void Remove(std::vector<T*>& list, T* item) {
        int i = item->registryIndex;
        if (i < 0 || i >= static_cast<int>(list.size()) || list[static_cast<std::size_t>(i)] != item) return;
        T* last = list.back();
        list[static_cast<std::size_t>(i)] = last;
        last->registryIndex = i;
        list.pop_back();
        item->registryIndex = -1;
    }
    // Grows whenever a renderer comes or goes (the renderer's caches follow).
    static unsigned& changes();
};

} // namespace furrow
