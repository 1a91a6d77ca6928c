#pragma once
// Small scene pieces shared by the physics tests: a ground plane, boxes and
// a behaviour that writes down every trigger and collision it hears.
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include <string>
#include <vector>

namespace furrow::testing {

// What a behaviour heard, one line per callback: "enter other", "exit other"
// or "hit other", with the other collider's object name.
class ContactLog : public Behaviour {
public:
    struct Entry {
        std::string what;
        std::string other;
        std::string otherTag;
        int otherLayer = 0;
    };
    std::vector<Entry> entries;
    std::vector<Collision> collisions;

    void OnTriggerEnter(Collider& c) override { entries.push_back({"enter", c.gameObject()->name(), c.tag(), c.layer()}); }
    void OnTriggerExit(Collider& c) override { entries.push_back({"exit", c.gameObject()->name(), c.tag(), c.layer()}); }
    void OnCollisionEnter(const Collision& c) override {
        entries.push_back({"hit", c.gameObject->name(), c.collider->tag(), c.collider->layer()});
        collisions.push_back(c);
    }
    int Count(const std::string& what, const std::string& other = "") const {
        int n = 0;
        for (auto& e : entries)
            if (e.what == what && (other.empty() || e.other == other)) ++n;
        return n;
    }
    std::string Joined() const {
        std::string s;
        for (auto& e : entries) s += (s.empty() ? "" : ",") + e.what + " " + e.other;
        return s;
    }
};

inline GameObject* Ground(float y = 0) {
    GameObject* g = GameObject::Create("ground");
    g->transform()->SetPosition({0, y - 0.5f, 0});
    g->AddComponent<BoxCollider>()->SetSize({400, 1, 400});
    return g;
}

inline GameObject* Box(const std::string& name, const Vector3& pos, const Vector3& size, bool trigger = false) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetPosition(pos);
    auto* b = g->AddComponent<BoxCollider>();
    b->SetSize(size);
    b->SetIsTrigger(trigger);
    return g;
}

inline Rigidbody* Body(GameObject* g, float mass = 1, bool kinematic = false) {
    auto* rb = g->AddComponent<Rigidbody>();
    rb->SetMass(mass);
    rb->SetIsKinematic(kinematic);
    return rb;
}

inline void Steps(Engine& e, int n) {
    for (int i = 0; i < n; ++i) e.Tick(Time::fixedDeltaTime);
}

} // namespace furrow::testing
