#pragma once
// GPU copies of meshes: one vertex array per mesh, rebuilt when the mesh
// changes, dropped when unused for a while.
#include <epoxy/gl.h>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace furrow {

class Mesh;

class GlMeshCache {
public:
    struct Entry {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
        uint32_t revision = 0;
        uint64_t lastUsed = 0;
    };
    ~GlMeshCache();
    // The vertex array of a mesh, uploaded or refreshed as needed.
    const Entry& Get(const Mesh& mesh, uint64_t frame);
    // Deletes the copies not used in the last `frames` frames.
    void Evict(uint64_t frame, uint64_t frames);
    void Clear();

private:
    void Upload(const Mesh& mesh, Entry& e);
    std::unordered_map<uint64_t, Entry> entries_;
    std::vector<float> scratch_;
    std::vector<uint64_t> dead_;
};

} // namespace furrow
