/*
 * Keeps mesh renderers sorted into ground cells so that a view can reject many of them with one
 * test. A renderer is measured into a world-space sphere, then filed by group and cell, or in the
 * group's large list when its radius exceeds a cell side. Entries, cell members and the dynamic
 * list refer to each other by index, and removal fills the gap with the last element, so back
 * references must be updated in the same step. Refresh has to run before the cells are read, since
 * transforms move without telling the grid.
 */
#include "platform/render/scene/CullGrid.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/scene/Mesh.h"
#include "platform/render/scene/MeshRenderer.h"
#include <algorithm>
#include <cmath>
#include <limits>

namespace furrow {

namespace {
constexpr size_t kStaticChecksPerRefresh = 256;
constexpr float kInf = std::numeric_limits<float>::infinity();

// Packs the group above two 24-bit cell coordinates. The masks keep a negative coordinate out of
// its neighbour's bits: cx = -1 becomes 0xffffff instead of setting the whole upper half.
uint64_t Key(int group, int cx, int cz) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(group)) << 48) ^
           (static_cast<uint64_t>(static_cast<uint32_t>(cx) & 0xffffffu) << 24) ^
           (static_cast<uint64_t>(static_cast<uint32_t>(cz) & 0xffffffu));
}

// Only ever widens the bounds. Starting from the inverted infinite box of an empty cell, the first
// member sets both corners.
void Grow(CullGrid::Cell& c, const Vector3& centre, float r) {
    c.min = {std::min(c.min.x, centre.x - r), std::min(c.min.y, centre.y - r), std::min(c.min.z, centre.z - r)};
    c.max = {std::max(c.max.x, centre.x + r), std::max(c.max.y, centre.y + r), std::max(c.max.z, centre.z + r)};
}
} // namespace

CullGrid& CullGrid::Get() {
    static CullGrid grid;
    return grid;
}

// A new engine starts with no renderers.
FURROW_STATIC_RESET([] { CullGrid::Get().Clear(); })

void CullGrid::Clear() {
    // The renderers are written to here, so those still entered must be alive. Without the reset,
    // Add would take the old index for a live entry and return early.
    for (Entry& e : entries_)
        if (e.renderer) e.renderer->cullIndex = -1;
    entries_.clear();
    free_.clear();
    cells_.clear();
    cellIndex_.clear();
    for (auto& g : groupCells_) g.clear();
    for (auto& g : large_) g.clear();
    dynamic_.clear();
    // Makes the next Refresh run instead of mistaking a stamp seen before the clearing for the
    // current one.
    seenStamp_ = ~0ull;
    staticCursor_ = 0;
}

// Rounds down, not towards zero: -5 m gives cell -1 and 40 m gives cell 1. Truncation would merge
// the cells on either side of the origin.
int CullGrid::CellCoord(float v) { return static_cast<int>(std::floor(v / kCellSize)); }

// Returns the cell's index, making the cell on first use. Cells stay in place until Clear, so
// indices remain valid, but the push_back may move the array: take a Cell reference only after
// this call.
uint32_t CullGrid::CellAt(int group, int cx, int cz) {
    auto [it, made] = cellIndex_.try_emplace(Key(group, cx, cz), static_cast<uint32_t>(cells_.size()));
    if (made) {
        Cell c;
        c.group = group;
        c.cx = cx;
        c.cz = cz;
        c.min = {kInf, kInf, kInf};
        c.max = {-kInf, -kInf, -kInf};
        cells_.push_back(std::move(c));
        groupCells_[static_cast<size_t>(group)].push_back(it->second);
    }
    return it->second;
}

// Records where the renderer stands together with the versions it was measured at, which Refresh
// later compares. Without a mesh it becomes a point at the object's origin.
void CullGrid::Measure(Entry& e) {
    MeshRenderer* r = e.renderer;
    const Transform* t = r->transform();
    e.mesh = r->mesh().get();
    e.meshRevision = e.mesh ? e.mesh->revision() : 0;
    e.version = t->version();
    e.group = GroupOf(r->gameObject()->layer(), r->detail() == RenderDetail::Crop);
    e.caster = r->castShadows();
    const Matrix4x4& m = t->localToWorldMatrix();
    if (e.mesh) {
        e.centre = m.MultiplyPoint3x4(e.mesh->boundsCenter());
        e.radius = e.mesh->boundsRadius() * m.MaxScale();
    } else {
        e.centre = m.MultiplyPoint3x4(Vector3{});
        e.radius = 0;
    }
    if (!std::isfinite(e.centre.x) || !std::isfinite(e.centre.y) || !std::isfinite(e.centre.z) || !std::isfinite(e.radius))
        e.radius = kInf;  // nowhere in particular: tested on its own every view
}

void CullGrid::Place(uint32_t i) {
    Entry& e = entries_[i];
    // A sphere of up to 32 m radius may still overhang its cell. One of radius 20 at x = 30
    // belongs to cell 0, and the cell's bounds then reach x = 50.
    if (e.radius > kCellSize) {
        auto& list = large_[static_cast<size_t>(e.group)];
        e.cell = -1;
        e.slot = static_cast<uint32_t>(list.size());
        list.push_back(i);
        return;
    }
    uint32_t c = CellAt(e.group, CellCoord(e.centre.x), CellCoord(e.centre.z));
    Cell& cell = cells_[c];
    e.cell = static_cast<int>(c);
    e.slot = static_cast<uint32_t>(cell.members.size());
    cell.members.push_back(i);
    if (e.caster) ++cell.casters;
    Grow(cell, e.centre, e.radius);
}

// The entry's cell, slot and caster flag, and for a large one its group, must still be those it
// was placed with, because they select the list and the count to correct.
void CullGrid::Unplace(uint32_t i) {
    Entry& e = entries_[i];
    std::vector<uint32_t>* list = nullptr;
    if (e.cell < 0) {
        list = &large_[static_cast<size_t>(e.group)];
    } else {
        Cell& cell = cells_[static_cast<size_t>(e.cell)];
        list = &cell.members;
        if (e.caster) --cell.casters;
    }
    // The last index moves into the gap, so removal takes constant time but does not keep the
    // order.
    if (e.slot < list->size() && (*list)[e.slot] == i) {
        uint32_t last = list->back();
        (*list)[e.slot] = last;
        entries_[last].slot = e.slot;
        list->pop_back();
    }
    if (e.cell >= 0) {
        Cell& cell = cells_[static_cast<size_t>(e.cell)];
        // Bounds shrink only here, when the last member leaves; until then they may be too wide,
        // which costs extra tests but hides nothing.
        if (cell.members.empty()) {
            cell.min = {kInf, kInf, kInf};
            cell.max = {-kInf, -kInf, -kInf};
        }
    }
    e.cell = -1;
}

void CullGrid::Add(MeshRenderer* r) {
    if (r->cullIndex >= 0) return;
    uint32_t i;
    if (!free_.empty()) {
        i = free_.back();
        free_.pop_back();
    } else {
        i = static_cast<uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    Entry& e = entries_[i];
    // A reused slot must lose its previous owner's data, above all dynamicSlot, which stays -1 for
    // static objects.
    e = Entry{};
    e.renderer = r;
    r->cullIndex = static_cast<int>(i);
    Measure(e);
    Place(i);
    if (!r->gameObject()->isStatic()) {
        e.dynamicSlot = static_cast<int>(dynamic_.size());
        dynamic_.push_back(i);
    }
}

void CullGrid::Remove(MeshRenderer* r) {
    int idx = r->cullIndex;
    // The slot must really hold this renderer; otherwise someone else's entry would be removed.
    if (idx < 0 || static_cast<size_t>(idx) >= entries_.size() || entries_[static_cast<size_t>(idx)].renderer != r) return;
    uint32_t i = static_cast<uint32_t>(idx);
    Unplace(i);
    Entry& e = entries_[i];
    if (e.dynamicSlot >= 0) {
        uint32_t last = dynamic_.back();
        dynamic_[static_cast<size_t>(e.dynamicSlot)] = last;
        entries_[last].dynamicSlot = e.dynamicSlot;
        dynamic_.pop_back();
    }
    e = Entry{};
    r->cullIndex = -1;
    free_.push_back(i);
}

// Does nothing for a renderer that is not in the grid. The freed index lies on top of the free
// list, so Add hands the same one back.
void CullGrid::Replace(MeshRenderer* r) {
    if (r->cullIndex < 0) return;
    Remove(r);
    Add(r);
}

void CullGrid::Refresh() {
    const uint64_t stamp = Transform::changeStamp();
    if (stamp == seenStamp_) return;
    seenStamp_ = stamp;
    auto check = [this](uint32_t i) {
        Entry& e = entries_[i];
        const Transform* t = e.renderer->transform();
        uint32_t v = t->version();
        const Mesh* mesh = e.renderer->mesh().get();
        if (v == e.version && mesh == e.mesh && (!mesh || mesh->revision() == e.meshRevision)) return;
        // Its layer and shadow casting are as they were (a change of those
        // places it anew): only where it stands has changed.
        Measure(e);
        // Still in the same cell: widening its bounds is enough, and the member lists stay
        // untouched.
        if (e.cell >= 0 && e.radius <= kCellSize) {
            Cell& c = cells_[static_cast<size_t>(e.cell)];
            if (c.cx == CellCoord(e.centre.x) && c.cz == CellCoord(e.centre.z)) {
                Grow(c, e.centre, e.radius);
                return;
            }
        }
        Unplace(i);
        Place(i);
    };
    for (size_t k = 0; k < dynamic_.size(); ++k) check(dynamic_[k]);
    // A few static ones each time, so that one moved by code is found too.
    const size_t n = entries_.size();
    // Empty slots and dynamic entries use up the quota too: with 10,000 entries a full round takes
    // about 40 refreshes that get past the stamp test.
    for (size_t k = 0; k < kStaticChecksPerRefresh && n > 0; ++k) {
        staticCursor_ = (staticCursor_ + 1) % n;
        const Entry& e = entries_[staticCursor_];
        if (e.renderer && e.dynamicSlot < 0) check(static_cast<uint32_t>(staticCursor_));
    }
}

} // namespace furrow
