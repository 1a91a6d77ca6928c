// CPU cost of building one frame's draw list: the main camera's view and the
// sun's shadow view of a farm scene with two grown large fields of plants,
// vehicles made of parts, buildings and trees. Counters report the batches
// (one instanced draw call each) and the instances drawn.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/scene/Camera.h"
#include "platform/render/scene/DrawListBuilder.h"
#include "platform/render/scene/Material.h"
#include "platform/render/scene/MeshRenderer.h"
#include <benchmark/benchmark.h>

using namespace furrow;

namespace {
struct FarmScene {
    Engine engine;
    Camera* camera = nullptr;
    explicit FarmScene(int plantsPerSide) {
        GameObject* cam = GameObject::Create("Main Camera");
        cam->transform()->SetPosition({0, 18, -40});
        cam->transform()->SetEulerAngles({20, 10, 0});
        camera = cam->AddComponent<Camera>();
        camera->farClipPlane = 4000;
        std::array<float, 32> cull{};
        cull[4] = cull[14] = 150; cull[9] = cull[16] = 120; cull[11] = 420; cull[8] = cull[10] = 100;
        camera->SetLayerCullDistances(cull);
        auto ground = Material::Create("FieldGround");
        // Two large fields (123 m) of grown crop.
        for (int f = 0; f < 2; ++f) {
            float ox = f == 0 ? -130.0f : 10.0f;
            GameObject* g = GameObject::Create("ground");
            g->transform()->SetPosition({ox + 61, 0, 61});
            g->transform()->SetLocalScale({123, 1, 123});
            g->AddComponent<MeshRenderer>()->SetMesh("plane");
            g->GetComponent<MeshRenderer>()->SetSharedMaterial(f == 0 ? ground : Material::Create("FieldGround"));
            float step = 123.0f / static_cast<float>(plantsPerSide);
            for (int i = 0; i < plantsPerSide; ++i)
                for (int j = 0; j < plantsPerSide; ++j) {
                    GameObject* p = GameObject::Create("plant");
                    p->SetLayer(9);
                    p->SetStatic(true);
                    p->transform()->SetPosition({ox + step * (static_cast<float>(i) + 0.5f), 0.5f, step * (static_cast<float>(j) + 0.5f)});
                    auto* r = p->AddComponent<MeshRenderer>();
                    r->SetMesh("cross");
                    r->SetColor(Color(0.85f, 0.7f, 0.3f));
                }
        }
        // Ten vehicles of fifteen parts, five buildings, a hundred trees.
        const char* parts[] = {"cube", "cube", "cylinder", "cylinder", "torus"};
        for (int v = 0; v < 10; ++v) {
            GameObject* root = GameObject::Create("vehicle");
            root->transform()->SetPosition({static_cast<float>(v * 8 - 40), 0, -10});
            for (int k = 0; k < 15; ++k) {
                GameObject* part = GameObject::Create("part", root->transform());
                part->transform()->SetLocalPosition({0, static_cast<float>(k % 3), static_cast<float>(k % 5) - 2});
                part->AddComponent<MeshRenderer>()->SetMesh(parts[k % 5]);
            }
        }
        for (int b = 0; b < 5; ++b) {
            GameObject* go = GameObject::Create("building");
            go->SetLayer(4);
            go->transform()->SetPosition({static_cast<float>(b * 20 - 50), 3, -40});
            go->AddComponent<MeshRenderer>()->SetMesh("cube");
        }
        for (int t = 0; t < 100; ++t) {
            GameObject* go = GameObject::Create("tree");
            go->SetLayer(16);
            go->transform()->SetPosition({static_cast<float>((t * 37) % 400 - 200), 3, static_cast<float>((t * 53) % 400 - 150)});
            go->AddComponent<MeshRenderer>()->SetMesh("cone");
        }
    }
};

void BM_DrawListMainAndShadow(benchmark::State& state) {
    FarmScene scene(static_cast<int>(state.range(0)));
    DrawListBuilder builder;
    DrawList main, shadow;
    DrawView shadowView = DrawView::Of(*scene.camera, 1.0f);
    shadowView.view = Matrix4x4::View({0, 300, -200}, Quaternion::Euler(50, 20, 0));
    shadowView.projection = Matrix4x4::Orthographic(-80, 80, -80, 80, 1, 1000);
    shadowView.shadowCasters = true;
    for (auto _ : state) {
        builder.Build(DrawView::Of(*scene.camera, 16.0f / 9.0f), main);
        builder.Build(shadowView, shadow);
        benchmark::DoNotOptimize(main.instances.data());
    }
    state.counters["renderers"] = static_cast<double>(main.consideredRenderers);
    state.counters["drawn"] = static_cast<double>(main.visibleRenderers);
    state.counters["batches"] = static_cast<double>(main.batches.size());
    state.counters["shadow_batches"] = static_cast<double>(shadow.batches.size());
}
// 40 x 40 and 60 x 60 plants per large field.
BENCHMARK(BM_DrawListMainAndShadow)->Arg(40)->Arg(60)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
