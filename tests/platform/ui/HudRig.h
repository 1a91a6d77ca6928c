#pragma once
// Small HUD trees for the toolkit tests.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/UIRoot.h"
#include <vector>

namespace furrow::test {

inline UIRoot* MakeRoot(const char* name = "HUD", int sortingOrder = 0) {
    GameObject* go = GameObject::Create(name);
    auto* r = go->AddComponent<UIRoot>();
    r->SetSortingOrder(sortingOrder);
    return r;
}

// A widget of type T under parent, centred on `center` (reference pixels
// from the parent's lower left corner) with the given size.
template <typename T>
T* MakeWidget(Component* parent, const char* name, Vector2 center, Vector2 size) {
    GameObject* go = GameObject::Create(name, parent->transform());
    auto* w = go->AddComponent<T>();
    w->anchorMin = w->anchorMax = {0, 0};
    w->pivot = {0.5f, 0.5f};
    w->offsetMin = center - size * 0.5f;
    w->offsetMax = center + size * 0.5f;
    return w;
}

inline Touch Finger(int id, Vector2 pos, TouchPhase phase = TouchPhase::Began) {
    Touch t;
    t.fingerId = id;
    t.position = pos;
    t.phase = phase;
    return t;
}

// Feeds these touches and runs one frame.
inline void Frame(Engine& engine, std::vector<Touch> touches = {}) {
    Input::SetTouches(touches);
    engine.Tick(1.0f / 60);
}

} // namespace furrow::test
