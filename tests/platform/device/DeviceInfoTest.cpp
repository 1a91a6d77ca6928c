// The device's facts as the game reads them: the shader class of an OpenGL
// context by its version, the language of a locale, software renderers, and
// overrides laid over what the system says (a new engine clears them).
#include "platform/core/Engine.h"
#include "platform/device/DeviceInfo.h"
#include "platform/render/scene/RenderDevice.h"
#include <gtest/gtest.h>

using namespace furrow;

// The rows stand on both sides of the steps: desktop 4.2 gives 46 and 4.3 gives 50. The same
// numbers can mean different levels: 3.1 is 35 on desktop but 45 on ES. A version above the known
// ones, 5.0, stays at the top level, and -1.-1 falls to the lowest.
TEST(DeviceInfo, ShaderLevelByGlVersion) {
    struct Case { int major, minor; bool es; int level; };
    const Case cases[] = {
        {1, 5, false, 20}, {2, 0, false, 30}, {2, 1, false, 30}, {3, 0, false, 35}, {3, 1, false, 35},
        {3, 2, false, 40}, {3, 3, false, 40}, {4, 0, false, 46}, {4, 2, false, 46}, {4, 3, false, 50},
        {4, 6, false, 50}, {5, 0, false, 50},
        {1, 1, true, 20}, {2, 0, true, 25}, {3, 0, true, 35}, {3, 1, true, 45}, {3, 2, true, 50},
        {-1, -1, false, 20},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeviceInfo::ShaderLevelOf(c.major, c.minor, c.es), c.level) << c.major << "." << c.minor << (c.es ? " ES" : "");
}

// Both numbers are required, so "4" and "4." fail, while anything after the minor number is passed
// over: "3.3.0" reads as 3.3. The "OpenGL ES" in front is what sets es.
TEST(DeviceInfo, ReadsTheVersionTextsDriversGive) {
    struct Case { const char* text; bool ok; int major, minor; bool es; };
    const Case cases[] = {
        {"4.5 (Core Profile) Mesa 22.3.6", true, 4, 5, false},
        {"3.3.0 NVIDIA 535.54", true, 3, 3, false},
        {"OpenGL ES 3.2 NVIDIA 530.30", true, 3, 2, true},
        {"OpenGL ES 3.0 Mesa 20.0", true, 3, 0, true},
        {"", false, 0, 0, false},
        {"version unknown", false, 0, 0, false},
        {"4", false, 0, 0, false},
        {"4.", false, 0, 0, false},
    };
    for (const Case& c : cases) {
        // No row expects -7, so a parse that reports success without writing the numbers is
        // caught.
        int major = -7, minor = -7;
        bool es = false;
        ASSERT_EQ(DeviceInfo::ParseGlVersion(c.text, major, minor, es), c.ok) << c.text;
        // After a failed parse the outputs are not checked, so callers should not count on what
        // they hold.
        if (!c.ok) continue;
        EXPECT_EQ(major, c.major) << c.text;
        EXPECT_EQ(minor, c.minor) << c.text;
        EXPECT_EQ(es, c.es) << c.text;
    }
}

// The language is the part before the underscore or hyphen, in lower case, and may have three
// letters, as "fil" does.
TEST(DeviceInfo, LanguageOfALocale) {
    EXPECT_EQ(DeviceInfo::LanguageOfLocale("it_IT.UTF-8"), "it");
    EXPECT_EQ(DeviceInfo::LanguageOfLocale("pt-BR"), "pt");
    EXPECT_EQ(DeviceInfo::LanguageOfLocale("DE"), "de");
    EXPECT_EQ(DeviceInfo::LanguageOfLocale("de_DE@euro"), "de");
    EXPECT_EQ(DeviceInfo::LanguageOfLocale("fil_PH"), "fil");
    // C and POSIX are locales that name no language.
    EXPECT_EQ(DeviceInfo::LanguageOfLocale("C"), "");
    EXPECT_EQ(DeviceInfo::LanguageOfLocale("POSIX"), "");
    EXPECT_EQ(DeviceInfo::LanguageOfLocale(""), "");
    EXPECT_EQ(DeviceInfo::LanguageOfLocale("e1_XX"), "");
}

TEST(DeviceInfo, SoftwareRenderersAreKnownByName) {
    EXPECT_TRUE(DeviceInfo::IsSoftwareRenderer("llvmpipe (LLVM 15.0.6, 256 bits)"));
    EXPECT_TRUE(DeviceInfo::IsSoftwareRenderer("Software Rasterizer"));
    EXPECT_TRUE(DeviceInfo::IsSoftwareRenderer("Google SwiftShader"));
    // SSE2 is a processor feature, yet its mention in a graphics card's name must not make it
    // count as software.
    EXPECT_FALSE(DeviceInfo::IsSoftwareRenderer("NVIDIA GeForce RTX 3060/PCIe/SSE2"));
    EXPECT_FALSE(DeviceInfo::IsSoftwareRenderer("Mali-G78"));
}

// Without a window the system tells memory and processors, and there is no
// graphics device: what a headless run chooses its tier from.
TEST(DeviceInfo, TheSystemAloneHasNoGraphicsDevice) {
    Engine engine;
    DeviceCaps c = DeviceInfo::FromSystem();
    EXPECT_GT(c.systemMemoryMB, 0);
    EXPECT_GE(c.processorCount, 1);
    // With no graphics device the level is 0, below the 20 that is the lowest in the version
    // table, so the two can be told apart. Memory and fill rate use -1 instead.
    EXPECT_EQ(c.graphicsShaderLevel, 0);
    EXPECT_EQ(c.graphicsMemoryMB, -1);
    EXPECT_EQ(c.graphicsPixelFillrate, -1);
    EXPECT_TRUE(c.graphicsDeviceName.empty());
}

// Detected facts and overrides have different lifetimes: the inner scope ends the first engine,
// and under the next one the detected 6000 shows again in place of the overriding 1300.
TEST(DeviceInfo, OverridesLieOverTheDeviceUntilANewEngine) {
    {
        Engine engine;
        DeviceCaps detected;
        detected.systemMemoryMB = 6000;
        detected.graphicsShaderLevel = 50;
        detected.graphicsMemoryMB = 4096;
        detected.languages = {"fr", "en"};
        DeviceInfo::SetDetected(detected);
        DeviceInfo::overrides().ram = 1300;
        DeviceInfo::overrides().language = "";
        DeviceCaps c = DeviceInfo::Caps();
        EXPECT_EQ(c.systemMemoryMB, 1300);
        // An override hides only its own field; the shader level and graphics memory still come
        // from the detected facts.
        EXPECT_EQ(c.graphicsShaderLevel, 50);
        EXPECT_EQ(c.graphicsMemoryMB, 4096);
        EXPECT_EQ(c.language(), "");
    }
    Engine fresh;
    DeviceCaps c = DeviceInfo::Caps();
    EXPECT_EQ(c.systemMemoryMB, 6000) << "the overrides went with the old engine";
    // The first entry of the detected list is the language.
    EXPECT_EQ(c.language(), "fr");
}

// The renderer that draws the game tells the automatic choice whether it
// is a software renderer; an override still has the last word.
TEST(DeviceInfo, TheRenderersClassCountsForTheChoice) {
    Engine engine;
    // Detected facts outlive an engine, so this puts plain defaults in place of any that an
    // earlier test left.
    DeviceInfo::SetDetected(DeviceCaps{});
    RenderDevice::Set("llvmpipe (LLVM 15.0.6, 256 bits)");
    EXPECT_TRUE(DeviceInfo::Caps().softwareRenderer);
    // Caps follows the change of renderer without another SetDetected, so it takes the renderer
    // into account when called.
    RenderDevice::Set("NVIDIA GeForce RTX 3060/PCIe/SSE2");
    EXPECT_FALSE(DeviceInfo::Caps().softwareRenderer);
    // The renderer set last is a hardware one, so a true result can come only from the override.
    DeviceInfo::overrides().softwareRenderer = true;
    EXPECT_TRUE(DeviceInfo::Caps().softwareRenderer);
    // Takes the renderer's name back, so that it is not left for a later test in the same process.
    RenderDevice::Clear();
}
