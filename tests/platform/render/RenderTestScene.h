#pragma once
// A small scene for the render tests: an engine, a camera at the origin
// looking along +z, and helpers that place mesh renderers.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/scene/Camera.h"
#include "platform/render/scene/DrawListBuilder.h"
#include "platform/render/scene/Material.h"
#include "platform/render/scene/MeshRenderer.h"

namespace furrow::test {

struct RenderTestScene {
    Engine engine;
    Camera* camera = nullptr;
    DrawListBuilder builder;
    DrawList list;

    RenderTestScene() {
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<Camera>();
        camera->farClipPlane = 500;
    }
    MeshRenderer* Place(const char* mesh, Vector3 at, int layer = 0, std::shared_ptr<Material> m = nullptr) {
        GameObject* go = GameObject::Create(mesh);
        go->SetLayer(layer);
        go->transform()->SetPosition(at);
        MeshRenderer* r = go->AddComponent<MeshRenderer>();
        r->SetMesh(mesh);
        if (m) r->SetSharedMaterial(std::move(m));
        return r;
    }
    const DrawList& Build(float aspect = 16.0f / 9.0f) {
        builder.Build(DrawView::Of(*camera, aspect), list);
        return list;
    }
};

} // namespace furrow::test
