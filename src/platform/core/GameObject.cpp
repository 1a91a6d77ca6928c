/*
 * Builds a scene object around its transform and component list, and carries activation down the
 * tree. SetActive changes an object's own flag; UpdateActiveInHierarchy then works out the
 * effective state, wakes components the first time it turns on and hands the result to the
 * children. Attach does the same wake-up for a component added to an object that is already
 * active.
 */
#include "platform/core/GameObject.h"
#include "platform/core/Behaviour.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"

namespace furrow {

GameObject::GameObject(std::string name) : name_(std::move(name)) {
    auto t = std::unique_ptr<Transform>(new Transform());
    transform_ = t.get();
    t->gameObject_ = this;
    // Pushed first, so an activation pass reaches the transform before components attached later.
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

void GameObject::SetPrefabPath(std::string p) {
    prefabPath_ = std::move(p);
    prefab_ = prefabPath_.empty() ? nullptr : Resources::Held(prefabPath_);
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return Engine::Get().CreateObject(std::move(name), parent, true);
}

GameObject* GameObject::Find(std::string_view name) { return Engine::Get().Find(name); }

void GameObject::SetLayer(int l) {
    if (l == layer_) return;
    layer_ = l;
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->OnObjectFlagsChanged();
}

void GameObject::SetStatic(bool on) {
    if (on == isStatic_) return;
    isStatic_ = on;
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->OnObjectFlagsChanged();
}

void GameObject::SetName(std::string n) {
    if (n == name_) return;
    Engine* e = Engine::Current();
    // The slot must hold this very object: only then does the engine's name index need updating
    // along with name_.
    bool listed = e && engineIndex_ < e->objects().size() && e->objects()[engineIndex_] == this;
    if (listed) e->Renamed(this, std::move(n));
    else name_ = std::move(n);
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (GameObject* go : Engine::Get().objects())
        if (go->activeInHierarchy() && go->tag_ == tag) return go;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (GameObject* go : Engine::Get().objects())
        if (go->activeInHierarchy() && go->tag_ == tag) out.push_back(go);
    return out;
}

Scene* GameObject::scene() const {
    // The root's handle decides; a child's own sceneHandle_ is not consulted.
    const GameObject* r = transform_->root()->gameObject();
    return const_cast<Scene*>(Engine::Get().FindSceneByHandle(r->sceneHandle_));
}

size_t GameObject::childCount() const { return transform_->children().size(); }
GameObject* GameObject::child(size_t i) const { return transform_->children()[i]->gameObject(); }
GameObject* GameObject::parentObject() const {
    return transform_->parent() ? transform_->parent()->gameObject() : nullptr;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* p = c.get();
    p->gameObject_ = this;
    components_.push_back(std::move(c));
    // On an inactive object the component is only stored, and its Awake waits for the first
    // activation.
    if (activeInHierarchy_) {
        // Set before Awake, so that a nested activation pass started from there cannot wake it
        // twice.
        p->awakened_ = true;
        Engine::Get().OnComponentAwake(p);
        p->Awake();
        p->Refresh();
    }
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    Transform* p = transform_->parent();
    // A root has no parent to hold it back, so it counts as having an active one.
    UpdateActiveInHierarchy(p ? p->gameObject()->activeInHierarchy_ : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_ && built_ && !dying_;
    // Children depend on this object only through this value, so an unchanged value ends the walk
    // here.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (now) {
        // Index loops: callbacks may add components or children.
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (!c->awakened_) {
                c->awakened_ = true;
                Engine::Get().OnComponentAwake(c);
                c->Awake();
                // The nested call has already refreshed the components and updated the children;
                // components not yet woken wait for the next activation.
                if (!activeInHierarchy_) return;  // Awake deactivated us
            }
            c->Refresh();
        }
    } else {
        for (size_t i = 0; i < components_.size(); ++i) components_[i]->Refresh();
        Engine::Get().OnGameObjectDeactivated(this);
    }
    auto& kids = transform_->children();
    // Passes the field, not now, because a Refresh above may have switched the object again.
    for (size_t i = 0; i < kids.size(); ++i) kids[i]->gameObject()->UpdateActiveInHierarchy(activeInHierarchy_);
}

} // namespace furrow
