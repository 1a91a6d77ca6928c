// Content with a physical value out of range does not load: a body of
// negative mass, a hitch that would fold through its tractor, working twist
// limits the wrong way round, a surface without grip, a wheel of no radius,
// a clip key past its clip's end. Each is a load error naming the file and
// the field, and nothing of the prefab is made.
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/anim/AnimationClip.h"
#include "platform/store/KeyStore.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace furrow;

TEST(BadContent, IsALoadErrorNamingTheFileAndTheField) {
    struct Case { const char* prefab; std::vector<const char*> mention; };
    const Case cases[] = {
        {"heavy_nothing", {"heavy_nothing.json", "Rigidbody", "mass: -5 kg is out of range"}},
        {"folding_hitch", {"folding_hitch.json", "Trailer", "swing_limit1: 400 degrees is out of range (0 to 177)"}},
        {"twisted_plough", {"twisted_plough.json", "Plow", "work_low_twist: 5 degrees is above work_high_twist"}},
        {"gripless", {"gripless.json", "PhysicMaterials", "trackGrip: 0 is out of range"}},
        {"flat_wheel", {"flat_wheel.json", "Cart/Wheel", "radius: 0 m is out of range"}},
        {"late_clip", {"late_clip.json", "clips[0]", "late.json", "curves[0].keys[2]", "outside the clip"}},
    };
    KeyStore::ResetInMemory();
    Resources::SetRoot(FURROW_TEST_DIR "/vehicles/fixtures/BadContent");
    ClipLibrary::Clear();
    {
        Engine engine;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.prefab);
            LogCapture log;
            const size_t before = engine.objects().size();
            EXPECT_EQ(Instantiate(Resources::Load(c.prefab), Vector3::zero(), Quaternion::identity()), nullptr);
            EXPECT_EQ(engine.objects().size(), before) << "nothing of it is made";
            std::string all;
            for (const std::string& l : log.lines) all += l + "\n";
            for (const char* m : c.mention) EXPECT_NE(all.find(m), std::string::npos) << m << " in:\n" << all;
        }
    }
    Resources::SetRoot(FURROW_ASSETS_DIR);
    ClipLibrary::Clear();
}
