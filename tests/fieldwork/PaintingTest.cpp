/*
 * Checks how working a field colours its ground texture and counts the progress. A stamp turns a
 * world point into a pixel, colours the square around it and counts only pixels that did not have
 * that colour yet. The count is held by the field and by Level, and at 44000 it completes the
 * step: the status moves on, the count returns to zero and the whole ground gets one colour. Tests
 * that need a completed step set the field's count just below that number and stamp the rest.
 */
#include "FieldworkFixture.h"

#include "platform/core/Log.h"
#include "vehicles/Vehicle.h"
#include <fstream>

using namespace furrow;
using namespace furrow::test;

namespace {

class PaintingTest : public FieldworkTest {
protected:
    // A small field at the origin corner, started, with its working texture.
    Farm* StartedField(int id, bool big = false, int status = 0) {
        // The status goes in before the field is made, so the field starts up with it.
        Level::SetFarmStatus(id, status);
        Farm* f = MakeField(id, big, {0, 0, 0});
        Tick();
        return f;
    }
};

} // namespace

// A radius of 15 gives a square of 31 x 31 = 961 pixels. From the centre at 128 it spans 113 to
// 143, so pixel 113 is coloured and 112 is not.
TEST_F(PaintingTest, AFirstStampOnFreshGroundCounts961AndASecondNothing) {
    Farm* f = StartedField(0);
    Transform* at = MakePoint({41, 0, 41});
    EXPECT_EQ(painter->Stamp(*f, *at, 0, 15), 961);
    EXPECT_EQ(f->paintedPixels, 961);
    EXPECT_EQ(Level::GetFarmPaintedPixels(0), 961);
    EXPECT_EQ(painter->Stamp(*f, *at, 0, 15), 0) << "the same spot counts only once";
    EXPECT_EQ(Level::GetFarmPaintedPixels(0), 961);
    EXPECT_EQ(CountColor(*f->tmpTexture, BasicPainting::kPlowColor), 961);
    // The stamp is centred on the pixel under the point: 41 m of 82 is pixel 128.
    EXPECT_TRUE(BasicPainting::SameColor(f->tmpTexture->GetPixel(128 - 15, 128 + 15), BasicPainting::kPlowColor));
    EXPECT_FALSE(BasicPainting::SameColor(f->tmpTexture->GetPixel(128 - 16, 128), BasicPainting::kPlowColor));
}

// A small field has 256 pixels for 82 m, so 20.5 m is pixel 64; on a large one it is 42.7, cut to
// 42. Fractions are cut towards zero, so -5 m gives -15 and not -16. Points off the field are not
// clamped: 123 m on a small field is pixel 384.
TEST_F(PaintingTest, PixelUnderAPointOnSmallAndLargeFields) {
    Farm* small = StartedField(0, false);
    Farm* large = StartedField(1, true);
    struct Case { float x, z; int sx, sy, lx, ly; };
    // A large field's 256 pixels cover 123 m: two thirds of a small field's offset.
    for (Case c : {Case{0, 0, 0, 0, 0, 0}, {41, 20.5f, 128, 64, 85, 42}, {81.9f, 3, 255, 9, 170, 6},
                   {-0.2f, -5, 0, -15, 0, -10}, {123, 123, 384, 384, 256, 256}}) {
        int px, py;
        painter->PixelUnder(*small, c.x, c.z, px, py);
        EXPECT_EQ(px, c.sx) << c.x;
        EXPECT_EQ(py, c.sy) << c.z;
        painter->PixelUnder(*large, c.x, c.z, px, py);
        EXPECT_EQ(px, c.lx) << c.x;
        EXPECT_EQ(py, c.ly) << c.z;
    }
}

TEST_F(PaintingTest, BrushPixelsOffTheTextureAreNeitherDrawnNorCounted) {
    Farm* f = StartedField(0);
    // Centred on pixel 0, the brush covers -15 to 15, of which 0 to 15 lie on the texture: 16 a
    // side, 256 in all.
    EXPECT_EQ(painter->Stamp(*f, *MakePoint({0, 0, 0}), 0, 15), 16 * 16);
    EXPECT_FALSE(BasicPainting::SameColor(f->tmpTexture->GetPixel(255, 255), BasicPainting::kPlowColor))
        << "the opposite corner stays as it was";
    EXPECT_EQ(painter->Stamp(*f, *MakePoint({500, 0, 500}), 0, 15), 0);
    EXPECT_EQ(CountColor(*f->tmpTexture, BasicPainting::kPlowColor), 256);
}

TEST_F(PaintingTest, TheStepCompletesAtEightyPercentAndTheNextStartsFromZero) {
    Farm* f = StartedField(0);
    Level::SetSeedType(0, 2);
    // One pixel short of the end, so the radius 0 stamp below, a single pixel, completes the step.
    f->paintedPixels = 43999;
    Transform* at = MakePoint({20, 0, 20});
    painter->Stamp(*f, *at, 0, 0);  // one new pixel
    EXPECT_EQ(Level::GetFarmStatus(0), 1);
    EXPECT_EQ(Level::GetFarmPaintedPixels(0), 0);
    EXPECT_EQ(f->paintedPixels, 0);
    EXPECT_EQ(Level::GetSeedType(0), -1) << "ploughing clears the crop choice";
    EXPECT_EQ(CountColor(*f->tmpTexture, BasicPainting::kPlowColor), 256 * 256) << "the whole ground is ploughed";
    EXPECT_TRUE(KeyStore::HasKey("farmprogress0"));
    // The next stamp works the new status from zero: the seed colour counts.
    EXPECT_EQ(painter->Stamp(*f, *at, 1, 2), 25);
    EXPECT_EQ(Level::GetFarmPaintedPixels(0), 25);
    EXPECT_EQ(Level::GetFarmStatus(0), 1);
}

TEST_F(PaintingTest, SowingBuildsTheGridAndSprayingCountsOverSownGround) {
    Farm* f = StartedField(0, false, 1);
    Level::SetSeedType(0, 0);
    Transform* at = MakePoint({30, 0, 30});
    // Radius 3 adds 49 pixels, so the count passes 44000 without ever being equal to it; the step
    // must complete all the same.
    f->paintedPixels = 43990;
    painter->Stamp(*f, *at, 1, 3);
    ASSERT_EQ(Level::GetFarmStatus(0), 2);
    EXPECT_EQ(f->gridSize(), 38) << "sowing builds the wheat grid";
    EXPECT_EQ(CountColor(*f->tmpTexture, BasicPainting::kSeedColor), 256 * 256);
    // Spraying stamps the plough colour over the sown ground, so it counts...
    EXPECT_EQ(painter->Stamp(*f, *at, 0, 15), 961);
    f->paintedPixels = 44000 - 1;
    // Pixel 187 lies outside the spray stamp around pixel 93, so it still has the seed colour and
    // counts as new.
    painter->Stamp(*f, *MakePoint({60, 0, 60}), 0, 0);
    // ... and its completion turns the ground back to the seed colour.
    EXPECT_EQ(Level::GetFarmStatus(0), 3);
    EXPECT_EQ(CountColor(*f->tmpTexture, BasicPainting::kSeedColor), 256 * 256);
}

TEST_F(PaintingTest, ResetTextureFillsShowsAndSavesButKeepsTheCount) {
    Farm* f = StartedField(0);
    painter->Stamp(*f, *MakePoint({10, 0, 10}), 0, 4);
    int before = f->paintedPixels;
    painter->resetTexture(*f, BasicPainting::kSeedColor);
    EXPECT_EQ(f->paintedPixels, before);
    EXPECT_EQ(CountColor(*f->tmpTexture, BasicPainting::kSeedColor), 256 * 256);
    Written();
    // The saved file is read into a texture of its own, so the check sees what was written and not
    // the field's working texture.
    auto saved = Texture2D::Create(256, 256);
    std::ifstream in(GroundFile(0), std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    ASSERT_TRUE(saved->LoadImage(bytes));
    EXPECT_EQ(CountColor(*saved, BasicPainting::kSeedColor), 256 * 256);
}

// The routine count goes up by one and, after 0.15 s, back to where it was, so the routine ends by
// itself.
TEST_F(PaintingTest, PaintTextureRoutineStampsAtOnceAndEndsAfterATenthOfASecond) {
    Farm* f = StartedField(0);
    Transform* at = MakePoint({41, 0, 41});
    size_t before = engine->routineCount();
    painter->StartRoutine(painter->PaintTexture(f, 256, at, 0, 1, 15));
    EXPECT_EQ(f->paintedPixels, 961) << "painted before the first wait";
    EXPECT_EQ(engine->routineCount(), before + 1);
    TickSeconds(0.15f);
    EXPECT_EQ(engine->routineCount(), before);
}

// The stamp that completes a step stops the vehicle whose machine made it
// (scenario fieldwork_step_stops_worker: not the one the player drives).
TEST_F(PaintingTest, TheStepsLastStampStopsItsOwnVehicle) {
    Farm* f = MakeField(0, false, {0, 0, 0});
    Tick();
    Level::SetOwnedFarm(0, 1);
    auto vehicle = [&](const char* name) {
        GameObject* go = GameObject::Create(name);
        Vehicle* v = go->AddComponent<Vehicle>();
        v->working = true;
        return v;
    };
    Vehicle* worker = vehicle("Worker");
    f->paintedPixels = 43999;
    // The vehicle is handed to the stamp, which is how the painter knows whose work to end when
    // the step completes.
    painter->Stamp(*f, *MakePoint({40, 0, 40}), 0, 0, worker);
    EXPECT_EQ(Level::GetFarmStatus(0), 1);
    EXPECT_FALSE(worker->working);
}
