#pragma once
#include "platform/core/FrameCallbacks.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

class Component;
class Transform;
struct Prefab;
struct Scene;

// An object of a scene: name, tag, layer, active flag, a Transform and the
// components it owns. Created through the engine (scenes, Instantiate,
// GameObject::Create); destroyed with Engine::Destroy at the end of a frame.
class GameObject final : public Object {
public:
    ~GameObject() override;

    // A new empty object in the active scene (or under parent).
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    // First active object with that name (or path "Root/Child") in the loaded scenes.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    const std::string& name() const { return name_; }
    void SetName(std::string n);
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    // The same, in place: once the tag has held one as long, no allocation
    // (a trigger whose tag changes while the game runs).
    void AssignTag(std::string_view t) { tag_.assign(t.data(), t.size()); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void SetLayer(int l);

    // The engine's static flag: the object does not animate (renderers may
    // batch it). Nothing else changes with it.
    bool isStatic() const { return isStatic_; }
    void SetStatic(bool on);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);

    Transform* transform() const { return transform_; }
    Scene* scene() const;

    template <typename T, typename... A> T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* p = c.get();
        NoteFrameCallbacksOf<T>(p);
        Attach(std::move(c));
        return p;
    }
    Component* AddComponent(std::unique_ptr<Component> c) { Component* p = c.get(); Attach(std::move(c)); return p; }

    template <typename T> T* GetComponent() const {
        for (auto& c : components_)
            if (auto* p = dynamic_cast<T*>(c.get())) return p;
        return nullptr;
    }
    template <typename T> void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
    }
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <typename T> T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // The prefab resource this object was instantiated from, if any. The
    // object holds that prefab in the resource cache while it lives.
    const std::string& prefabPath() const { return prefabPath_; }
    void SetPrefabPath(std::string p);

    size_t childCount() const;
    GameObject* child(size_t i) const;
    GameObject* parentObject() const;

private:
    friend class Engine;
    friend class SceneLoader;
    friend class Transform;
    explicit GameObject(std::string name);
    void Attach(std::unique_ptr<Component> c);
    void UpdateActiveInHierarchy(bool parentActive);

    std::string name_;
    std::string tag_ = "Untagged";
    std::string prefabPath_;
    std::shared_ptr<const Prefab> prefab_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool isStatic_ = false;
    bool activeInHierarchy_ = false;  // false until the engine activates it
    bool destroyQueued_ = false;
    bool dying_ = false;              // being torn down right now
    bool built_ = false;              // set when the engine first activates the tree
    bool dontDestroyOnLoad_ = false;
    int sceneHandle_ = 0;
    size_t engineIndex_ = 0;
    size_t nameIndex_ = 0;            // place among the engine's objects of the same name
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

} // namespace furrow

namespace furrow {

template <typename T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* p = GetComponent<T>()) return p;
    for (size_t i = 0, n = childCount(); i < n; ++i)
        if (T* p = child(i)->template GetComponentInChildren<T>(includeInactive)) return p;
    return nullptr;
}
template <typename T> void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents<T>(out);
    for (size_t i = 0, n = childCount(); i < n; ++i)
        child(i)->template GetComponentsInChildren<T>(out, includeInactive);
}
template <typename T> T* GameObject::GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parentObject())
        if (T* p = g->GetComponent<T>()) return p;
    return nullptr;
}

} // namespace furrow

#include "platform/core/Transform.h"
