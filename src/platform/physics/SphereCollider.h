#pragma once
#include "platform/physics/Collider.h"

namespace furrow {

// A sphere; a non-uniform scale uses its largest axis.
class SphereCollider final : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float r);

    ShapeType shapeType() const override { return ShapeType::Sphere; }
    // Content fields: radius, plus those of Collider.
    void Configure(Config& c) override;

private:
    float radius_ = 0.5f;
};

} // namespace furrow
