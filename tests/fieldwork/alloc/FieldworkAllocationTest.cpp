// Fieldwork's per-frame work allocates nothing in steady state: growing
// fields, the ground stamp of a working plough, a trailer loading and
// selling, a turning point sign. This program replaces the global operator
// new, so it lives on its own.
#include "fieldwork/BasicPainting.h"
#include "fieldwork/Farm.h"
#include "fieldwork/Plow.h"
#include "fieldwork/Trailer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/DataDir.h"
#include "platform/store/KeyStore.h"
#include "save/Level.h"
#include "vehicles/Point.h"
#include "vehicles/Vehicle.h"
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <new>

#include "support/AllocationCounter.h"

using namespace furrow;

namespace {

// Builds a world of four fields, a tractor with a plough and two trailers, ticks it through a
// warm-up, then counts heap allocations over 300 more frames and expects none. Field writes the
// saved status, seed and stage before it creates the Farm, and sets the id and crop parents before
// the first tick. Fields stand 200 units apart along x, so field 2, the ploughed one, is at x =
// 400, next to where the plough's work point starts.
Farm* Field(int id, int status, int seed, int stage) {
    Level::SetFarmStatus(id, status);
    Level::SetSeedType(id, seed);
    Level::SetPlantsStage(id, stage);
    GameObject* go = GameObject::Create("Field" + std::to_string(id));
    go->transform()->SetPosition({200.0f * static_cast<float>(id), 0, 0});
    Farm* f = go->AddComponent<Farm>();
    f->farm_id = id;
    Transform* p[4];
    for (int k = 0; k < 4; ++k) p[k] = GameObject::Create("Parent", go->transform())->transform();
    f->wheat_parent_pos = p[0];
    f->corn_parent_pos = p[1];
    f->sunflower_parent_pos = p[2];
    f->oat_parent_pos = p[3];
    return f;
}

} // namespace

TEST(FieldworkSteadyState, FramesAllocateNothing) {
    // mkdtemp overwrites the six X's in place, so the template has to be a writable string.
    std::string tmpl = (std::filesystem::temp_directory_path() / "furrow-fieldwork-alloc-XXXXXX").string();
    std::filesystem::path data = mkdtemp(tmpl.data());
    Log::SetConsoleLevel(LogLevel::Error);
    KeyStore::ResetInMemory();
    DataDir::Set(data);
    Resources::SetRoot(FURROW_TEST_DIR "/fieldwork/fixtures");
    {
        // The inner block destroys the engine before the data folder is deleted at the end.
        Engine engine;
        GameObject::Create("Painter")->AddComponent<BasicPainting>();
        Field(0, 2, 0, 0);   // waiting for its first stage step
        Field(1, 3, 1, 1);   // its small plants rising
        Farm* ploughed = Field(2, 0, -1, 0);
        Farm* ready = Field(3, 4, 2, 3);

        // A tractor with a working plough on field 2.
        GameObject* tg = GameObject::Create("Tractor");
        tg->AddComponent<Rigidbody>()->SetIsKinematic(true);
        Vehicle* tractor = tg->AddComponent<Vehicle>();
        GameObject* pg = GameObject::Create("Plough");
        pg->AddComponent<Rigidbody>()->SetIsKinematic(true);
        Plow* plow = pg->AddComponent<Plow>();
        plow->plow_width = 4;
        plow->vehicle = tractor;
        tractor->trailer = plow;
        tractor->current_farm = ploughed;

        // A grain trailer selling, another loading from a combine.
        GameObject* sg = GameObject::Create("Seller");
        Trailer* seller = sg->AddComponent<Trailer>();
        seller->trailer_id = 13;
        // Half of the capacity: despite its name the member holds an amount here, not a figure
        // from 0 to 100.
        seller->percent_loaded = 1000;
        seller->trailer_load_capacity = 2000;
        seller->unload_harvest = true;
        seller->vehicle = tractor;
        GameObject* cg = GameObject::Create("Combine");
        Vehicle* combine = cg->AddComponent<Vehicle>();
        combine->isTractor = false;
        combine->combine_capacity = 1e9f;
        // With a million units to give and a capacity of a million, an empty loader would have to
        // take more than 2,700 units a frame to finish within the 360 frames.
        combine->combine_harvest_progress = 1e6f;
        GameObject* lg = GameObject::Create("Loader");
        Trailer* loader = lg->AddComponent<Trailer>();
        loader->trailer_id = 14;
        loader->trailer_load_capacity = 1e6f;
        loader->combine = combine;
        loader->unload_from_combine = true;

        GameObject* point = GameObject::Create("Point");
        Point* pt = point->AddComponent<Point>();
        pt->rotable = GameObject::Create("Sign", point->transform())->transform();

        GameObject* at = GameObject::Create("WorkPoint");
        at->transform()->SetPosition({405, 0, 40});
        plow->center_of_trailer = at->transform();
        for (int i = 0; i < 60; ++i) {  // starts, grids, ground files, the first stamp's keys
            plow->StartAction();
            engine.Tick(1.0f / 60);
        }
        int painted = ploughed->paintedPixels;
        // Read after the warm-up and right before the measured loop, so nothing allocated during
        // setup is counted.
        long before = g_allocations.load();
        for (int i = 0; i < 300; ++i) {
            // The point moves 0.2 a frame, from x = 410 to 469.8, so the plough keeps meeting new
            // ground instead of stamping one spot as in the warm-up.
            at->transform()->SetPosition({410.0f + 0.2f * static_cast<float>(i), 0, 40});
            plow->StartAction();
            engine.Tick(1.0f / 60);
        }
        // The difference is taken before the checks below, whose failure messages may allocate.
        EXPECT_EQ(g_allocations.load() - before, 0);
        // An idle world would allocate nothing either, so these checks show that the plough and
        // both trailers really worked.
        EXPECT_GT(ploughed->paintedPixels, painted) << "the plough painted meanwhile";
        EXPECT_LT(seller->percent_loaded, 1000) << "the trailer sold meanwhile";
        EXPECT_GT(loader->percent_loaded, 0) << "the other loaded meanwhile";
        EXPECT_EQ(Level::GetFarmStatus(3), 4);
        EXPECT_EQ(ready->gridSize(), 38);
    }
    // With an error code remove_all does not throw, and a failed clean-up leaves the test result
    // alone.
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}
