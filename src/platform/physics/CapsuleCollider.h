#pragma once
#include "platform/physics/Collider.h"

namespace furrow {

// A capsule along one local axis (direction 0 = x, 1 = y, 2 = z). height is
// the full length including both caps; a height below twice the radius gives
// a sphere.
class CapsuleCollider final : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);
    int direction() const { return direction_; }
    void SetDirection(int axis);

    ShapeType shapeType() const override { return ShapeType::Capsule; }
    // Content fields: radius, height, direction, plus those of Collider.
    void Configure(Config& c) override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

} // namespace furrow
