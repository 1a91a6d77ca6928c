#pragma once
// A named pool of objects made in advance from prefabs, so that play never
// creates or destroys them: Spawn takes a free copy of a template, places it
// and activates it; Despawn deactivates it and gives it back. The copies
// live under the pool's own object, inactive while they are free; a copy
// wakes (Awake) at its first spawn and never enters the physics world before.
//
//     SpawnPool* pool = SpawnPool::Find("Traffic");
//     GameObject* car = pool->Spawn("traffic3", position, rotation);  // null when none is free
//     pool->Despawn(car);   // true once; a second return of the same object does nothing
//
// Each template has a bounded number of copies (`preload` at first, more
// only through Reserve). A spawn that finds no free copy, or names no
// template of the pool, gives null and is counted as a miss; nothing is made
// for it.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

struct Prefab;
class Transform;

class SpawnPool final : public Component {
public:
    // Configured: the pool's name, its templates (resource paths; a
    // template's name is the last part of its path, "Traffic/traffic3" ->
    // "traffic3") and how many copies of each are made when the pool wakes.
    std::string poolName;
    std::vector<std::string> prefabs;
    int preload = 1;

    // The live pool of that name (the one made last), or null.
    static SpawnPool* Find(std::string_view poolName);

    GameObject* Spawn(std::string_view templateName, const Vector3& position, const Quaternion& rotation);
    // Deactivates an object out of this pool and makes it free again; false
    // (and nothing done) for an object that is already back or not of this pool.
    bool Despawn(GameObject* object);
    bool IsSpawned(const GameObject* object) const;
    // The template an object of this pool was made from, or empty.
    std::string_view TemplateOf(const GameObject* object) const;

    // Makes copies of a template until it has `count` of them; the number it
    // has afterwards (-1 for a template the pool does not know, or a prefab
    // that cannot be made).
    int Reserve(std::string_view templateName, int count);
    bool HasTemplate(std::string_view templateName) const { return IndexOf(templateName) >= 0; }

    // Counts: copies out and free, over all templates or for one; spawns that
    // found nothing. Destroyed copies count nowhere.
    int Out() const;
    int Free() const;
    int Out(std::string_view templateName) const;
    int Free(std::string_view templateName) const;
    int Size(std::string_view templateName) const { return Out(templateName) + Free(templateName); }
    int Misses() const { return misses_; }

    // Every object out of the pool now, in the order the pool holds them.
    template <typename F> void ForEachOut(F&& f) const {
        for (const Copy& c : copies_)
            if (c.out)
                if (GameObject* go = c.object.get()) f(go);
    }

    void Configure(Config& c) override;
    void Awake() override;

private:
    struct Template {
        std::string name;
        std::string path;
        const Prefab* prefab = nullptr;
        std::vector<int> free;  // indices into copies_, a stack
        int size = 0;
    };
    struct Copy {
        Ref<GameObject> object;
        int templ = -1;
        bool out = false;
    };

    Transform* Stock();
    int IndexOf(std::string_view templateName) const;
    int CopyIndex(const GameObject* object) const;
    bool MakeCopy(int templ);

    Ref<GameObject> stock_;  // the inactive holder copies are made under
    std::vector<Template> templates_;
    std::vector<Copy> copies_;
    int misses_ = 0;
    bool ready_ = false;
};

} // namespace furrow
