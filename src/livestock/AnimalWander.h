#pragma once
// An animal of the pens ambling about for show: it turns towards a spot of
// its pen, walks there at its own pace, stands a few seconds and picks the
// next. It never leaves its pen (a square on the ground); without one it
// stands where it was put.
//
// Scene file: { "type": "AnimalWander", "speed": 0.6 }
#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"

namespace furrow {

class AnimalWander : public Behaviour {
public:
    float speed = 0.5f;        // metres per second
    float turn_speed = 90;     // degrees per second

    // The pen: from `corner` (its lowest x and z) `size` metres on x and z.
    void SetPen(const Vector3& corner, float size);
    bool HasPen() const { return size_ > 0; }
    bool InPen(const Vector3& p) const;

    void Configure(Config& cfg) override;
    void Update() override;

private:
    void PickTarget();
    Vector3 corner_{};
    float size_ = 0;
    Vector3 target_{};
    float rest_ = 0;  // seconds left standing
    bool walking_ = false;
};

} // namespace furrow
