#include "FieldworkFixture.h"

#include "platform/core/Random.h"
#include <cmath>

using namespace furrow;
using namespace furrow::test;

namespace {

struct ProgressCase { int pixels; int percent; };

class FarmTest : public FieldworkTest {};

} // namespace

TEST_F(FarmTest, ProgressIsPixelsOverTheFullCountTruncated) {
    Farm* f = MakeField(2);
    for (ProgressCase c : {ProgressCase{0, 0}, {549, 0}, {550, 1}, {43999, 79}, {44000, 80}, {55000, 100}, {60000, 109}}) {
        Level::SetFarmPaintedPixels(2, c.pixels);
        EXPECT_EQ(f->GetProgressBar(), c.percent) << c.pixels << " pixels";
    }
    f->paintedPixels = 1234;
    Level::SetFarmPaintedPixels(2, 1234);
    f->resetProgressBar();
    EXPECT_EQ(f->paintedPixels, 0);
    EXPECT_EQ(Level::GetFarmPaintedPixels(2), 0);
    EXPECT_TRUE(KeyStore::HasKey("farmprogress2"));
}

TEST_F(FarmTest, GridSizeAndSpacingFollowTheFieldSize) {
    struct Case { bool big; int size; float spacing; };
    for (Case c : {Case{false, 38, 2.0f}, Case{true, 47, 2.5f}}) {
        int id = c.big ? 1 : 0;
        Level::SetSeedType(id, 1);
        Farm* f = MakeField(id, c.big, {10.0f * id, 0, 0});
        TickUntilBuilt(f);
        ASSERT_EQ(f->gridSize(), c.size);
        EXPECT_EQ(f->plants.size(), static_cast<size_t>(c.size * c.size));
        Vector3 start = f->start_point->position();
        for (auto [i, j] : {std::pair{0, 0}, {c.size - 1, 0}, {3, c.size - 1}, {c.size - 1, c.size - 1}}) {
            Plant* p = f->PlantAt(i, j);
            ASSERT_NE(p, nullptr);
            Vector3 at = p->transform()->position();
            EXPECT_NEAR(at.x, start.x + i * c.spacing, 0.6001f);
            EXPECT_NEAR(at.z, start.z + j * c.spacing, 0.6001f);
            EXPECT_FLOAT_EQ(at.y, start.y - 1.0f);
            EXPECT_EQ(p->transform()->parent(), f->corn_parent_pos.get()) << "corn plants sit under the corn parent";
            EXPECT_EQ(p->current_farm.get(), f);
            EXPECT_EQ(p->stage, 0) << "a new plant takes the field's plant stage (0) before its first frame";
        }
    }
}

TEST_F(FarmTest, ANewGridReplacesTheOldAndAFieldWithoutCropKeepsItsGrid) {
    Level::SetSeedType(0, 0);
    Farm* f = MakeField(0);
    TickUntilBuilt(f);
    Ref<Plant> old = f->PlantAt(5, 5);
    ASSERT_TRUE(old);
    Level::SetSeedType(0, 3);
    f->InitPlantsOnFarm();
    TickUntilBuilt(f);
    EXPECT_FALSE(old) << "the wheat plants are destroyed";
    ASSERT_NE(f->PlantAt(5, 5), nullptr);
    EXPECT_EQ(f->PlantAt(5, 5)->transform()->parent(), f->oat_parent_pos.get());
    Ref<Plant> oat = f->PlantAt(5, 5);
    for (int bad : {-1, 4, 17}) {
        Level::SetSeedType(0, bad);
        f->InitPlantsOnFarm();
        Tick();
        EXPECT_TRUE(oat) << "seed type " << bad << " builds nothing and keeps the grid";
    }
    f->SavePlantsStatus();
    EXPECT_TRUE(KeyStore::HasKey("plantstatus0_0_0"));
}

TEST_F(FarmTest, WithoutAGridNothingIsSavedAndNoParentMoves) {
    Level::SetFarmStatus(3, 2);
    Level::SetSeedType(3, -1);
    Farm* f = MakeField(3);
    Tick();
    EXPECT_EQ(f->gridSize(), 0);
    size_t keys = KeyStore::Count();
    f->SavePlantsStatus();
    EXPECT_EQ(KeyStore::Count(), keys);
    // The stage still takes one step after the start of the field, then stays.
    TickSeconds(21);
    EXPECT_EQ(Level::GetPlantsStage(3), 1);
    TickSeconds(60);
    EXPECT_EQ(Level::GetPlantsStage(3), 1);
    EXPECT_EQ(Level::GetFarmStatus(3), 2) << "it never becomes ready";
    EXPECT_EQ(f->wheat_parent_pos->localPosition().y, 0.0f);
}

TEST_F(FarmTest, ARestoredReadyFieldShowsSavedPlantsAndRipeForZeroOrMissing) {
    Level::SetFarmStatus(0, 4);
    Level::SetSeedType(0, 0);
    Level::SetPlantsStage(0, 3);
    Level::SetPlantStatus(0, 2, 5, 4);   // cut
    Level::SetPlantStatus(0, 2, 6, 0);   // read as ripe
    Farm* f = MakeField(0);
    TickUntilBuilt(f);
    ASSERT_EQ(f->gridSize(), 38);
    EXPECT_TRUE(f->found_cut_plant);
    Plant* cut = f->PlantAt(2, 5);
    EXPECT_EQ(cut->stage, 4);
    EXPECT_TRUE(cut->GetActivePlant());
    for (Plant* ripe : {f->PlantAt(2, 6), f->PlantAt(0, 0)}) {
        EXPECT_EQ(ripe->stage, 3);
        EXPECT_TRUE(ripe->planta_mare->activeSelf());
        EXPECT_TRUE(ripe->planta_mare->isStatic());
    }
    // Stage 3 raises the parent once and keeps every saved look (a cut plant was found).
    Tick();
    EXPECT_FLOAT_EQ(f->wheat_parent_pos->localPosition().y, 1.7f);
    EXPECT_TRUE(f->PlantAt(2, 5)->GetActivePlant());
}

// Every plant of a ready field comes back from a save as it was: cut where
// it was cut, ripe where it stood (whatever stage a standing plant last
// took). On field 1, cells (1, 23) and (12, 3) once shared a key.
TEST_F(FarmTest, ASavedReadyFieldComesBackPlantByPlant) {
    Level::SetFarmStatus(1, 4);
    Level::SetSeedType(1, 0);
    Level::SetPlantsStage(1, 3);
    Farm* f = MakeField(1);
    TickUntilBuilt(f);
    auto cut = [](int i, int j) { return (i * 7 + j * 3) % 5 == 0 || (i == 1 && j == 23); };
    for (int i = 0; i < f->gridSize(); ++i)
        for (int j = 0; j < f->gridSize(); ++j) f->PlantAt(i, j)->stage = cut(i, j) ? 4 : (i + j) % 3 - 1;
    f->PlantAt(12, 3)->stage = 3;
    f->SavePlantsStatus();
    const int cutBefore = f->CountCutPlants();
    Destroy(f->gameObject());
    Tick();
    Farm* again = MakeField(1);
    TickUntilBuilt(again);
    ASSERT_EQ(again->gridSize(), 38);
    EXPECT_EQ(again->CountCutPlants(), cutBefore);
    int wrong = 0;
    for (int i = 0; i < 38; ++i)
        for (int j = 0; j < 38; ++j) {
            Plant* p = again->PlantAt(i, j);
            wrong += p->stage != (cut(i, j) ? 4 : 3) || p->GetActivePlant() != cut(i, j) ? 1 : 0;
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(again->PlantAt(1, 23)->stage, 4);
    EXPECT_EQ(again->PlantAt(12, 3)->stage, 3);
}

// A game saved before the cells had keys of their own opens as it was
// saved: cells (1, 23) and (12, 3) of field 1 both read "plantstatus1123".
TEST_F(FarmTest, AnOldSaveOfAReadyFieldStillOpens) {
    Level::SetFarmStatus(1, 4);
    Level::SetSeedType(1, 0);
    Level::SetPlantsStage(1, 3);
    KeyStore::SetInt("plantstatus1123", 4);
    KeyStore::SetInt("plantstatus100", 4);
    KeyStore::SetInt("plantstatus155", 0);
    Farm* f = MakeField(1);
    TickUntilBuilt(f);
    EXPECT_EQ(f->CountCutPlants(), 3);
    EXPECT_EQ(f->PlantAt(1, 23)->stage, 4);
    EXPECT_EQ(f->PlantAt(12, 3)->stage, 4);
    EXPECT_EQ(f->PlantAt(0, 0)->stage, 4);
    EXPECT_EQ(f->PlantAt(5, 5)->stage, 3);
    f->SavePlantsStatus();
    EXPECT_EQ(KeyStore::GetInt("plantstatus1_12_3", -9), 4) << "saved again in the new form";
}

TEST_F(FarmTest, HarvestEndsAtItsCutCountAndIsNoticedWithinThreeSeconds) {
    struct Case { bool big; int end; };
    for (Case c : {Case{false, 1300}, Case{true, 2000}}) {
        int id = c.big ? 5 : 4;
        Level::SetFarmStatus(id, 4);
        Level::SetSeedType(id, 0);
        Level::SetPlantsStage(id, 3);
        Farm* f = MakeField(id, c.big, {300.0f * id, 0, 0});
        TickUntilBuilt(f);
        f->chooseOnceSeedType = false;
        int cut = 0;
        for (auto& p : f->plants)
            if (cut < c.end - 1) { p->stage = 4; ++cut; }
        TickSeconds(7);
        EXPECT_EQ(Level::GetFarmStatus(id), 4) << c.end - 1 << " cut plants do not end the harvest";
        for (auto& p : f->plants)
            if (p->stage != 4) { p->stage = 4; break; }
        EXPECT_EQ(f->CountCutPlants(), c.end);
        TickSeconds(3.1f);
        EXPECT_EQ(Level::GetFarmStatus(id), 0) << c.end << " cut plants end it";
        EXPECT_EQ(Level::GetPlantsStage(id), 0);
        EXPECT_TRUE(f->chooseOnceSeedType);
        EXPECT_TRUE(f->PlantAt(0, 0)->GetActivePlant() || f->PlantAt(0, 0)->stage == 4) << "the stubble stays";
    }
}

TEST_F(FarmTest, AHarvestEndIsOnlyNoticedWhileTheFieldIsReady) {
    Level::SetFarmStatus(0, 4);
    Level::SetSeedType(0, 0);
    Level::SetPlantsStage(0, 3);
    Farm* f = MakeField(0);
    TickUntilBuilt(f);
    for (auto& p : f->plants) p->stage = 4;
    Level::SetFarmStatus(0, 1);  // ploughed before the count came round
    TickSeconds(4);
    EXPECT_EQ(Level::GetFarmStatus(0), 1);
    EXPECT_EQ(Level::GetPlantsStage(0), 3);
}

// The whole growth of a sown field: three stage steps, each more than 20 s
// after the previous rise ended, the rises counted in frames.
TEST_F(FarmTest, ASownFieldGrowsThroughItsStagesAndBecomesReady) {
    Level::SetFarmStatus(6, 2);
    Level::SetSeedType(6, 2);
    Farm* f = MakeField(6);
    Tick();
    Transform* parent = f->sunflower_parent_pos.get();
    auto stage = [] { return Level::GetPlantsStage(6); };

    auto tickUntilStage = [&](int want) {
        int n = 0;
        while (stage() != want && n < 5000) { Tick(); ++n; }
        return n;
    };
    // The first step comes just after 20 s of the growth clock.
    int waited = tickUntilStage(1);
    EXPECT_NEAR(waited * kDt, 20.0f, 0.05f);
    EXPECT_TRUE(f->PlantAt(7, 7)->planta_mica->activeSelf());
    EXPECT_FALSE(f->PlantAt(7, 7)->planta_mica->isStatic()) << "growing looks are not static";
    // 0.005 a frame, the first in the step's own frame: above 1.0 after 201 rises.
    int frames = 0;
    while (parent->localPosition().y <= 1.0f && frames < 1000) { Tick(); ++frames; }
    EXPECT_NEAR(frames, 200, 2);
    EXPECT_TRUE(f->do_once);
    Tick();
    EXPECT_FALSE(f->do_once) << "the rise has finished";
    float finishedAt = f->timer;

    waited = tickUntilStage(2);
    EXPECT_NEAR(waited * kDt, 20.0f, 0.05f) << "20 s after the rise ended";
    EXPECT_NEAR(f->current_time, finishedAt, 1e-4f);
    frames = 0;
    while (Level::GetFarmStatus(6) != 4 && frames < 1000) { Tick(); ++frames; }
    EXPECT_NEAR(frames, 101, 3) << "about 100 more rises to above 1.5";
    EXPECT_TRUE(f->PlantAt(0, 0)->planta_medie->activeSelf());

    // Ripening: the parent jumps to 1.7, every plant shows ripe, the ground
    // returns to the default colour.
    f->tmpTexture->SetPixel(3, 3, BasicPainting::kSeedColor);
    TickSeconds(20.5f);
    ASSERT_EQ(stage(), 3);
    Tick();
    EXPECT_FLOAT_EQ(parent->localPosition().y, 1.7f);
    EXPECT_TRUE(f->PlantAt(37, 37)->planta_mare->activeSelf());
    EXPECT_EQ(CountColor(*f->tmpTexture, BasicPainting::kDefaultColor), 256 * 256);
    TickSeconds(30);
    EXPECT_EQ(stage(), 3) << "the stage never passes 3";
    EXPECT_EQ(Level::GetFarmStatus(6), 4);
}

TEST_F(FarmTest, AReloadInTheMiddleOfARiseStepsTwentySecondsLater) {
    Level::SetFarmStatus(0, 3);
    Level::SetSeedType(0, 0);
    Level::SetPlantsStage(0, 1);  // saved while the small plants were rising
    Farm* f = MakeField(0);
    Tick();
    // The parents start from the scene's height and rise again, but the rise
    // that was going on when the game was saved is not finished by the field
    // (no stage step is pending after a reload): the next step simply comes
    // 20 s after the field started ticking.
    TickSeconds(19.5f);
    EXPECT_EQ(Level::GetPlantsStage(0), 1);
    EXPECT_GT(f->wheat_parent_pos->localPosition().y, 1.0f);
    EXPECT_EQ(f->current_time, 0.0f);
    TickSeconds(1.0f);
    EXPECT_EQ(Level::GetPlantsStage(0), 2);
}

TEST_F(FarmTest, APloughedFieldHidesItsPlantsAndLowersTheParentsOnce) {
    Level::SetFarmStatus(0, 4);
    Level::SetSeedType(0, 1);
    Level::SetPlantsStage(0, 3);
    Farm* f = MakeField(0);
    Tick(2);
    ASSERT_FLOAT_EQ(f->corn_parent_pos->localPosition().y, 1.7f);
    Level::SetFarmStatus(0, 1);
    Tick();
    EXPECT_FALSE(f->cleanTerrainOnce);
    EXPECT_EQ(f->corn_parent_pos->localPosition(), Vector3::zero());
    Plant* p = f->PlantAt(4, 4);
    for (GameObject* m : {p->planta_mica.get(), p->planta_medie.get(), p->planta_mare.get(), p->planta_taiata.get()})
        EXPECT_FALSE(m->activeSelf());
}

TEST_F(FarmTest, PlantStagesShowOneLookAndTheStaticFlag) {
    Level::SetSeedType(0, 0);
    Farm* f = MakeField(0);
    Tick();
    Plant* p = f->PlantAt(1, 1);
    struct Case { int stage; GameObject* shown; bool still; };
    for (Case c : {Case{0, nullptr, true}, {1, p->planta_mica.get(), false}, {2, p->planta_medie.get(), false},
                   {3, p->planta_mare.get(), true}, {4, p->planta_taiata.get(), true}}) {
        p->SetActivePlant(c.stage);
        for (GameObject* m : {p->planta_mica.get(), p->planta_medie.get(), p->planta_mare.get(), p->planta_taiata.get()}) {
            EXPECT_EQ(m->activeSelf(), m == c.shown) << "stage " << c.stage << " model " << m->name();
            EXPECT_EQ(m->isStatic(), c.still) << "stage " << c.stage;
        }
        EXPECT_EQ(p->GetActivePlant(), c.stage == 4);
    }
    p->SetActivePlant(2);
    int before = p->stage;
    for (int bad : {-1, 5, 99}) p->SetActivePlant(bad);
    EXPECT_TRUE(p->planta_medie->activeSelf()) << "codes outside 0..4 change nothing";
    EXPECT_EQ(p->stage, before) << "showing never writes the stage";
}

TEST_F(FarmTest, RotateRandomKeepsPitchAndRollAndStaysInItsRanges) {
    Random::Seed(7);
    Level::SetSeedType(0, 0);
    Farm* f = MakeField(0);
    TickUntilBuilt(f);
    bool sawTurn = false;
    for (auto& r : f->plants) {
        Transform* t = r->transform();
        Vector3 e = t->eulerAngles();
        float yaw = std::fmod(e.y + 360.0f, 360.0f);
        EXPECT_NEAR(yaw, std::round(yaw), 1e-2f) << "whole degrees";
        EXPECT_NEAR(e.x, 0.0f, 1e-3f);
        float s = t->localScale().y;
        EXPECT_GE(s, 1.0f);
        EXPECT_LE(s, 1.2f);
        sawTurn = sawTurn || yaw > 1.0f;
    }
    EXPECT_TRUE(sawTurn);
}

TEST_F(FarmTest, BuyingAndResettingAFieldWriteItsKeys) {
    Level::SetFarmStatus(7, 3);
    Farm* f = MakeField(7);
    Tick();
    f->UnlockFarm();
    EXPECT_EQ(Level::GetOwnedFarm(7), 1);
    EXPECT_EQ(Level::GetFarmStatus(7), 0);
    Level::SetFarmStatus(7, 4);
    f->chooseOnceSeedType = false;
    f->found_cut_plant = true;
    f->resetOnce = false;
    f->ResetFarm();
    EXPECT_EQ(Level::GetFarmStatus(7), 0);
    EXPECT_TRUE(f->chooseOnceSeedType);
    EXPECT_FALSE(f->found_cut_plant);
    EXPECT_TRUE(f->resetOnce);
}

TEST_F(FarmTest, DeveloperSwitchesActOnceAndClearThemselves) {
    Farm* f = MakeField(0);
    Tick();
    f->test_plow_all = true;
    Tick();
    EXPECT_FALSE(f->test_plow_all);
    EXPECT_EQ(Level::GetFarmPaintedPixels(0), 55000);
    f->test_grow_all = true;
    Tick();
    EXPECT_EQ(Level::GetPlantsStage(0), 2);
}

TEST_F(FarmTest, ALaterCropInTheSameGameTakesItsFirstStepAtOnce) {
    Level::SetFarmStatus(0, 2);
    Level::SetSeedType(0, 0);
    Farm* f = MakeField(0);
    Tick();
    // First crop: ripe after three steps.
    int frames = 0;
    while (Level::GetPlantsStage(0) != 3 && frames < 20000) { Tick(); ++frames; }
    ASSERT_EQ(Level::GetPlantsStage(0), 3);
    TickSeconds(25);  // the clock runs on through the harvest
    // Harvested, ploughed and sown again: the clock is already far past the
    // last rise, so the new crop's first step comes in the next frame.
    Level::SetPlantsStage(0, 0);
    f->ResetFarm();
    Level::SetFarmStatus(0, 1);
    Tick();
    Level::SetSeedType(0, 3);
    f->InitPlantsOnFarm();
    Level::SetFarmStatus(0, 2);
    Tick();
    EXPECT_EQ(Level::GetPlantsStage(0), 1);
}

// A grid is made over frames, never all at once: at most kPlantsPerFrame new
// plants a frame (the first ones at once), and the plants of the grid it
// replaces go the same way. A large grid takes 12 frames.
TEST_F(FarmTest, AGridIsBuiltOverFramesAndTheOldOneRemovedOverFrames) {
    auto built = [](const Farm* f) {
        int n = 0;
        for (const Ref<Plant>& p : f->plants) n += p ? 1 : 0;
        return n;
    };
    Level::SetFarmStatus(0, 1);
    Level::SetSeedType(0, 0);
    Farm* f = MakeField(0, true);
    Tick();
    EXPECT_EQ(built(f), Farm::kPlantsPerFrame) << "the first plants are made with the field";
    EXPECT_TRUE(f->GridBuilding());
    int frames = 1;
    while (f->GridBuilding() && frames < 100) {
        int before = built(f);
        Tick();
        ++frames;
        EXPECT_LE(built(f) - before, Farm::kPlantsPerFrame);
    }
    EXPECT_EQ(frames, (47 * 47 + Farm::kPlantsPerFrame - 1) / Farm::kPlantsPerFrame);
    EXPECT_EQ(built(f), 47 * 47);
    // Sowing corn replaces it: the wheat goes over frames too.
    std::vector<Ref<Plant>> wheat(f->plants.begin(), f->plants.end());
    auto alive = [&] {
        int n = 0;
        for (const Ref<Plant>& p : wheat) n += p ? 1 : 0;
        return n;
    };
    Level::SetSeedType(0, 1);
    f->InitPlantsOnFarm();
    EXPECT_EQ(built(f), Farm::kPlantsPerFrame);
    Tick();
    EXPECT_GE(alive(), 47 * 47 - 2 * Farm::kPlantsPerFrame);
    TickUntilBuilt(f);
    EXPECT_EQ(alive(), 0);
    EXPECT_EQ(built(f), 47 * 47);
    EXPECT_FALSE(f->GridBuilding());
}

// A save while a new crop's grid is still being made writes every cell: the
// cells not made yet as plants that are not cut, so that what the last crop
// left cut under their keys does not come back once the new crop is ready.
TEST_F(FarmTest, ASaveDuringTheBuildOfANewCropLeavesNoCutPlantOfTheOldOne) {
    for (int i = 0; i < 38; ++i)
        for (int j = 0; j < 38; ++j) Level::SetPlantStatus(0, i, j, 4);
    Level::SetFarmStatus(0, 1);
    Level::SetSeedType(0, 0);
    Farm* f = MakeField(0);
    Tick();
    ASSERT_TRUE(f->GridBuilding());
    f->SavePlantsStatus();
    int cut = 0;
    for (int i = 0; i < 38; ++i)
        for (int j = 0; j < 38; ++j) cut += Level::GetPlantStatus(0, i, j) == 4 ? 1 : 0;
    EXPECT_EQ(cut, 0);
}

// A ready field restored over frames: the crop parent rises to 1.7 in the
// first frame, and every plant made later still stands where the first
// ones do under it; each saved cut plant comes back cut.
TEST_F(FarmTest, AReadyFieldBuiltOverFramesKeepsItsPlantsInLine) {
    Level::SetFarmStatus(0, 4);
    Level::SetSeedType(0, 0);
    Level::SetPlantsStage(0, 3);
    Level::SetPlantStatus(0, 37, 37, 4);
    Level::SetPlantStatus(0, 0, 1, 4);
    Farm* f = MakeField(0);
    TickUntilBuilt(f);
    EXPECT_FLOAT_EQ(f->wheat_parent_pos->localPosition().y, 1.7f);
    const float y = f->PlantAt(0, 0)->transform()->localPosition().y;
    int off = 0;
    for (const Ref<Plant>& p : f->plants) off += std::fabs(p->transform()->localPosition().y - y) > 1e-4f ? 1 : 0;
    EXPECT_EQ(off, 0);
    EXPECT_EQ(f->CountCutPlants(), 2);
    EXPECT_TRUE(f->PlantAt(37, 37)->GetActivePlant());
    EXPECT_TRUE(f->PlantAt(36, 37)->planta_mare->activeSelf());
}
