/*
 * Keeps vertex and index buffers on the GPU for meshes, keyed by mesh id. Get uploads on first use
 * or when the revision differs, and stamps the entry with the frame; Evict later measures its age
 * from that stamp. The GL context must be current throughout, in the destructor too.
 */
#include "platform/render/gl/GlMeshCache.h"
#include "platform/render/scene/Mesh.h"

namespace furrow {

GlMeshCache::~GlMeshCache() { Clear(); }

void GlMeshCache::Clear() {
    for (auto& [id, e] : entries_) {
        glDeleteVertexArrays(1, &e.vao);
        glDeleteBuffers(1, &e.vbo);
        glDeleteBuffers(1, &e.ibo);
    }
    entries_.clear();
}

const GlMeshCache::Entry& GlMeshCache::Get(const Mesh& mesh, uint64_t frame) {
    // A new id gets an entry with vao 0, which forces the upload. The returned reference survives
    // the adding of other meshes, but not the removal of its own entry by Evict or Clear.
    Entry& e = entries_[mesh.id()];
    if (!e.vao || e.revision != mesh.revision()) Upload(mesh, e);
    e.lastUsed = frame;
    return e;
}

void GlMeshCache::Upload(const Mesh& mesh, Entry& e) {
    if (!e.vao) {
        glGenVertexArrays(1, &e.vao);
        glGenBuffers(1, &e.vbo);
        glGenBuffers(1, &e.ibo);
    }
    // Interleaved: position (3), texture coordinate (2), colour (4).
    const size_t n = mesh.vertices.size();
    scratch_.resize(n * 9);
    for (size_t i = 0; i < n; ++i) {
        float* v = &scratch_[i * 9];
        v[0] = mesh.vertices[i].x; v[1] = mesh.vertices[i].y; v[2] = mesh.vertices[i].z;
        // Short uv or colour arrays are filled up with (0, 0) and white, so that each vertex has
        // its nine floats.
        Vector2 t = i < mesh.uv.size() ? mesh.uv[i] : Vector2{};
        v[3] = t.x; v[4] = t.y;
        Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::white();
        v[5] = c.r; v[6] = c.g; v[7] = c.b; v[8] = c.a;
    }
    glBindVertexArray(e.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(), GL_STATIC_DRAW);
    // 36 bytes a vertex: position at 0, texture coordinate at 12, colour at 20.
    const GLsizei stride = 9 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(5 * sizeof(float)));
    // The vertex array records this binding, so it has to be made while e.vao is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.triangles.size() * sizeof(uint32_t)),
                 mesh.triangles.data(), GL_STATIC_DRAW);
    // The per-instance attributes (4..8) are pointed at the frame's instance
    // buffer for each draw.
    for (GLuint a = 4; a <= 8; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    e.indexCount = static_cast<GLsizei>(mesh.triangles.size());
    e.revision = mesh.revision();
}

void GlMeshCache::Evict(uint64_t frame, uint64_t frames) {
    dead_.clear();
    // Ids are gathered first because erasing inside this loop would invalidate its iterator. With
    // frame 100 and frames 60, an entry last used at 40 stays and one at 39 goes.
    for (auto& [id, e] : entries_)
        if (frame - e.lastUsed > frames) dead_.push_back(id);
    for (uint64_t id : dead_) {
        Entry& e = entries_[id];
        glDeleteVertexArrays(1, &e.vao);
        glDeleteBuffers(1, &e.vbo);
        glDeleteBuffers(1, &e.ibo);
        entries_.erase(id);
    }
}

} // namespace furrow
