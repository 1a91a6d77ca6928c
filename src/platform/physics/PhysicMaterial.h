#pragma once
#include <string>
#include <string_view>

namespace furrow {

// Surface properties of a collider: friction and bounce for solid contacts,
// and the surface a wheel reads to pick its grip (see PhysicsWorld::SetWheelSurface).
// Materials are shared by name and live as long as the process.
class PhysicMaterial {
public:
    explicit PhysicMaterial(std::string name) : name_(std::move(name)) {}
    PhysicMaterial(const PhysicMaterial&) = delete;
    PhysicMaterial& operator=(const PhysicMaterial&) = delete;

    // The material of that name, made on first use. Never null.
    static PhysicMaterial* Get(std::string_view name);

    const std::string& name() const { return name_; }

    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f;

private:
    std::string name_;
};

} // namespace furrow
