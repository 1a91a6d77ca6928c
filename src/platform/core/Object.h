#pragma once
// Base of everything a scene holds (objects and their components). Each one
// carries a life token so that weak references (Ref<T>) can tell when it is
// gone.
#include <memory>

namespace furrow {

class Object {
public:
    Object() : life_(std::make_shared<char>(0)) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::weak_ptr<const void> LifeToken() const { return life_; }

private:
    std::shared_ptr<char> life_;
};

} // namespace furrow
