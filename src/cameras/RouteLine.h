#pragma once
// A straight line between two points, drawn as a thin flat box by the
// MeshRenderer on the same object (give it a "cube" mesh on the minimap's
// marker layer). The component's enabled flag shows and hides it.
//
// Configured fields: "width", "thickness" (metres), "sortingOrder".
#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace furrow {

class RouteLine : public Component {
public:
    float width = 6;
    float thickness = 0.2f;
    int sortingOrder = 0;  // lower draws behind other minimap sprites

    void SetPosition(int index, const Vector3& p);
    const Vector3& GetPosition(int index) const { return points_[index == 0 ? 0 : 1]; }

    void Configure(Config& cfg) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Place();
    void ShowRenderer(bool on);
    Vector3 points_[2]{};
};

} // namespace furrow
