// Values of the interface's structured fields (animation clips, event lists)
// that do not fit what reads them are load errors naming the object and the
// field, never a number quietly turned into infinity.
#include "platform/core/Behaviour.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/ui/UIEvent.h"
#include <gtest/gtest.h>

using namespace furrow;

namespace {
struct TestTapList : Behaviour {
    UIEvent onTap;
    void Configure(Config& cfg) override { onTap.Configure(cfg, "onTap"); }
};
FURROW_COMPONENT(TestTapList)
} // namespace

TEST(UIContentValues, OutOfRangeNumbersAreLoadErrors) {
    Resources::SetRoot(FURROW_TEST_DIR "/platform/ui/fixtures");
    std::string all;
    {
        Engine engine;
        LogCapture log;
        EXPECT_FALSE(engine.LoadScene("BadValues"));
        EXPECT_TRUE(engine.objects().empty());
        for (auto& l : log.lines) all += l + "\n";
    }
    Resources::SetRoot(FURROW_ASSETS_DIR);
    for (const char* m : {"object 'HUD/A' component 'UIAnimation': clips[0].alpha", "object 'HUD/B' component 'UIAnimation': clips[0].length",
                          "object 'HUD/C' component 'UIAnimation': clips[0].position", "object 'HUD/D' component 'TestTapList': onTap[0].arg"})
        EXPECT_NE(all.find(m), std::string::npos) << m << " in:\n" << all;
}
