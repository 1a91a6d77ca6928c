#pragma once
// The pool "Traffic" every participant comes from and goes back to, and
// what the spawners do over the participants of one kind that are out of it.
#include "platform/core/GameObject.h"
#include "platform/pool/SpawnPool.h"
#include <algorithm>
#include <string>
#include <vector>

namespace furrow::traffic {

inline SpawnPool* Pool() { return SpawnPool::Find("Traffic"); }

// Template names in plain decimal: prefix + 0, 1, ... count - 1, made once
// so that a spawn builds no string.
inline std::vector<std::string> TemplateNames(const char* prefix, int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(prefix + std::to_string(i));
    return names;
}

// Every participant of kind T out of the pool now.
template <typename T, typename F> void ForEachOut(F&& f) {
    if (SpawnPool* pool = Pool())
        pool->ForEachOut([&](GameObject* go) {
            if (T* t = go->GetComponent<T>()) f(*t);
        });
}

// The index-th live participant of kind T in the order their lives began
// (what the probes call car[I], bike[I], human[I]), or null.
template <typename T> T* LiveInOrder(int index) {
    std::vector<T*> live;
    ForEachOut<T>([&](T& t) {
        if (t.go) live.push_back(&t);
    });
    if (index < 0 || index >= static_cast<int>(live.size())) return nullptr;
    std::sort(live.begin(), live.end(), [](const T* a, const T* b) { return a->Serial() < b->Serial(); });
    return live[static_cast<size_t>(index)];
}

// Sends every participant of kind T back; one taken but never started goes
// back as it is.
template <typename T> void ReturnAll() {
    SpawnPool* pool = Pool();
    if (!pool) return;
    pool->ForEachOut([&](GameObject* go) {
        T* t = go->GetComponent<T>();
        if (!t) return;
        if (t->go) t->KillMe();
        else pool->Despawn(go);
    });
}

// Makes `target` the centre of every live participant of kind T.
template <typename T> void Retarget(GameObject* target) {
    ForEachOut<T>([&](T& t) {
        if (t.go) t.player = target ? target->transform() : nullptr;
    });
}

} // namespace furrow::traffic
