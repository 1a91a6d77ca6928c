// Scene and prefab files as the game opens them: built, then woken (Awake,
// OnEnable, Start) and run for a few frames in a fresh engine, so every
// component of the game starts from the fuzzed fields it configured.
#include "FuzzTarget.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneLoader.h"
#include "platform/store/KeyStore.h"
#include <nlohmann/json.hpp>
#include <string_view>

using namespace furrow;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetConsoleLevel(LogLevel::Off);
    KeyStore::ResetInMemory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto doc = Resources::ParseText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json", &error);
    if (!doc || !doc->is_object()) return 0;
    KeyStore::ResetInMemory();
    Engine engine;
    std::vector<GameObject*> roots;
    if (doc->contains("objects")) {
        if (!SceneLoader::BuildScene(*doc, "fuzz.json", roots, error)) return 0;
    } else {
        Prefab p;
        p.path = "fuzz";
        p.file = "fuzz.json";
        p.root = doc;
        GameObject* go = SceneLoader::BuildPrefab(p, nullptr, error);
        if (!go) return 0;
        roots.push_back(go);
    }
    for (GameObject* r : roots) engine.Activate(r);
    for (int i = 0; i < 3; ++i) engine.Tick(1.0f / 60.0f);
    return 0;
}
