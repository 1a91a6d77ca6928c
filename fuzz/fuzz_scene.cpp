// Scene and prefab files as the engine builds them: any text is a scene (an
// object with "objects"), a prefab (one object entry) or a load error with
// its place -- never an abort, a hang or a leak. Every component type of the
// game is registered, so each configures its fields from the fuzzed entry;
// prefabs named in the text come from the game's assets.
#include "FuzzTarget.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneLoader.h"
#include <nlohmann/json.hpp>
#include <memory>
#include <string_view>

using namespace furrow;

namespace {
std::unique_ptr<Engine> g_engine;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetConsoleLevel(LogLevel::Off);  // every input is a load error or two
    g_engine = std::make_unique<Engine>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!g_engine) LLVMFuzzerInitialize(nullptr, nullptr);
    std::string error;
    auto doc = Resources::ParseText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json", &error);
    if (!doc) return 0;
    if (doc->is_object() && doc->contains("objects")) {
        std::vector<GameObject*> roots;
        bool built = SceneLoader::BuildScene(*doc, "fuzz.json", roots, error);
        for (GameObject* r : roots) g_engine->DestroyImmediate(r);
        (void)built;
    } else if (doc->is_object()) {
        Prefab p;
        p.path = "fuzz";
        p.file = "fuzz.json";
        p.root = doc;
        if (GameObject* go = SceneLoader::BuildPrefab(p, nullptr, error)) g_engine->DestroyImmediate(go);
    }
    return 0;
}
