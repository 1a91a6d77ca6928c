#pragma once
// The marker in the world over where the first game's tutorial leads next
// (the machine to hitch, the field to work, the combine, the sell point): an
// arrow hovering above it, bobbing and turning so that it catches the eye
// from afar, by day and by night. It follows its target while that moves
// (a machine being towed) and hovers over the middle of a field or a point
// (the middle of the target's first collider); without a target it is hidden.
//
// Scene file: { "type": "TutorialMarker", "arrow": "TutorialMarker/Arrow",
//   "height": 7, "bob": 0.6 }
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace furrow {

class TutorialMarker : public Behaviour {
public:
    Ref<GameObject> arrow;  // what shows; its object goes on and off
    float height = 7;       // metres above the target's top
    float bob = 0.6f;       // metres up and down

    // Leads to that object (null: hides the marker).
    void Point(Transform* target);
    void Clear() { Point(nullptr); }
    Transform* target() const { return target_.get(); }
    bool shown() const;
    // Where the arrow's tip points (the top of the target), while shown.
    Vector3 anchor() const;

    void Configure(Config& cfg) override;
    void Start() override;
    void LateUpdate() override;

private:
    Ref<Transform> target_;
};

} // namespace furrow
