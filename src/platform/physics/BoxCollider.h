#pragma once
#include "platform/physics/Collider.h"

namespace furrow {

// A box: size is the full edge length on each local axis (before scale).
class BoxCollider final : public Collider {
public:
    const Vector3& size() const { return size_; }
    void SetSize(const Vector3& s);

    ShapeType shapeType() const override { return ShapeType::Box; }
    // Content fields: size, plus those of Collider.
    void Configure(Config& c) override;

private:
    Vector3 size_{1, 1, 1};
};

} // namespace furrow
