#pragma once
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include <string>

namespace furrow {

class GameObject;
class Transform;
class Config;

// A part of a GameObject. Every component gets Awake (the first time its
// object is active), OnEnable/OnDisable (as it becomes active and enabled or
// stops being so) and OnDestroy. Behaviour adds the per-frame callbacks.
class Component : public Object {
public:
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Active in the hierarchy and enabled.
    bool isActiveAndEnabled() const { return live_; }

    template <typename T> T* GetComponent() const;
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T> T* GetComponentInParent() const;

    // Reads the fields configured in a scene or prefab file.
    virtual void Configure(Config&) {}
    // The registered type name (set by the component registry).
    const std::string& typeName() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // The object's layer or static flag changed.
    virtual void OnObjectFlagsChanged() {}

    virtual bool isBehaviour() const { return false; }

private:
    friend class GameObject;
    friend class Engine;
    friend class ComponentRegistry;
    // Brings the live state in line with enabled && active-in-hierarchy.
    void Refresh();
    GameObject* gameObject_ = nullptr;
    mutable const std::string* typeName_ = nullptr;
    bool enabled_ = true;
    bool awakened_ = false;
    bool live_ = false;       // OnEnable has been called and OnDisable not since
    bool destroyed_ = false;  // Destroy() requested or done
};

} // namespace furrow

#include "platform/core/GameObject.h"

namespace furrow {
template <typename T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <typename T> T* Component::GetComponentInChildren(bool inc) const { return gameObject_->GetComponentInChildren<T>(inc); }
template <typename T> T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }
}
