// The renderer's class as the automatic quality choice reads it: software
// rasterisers are the lowest class whatever else the machine has.
#include "platform/render/scene/QualitySettings.h"
#include "platform/render/scene/RenderDevice.h"
#include <gtest/gtest.h>

using namespace furrow;

TEST(RenderDevice, SoftwareRenderersAreTheLowestClass) {
    struct Case {
        const char* name;
        RenderDevice::Class want;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", RenderDevice::kSoftware},
        {"softpipe", RenderDevice::kSoftware},
        {"llvmpipe (LLVM 15.0.6, 256 bits) via lavapipe", RenderDevice::kSoftware},
        {"Mesa swrast", RenderDevice::kSoftware},
        {"Google SwiftShader", RenderDevice::kSoftware},
        {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)), SwiftShader driver)", RenderDevice::kSoftware},
        {"Microsoft Basic Render Driver", RenderDevice::kSoftware},
        {"GDI Generic", RenderDevice::kSoftware},
        {"Apple Software Renderer", RenderDevice::kSoftware},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", RenderDevice::kHardware},
        {"Adreno (TM) 640", RenderDevice::kHardware},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", RenderDevice::kHardware},
        {"", RenderDevice::kNone},
    };
    for (const Case& c : cases) EXPECT_EQ(RenderDevice::ClassOf(c.name), c.want) << c.name;
    RenderDevice::Set("llvmpipe (LLVM 15.0.6, 256 bits)");
    EXPECT_EQ(RenderDevice::GetClass(), RenderDevice::kSoftware);
    EXPECT_EQ(RenderDevice::Name(), "llvmpipe (LLVM 15.0.6, 256 bits)");
    RenderDevice::Clear();
    EXPECT_EQ(RenderDevice::GetClass(), RenderDevice::kNone);
}

// Each tier up draws shadows at least as finely and as far as the one below,
// whatever draws them.
TEST(ShadowQuality, GrowsWithTheTier) {
    for (RenderDevice::Class c : {RenderDevice::kNone, RenderDevice::kSoftware, RenderDevice::kHardware})
        for (int t = -1; t < 3; ++t) {
            auto lo = QualitySettings::ShadowsOfTier(t, c), hi = QualitySettings::ShadowsOfTier(t + 1, c);
            SCOPED_TRACE(testing::Message() << "tier " << t << ", class " << c);
            EXPECT_LE(lo.mapSize, hi.mapSize);
            EXPECT_LE(lo.taps, hi.taps);
            EXPECT_LE(lo.casterDistance, hi.casterDistance);
            EXPECT_LE(lo.distance, hi.distance);
            EXPECT_LE(lo.casterDistance, lo.distance);
        }
    EXPECT_LT(QualitySettings::ShadowsOfTier(2).mapSize, QualitySettings::ShadowsOfTier(3).mapSize);
}

// At the top tier a graphics processor draws the larger shadow map, a
// software renderer the smaller one; the renderer the window reports decides.
TEST(ShadowQuality, TheTopTiersMapByTheRenderer) {
    EXPECT_EQ(QualitySettings::ShadowsOfTier(3, RenderDevice::kHardware).mapSize, 2048);
    EXPECT_EQ(QualitySettings::ShadowsOfTier(3, RenderDevice::kSoftware).mapSize, 1024);
    EXPECT_EQ(QualitySettings::ShadowsOfTier(2, RenderDevice::kHardware).mapSize,
              QualitySettings::ShadowsOfTier(2, RenderDevice::kSoftware).mapSize);
    QualitySettings::SetTier(3);
    RenderDevice::Set("llvmpipe (LLVM 15.0.6, 256 bits)");
    EXPECT_EQ(QualitySettings::shadowQuality().mapSize, 1024);
    RenderDevice::Set("NVIDIA GeForce GTX 1060/PCIe/SSE2");
    EXPECT_EQ(QualitySettings::shadowQuality().mapSize, 2048);
    RenderDevice::Clear();
    QualitySettings::Reset();
}

// A size set to compare costs stands at any tier, the rest of the tier's
// shadows unchanged, until it is set back to 0 or a new engine resets it.
TEST(ShadowQuality, ASizeSetToCompareStandsUntilCleared) {
    RenderDevice::Set("llvmpipe (LLVM 15.0.6, 256 bits)");
    QualitySettings::SetTier(3);
    QualitySettings::SetShadowMapSize(2048);
    EXPECT_EQ(QualitySettings::shadowQuality().mapSize, 2048);
    EXPECT_EQ(QualitySettings::shadowQuality().taps, QualitySettings::ShadowsOfTier(3, RenderDevice::kSoftware).taps);
    QualitySettings::SetTier(0);
    EXPECT_EQ(QualitySettings::shadowQuality().mapSize, 2048);
    EXPECT_EQ(QualitySettings::shadowQuality().distance, QualitySettings::ShadowsOfTier(0).distance);
    QualitySettings::SetShadowMapSize(0);
    EXPECT_EQ(QualitySettings::shadowQuality().mapSize, QualitySettings::ShadowsOfTier(0).mapSize);
    QualitySettings::SetShadowMapSize(-5);
    EXPECT_EQ(QualitySettings::shadowQuality().mapSize, QualitySettings::ShadowsOfTier(0).mapSize);
    QualitySettings::SetShadowMapSize(2048);
    QualitySettings::Reset();
    EXPECT_EQ(QualitySettings::shadowQuality().mapSize,
              QualitySettings::ShadowsOfTier(QualitySettings::tier(), RenderDevice::kSoftware).mapSize);
    RenderDevice::Clear();
}
