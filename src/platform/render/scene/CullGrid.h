#pragma once
// Where the live mesh renderers stand, for culling: every renderer sits in a
// cell of a flat grid over the ground (32 m a side), one grid per layer and
// one more per layer for crops, so that a view visits only the layers it
// draws and, of those, only the cells that lie within its reach and frustum.
// A renderer larger than a cell stands in its layer's list of large ones.
//
// Renderers of objects that are not static are checked each frame (when
// anything moved at all) and follow their transform from cell to cell;
// static ones are placed when they come live, when their layer, static flag
// or mesh changes, and checked again a few hundred a frame, so that a static
// object moved by code is found within a second or so.
#include "platform/math/Vector3.h"
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace furrow {

class Mesh;
class MeshRenderer;

class CullGrid {
public:
    static constexpr float kCellSize = 32.0f;
    static constexpr int kGroups = 64;  // layer * 2 + crop

    struct Cell {
        int group = 0;
        int cx = 0, cz = 0;
        Vector3 min{}, max{};  // the members' bounds (grown as they move, reset when empty)
        int casters = 0;       // members that cast shadows
        std::vector<uint32_t> members;  // entry indices
    };
    struct Entry {
        MeshRenderer* renderer = nullptr;
        const Mesh* mesh = nullptr;
        uint32_t meshRevision = 0;
        Vector3 centre{};
        float radius = 0;
        uint32_t version = 0;
        int group = 0;
        int cell = -1;        // -1: in the group's large list
        uint32_t slot = 0;    // in the cell's members or the large list
        int dynamicSlot = -1; // in the list checked each frame
        bool caster = false;
    };

    static CullGrid& Get();
    static int GroupOf(int layer, bool crop) { return (layer & 31) * 2 + (crop ? 1 : 0); }

    void Add(MeshRenderer* r);
    void Remove(MeshRenderer* r);
    // The renderer's layer, static flag, mesh or shadow casting changed.
    void Replace(MeshRenderer* r);
    // Brings the places of moved renderers up to date; cheap when nothing moved.
    void Refresh();
    void Clear();

    const std::vector<uint32_t>& cellsOf(int group) const { return groupCells_[static_cast<size_t>(group)]; }
    const std::vector<uint32_t>& largeOf(int group) const { return large_[static_cast<size_t>(group)]; }
    const Cell& cell(uint32_t i) const { return cells_[i]; }
    const Entry& entry(uint32_t i) const { return entries_[i]; }
    size_t size() const { return entries_.size() - free_.size(); }

private:
    void Place(uint32_t e);
    void Unplace(uint32_t e);
    void Measure(Entry& e);
    uint32_t CellAt(int group, int cx, int cz);
    static int CellCoord(float v);

    std::vector<Entry> entries_;
    std::vector<uint32_t> free_;
    std::vector<Cell> cells_;
    std::unordered_map<uint64_t, uint32_t> cellIndex_;
    std::array<std::vector<uint32_t>, kGroups> groupCells_;
    std::array<std::vector<uint32_t>, kGroups> large_;
    std::vector<uint32_t> dynamic_;
    uint64_t seenStamp_ = ~0ull;
    size_t staticCursor_ = 0;
};

} // namespace furrow
