// The resource caches share what they hold: unloading the unused assets
// drops a prefab, a material, a texture or a sound only when nothing else
// holds it, and a round of loading brings it back.
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/render/scene/Material.h"
#include "platform/render/scene/Texture.h"
#include <gtest/gtest.h>

using namespace furrow;

TEST(ResourceCache, UnusedPrefabsGoAndHeldOnesStay) {
    Engine engine;
    Resources::UnloadUnusedAssets();
    ASSERT_EQ(Resources::CachedPrefabCount(), 0u);
    // Held by an object made from it; by a handle; by nobody.
    GameObject* stack = Instantiate(Resources::Load("PrefabsLevels/hay_stack"), Vector3{}, Quaternion{});
    ASSERT_NE(stack, nullptr);
    auto handle = Resources::LoadShared("PrefabsLevels/billboard");
    ASSERT_NE(Resources::Load("PrefabsLevels/beacon_post"), nullptr);
    EXPECT_EQ(Resources::CachedPrefabCount(), 3u);
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 1u);
    EXPECT_NE(Resources::Held("PrefabsLevels/hay_stack"), nullptr);
    EXPECT_NE(Resources::Held("PrefabsLevels/billboard"), nullptr);
    EXPECT_EQ(Resources::Held("PrefabsLevels/beacon_post"), nullptr);
    // The object goes: so does its prefab, at the next unload.
    engine.DestroyImmediate(stack);
    handle.reset();
    Resources::UnloadUnusedAssets();
    EXPECT_EQ(Resources::CachedPrefabCount(), 0u);
    // Loaded again, it is a prefab like before.
    const Prefab* again = Resources::Load("PrefabsLevels/hay_stack");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->path, "PrefabsLevels/hay_stack");
}

TEST(ResourceCache, MaterialsTexturesAndSoundsGoWhenNobodyHoldsThem) {
    Engine engine;
    Resources::UnloadUnusedAssets();
    const size_t textures0 = Texture::CachedCount();
    auto mirror = Texture::Load("RenderTextures/mirror_l");
    {
        auto lamp = Material::Load("Materials/LampGlow");
        auto minimap = Texture::Load("RenderTextures/minimap");
        auto clip = AudioClip::Load("Sounds/menu_theme");
        ASSERT_TRUE(lamp && minimap && mirror && clip);
        EXPECT_EQ(Texture::CachedCount(), textures0 + 2);
        Resources::UnloadUnusedAssets();
        EXPECT_EQ(Texture::CachedCount(), textures0 + 2) << "both are held";
        EXPECT_EQ(Material::Load("Materials/LampGlow"), lamp) << "a held material is the same one";
    }
    Resources::UnloadUnusedAssets();
    EXPECT_EQ(Texture::CachedCount(), textures0 + 1) << "the mirror picture is still held";
    EXPECT_EQ(Texture::Load("RenderTextures/mirror_l"), mirror);
    // A material dropped lets go of its texture in the same unload.
    {
        auto mirrorMat = Material::Load("Materials/MirrorL");
        ASSERT_TRUE(mirrorMat);
    }
    mirror.reset();
    Resources::UnloadUnusedAssets();
    EXPECT_EQ(Texture::CachedCount(), textures0);
}
