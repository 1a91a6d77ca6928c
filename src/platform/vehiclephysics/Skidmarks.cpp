/*
 * Keeps the newest maxMarks marks in a fixed array that is overwritten in a circle; trails are
 * links by array index, so they are mended whenever a slot is reused.
 */
#include "platform/vehiclephysics/Skidmarks.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/math/Mathf.h"

namespace furrow {

FURROW_COMPONENT(Skidmarks)

int Skidmarks::AddSkidMark(const Vector3& position, const Vector3& normal, float intensity, int lastIndex) {
    if (maxMarks <= 0) return -1;
    // A changed maxMarks, or the first mark after Clear, begins an empty ring, and an index from
    // the old one means nothing in it.
    if (static_cast<int>(marks_.size()) != maxMarks) {
        marks_.assign(static_cast<size_t>(maxMarks), Mark{});
        next_ = count_ = 0;
        lastIndex = -1;
    }
    int index = next_;
    Mark& m = marks_[static_cast<size_t>(index)];
    m.position = position;
    m.normal = normal;
    m.intensity = Mathf::Clamp01(intensity);
    // A mark may not continue the slot it overwrites, or it would link to itself.
    m.previous = (lastIndex >= 0 && lastIndex < maxMarks && lastIndex != index) ? lastIndex : -1;
    // The mark that continued the overwritten one starts its own trail now.
    for (Mark& other : marks_)
        if (other.previous == index && &other != &m) other.previous = -1;
    next_ = (next_ + 1) % maxMarks;
    if (count_ < maxMarks) ++count_;
    return index;
}

void Skidmarks::Clear() {
    marks_.clear();
    next_ = count_ = 0;
}

void Skidmarks::Configure(Config& c) { c.Read("maxMarks", maxMarks); }

} // namespace furrow
