#pragma once
// A small world for fieldwork tests: a fresh engine, an in-memory store, a
// temporary data directory, bare plant templates, one painter and fields
// made in code.
#include "fieldwork/BasicPainting.h"
#include "fieldwork/Farm.h"
#include "fieldwork/Plant.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/render/scene/Texture2D.h"
#include "platform/store/DataDir.h"
#include "platform/store/KeyStore.h"
#include "platform/store/StoreFiles.h"
#include "save/Level.h"
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace furrow::test {

class FieldworkTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    std::filesystem::path data;
    std::unique_ptr<Engine> engine;
    BasicPainting* painter = nullptr;

    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "furrow-fieldwork-XXXXXX").string();
        data = mkdtemp(tmpl.data());
        KeyStore::ResetInMemory();
        DataDir::Set(data);
        Resources::SetRoot(FURROW_TEST_DIR "/fieldwork/fixtures");
        Resources::ClearCache();
        engine = std::make_unique<Engine>();
        painter = GameObject::Create("Painter")->AddComponent<BasicPainting>();
    }

    void TearDown() override {
        engine.reset();
        Resources::SetRoot(FURROW_ASSETS_DIR);
        Resources::ClearCache();
        DataDir::Set({});
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }

    // A field object at `origin` with its four crop parents and start point
    // (cell (0, 0) 4 m in from the corner). Not started until the next tick.
    Farm* MakeField(int id, bool big = false, Vector3 origin = {100, 0, 200}) {
        GameObject* go = GameObject::Create("Field" + std::to_string(id));
        go->transform()->SetPosition(origin);
        auto child = [&](const char* name) { return GameObject::Create(name, go->transform())->transform(); };
        Transform* wheat = child("WheatParent");
        Transform* corn = child("CornParent");
        Transform* sun = child("SunflowerParent");
        Transform* oat = child("OatParent");
        Transform* start = child("StartPoint");
        start->SetLocalPosition({4, 0, 4});
        Farm* f = go->AddComponent<Farm>();
        f->farm_id = id;
        f->big_farm = big;
        f->wheat_parent_pos = wheat;
        f->corn_parent_pos = corn;
        f->sunflower_parent_pos = sun;
        f->oat_parent_pos = oat;
        f->start_point = start;
        return f;
    }

    // A working point (an object) at a world position.
    Transform* MakePoint(Vector3 at) {
        Transform* t = GameObject::Create("WorkPoint")->transform();
        t->SetPosition(at);
        return t;
    }

    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Tick(kDt);
    }
    void TickSeconds(float s) { Tick(static_cast<int>(s / kDt) + 1); }
    // Frames until the field's grid is built (it is made over several) and
    // its last plants have begun their first frame.
    void TickUntilBuilt(const Farm* f) {
        for (int n = 0; n < 100 && (n == 0 || f->GridBuilding()); ++n) Tick();
        Tick();
    }
    // Ground files are written after the store's commit, on a thread of
    // their own: waits until what was saved is on disk.
    void Written() { StoreFiles::Flush(); }

    std::filesystem::path GroundFile(int id) const {
        return data / "persistent" / ("map0_farm" + std::to_string(id));
    }

    static int CountColor(const Texture2D& t, const Color& c) {
        int n = 0;
        for (const Color& p : t.pixels()) n += BasicPainting::SameColor(p, c) ? 1 : 0;
        return n;
    }
};

} // namespace furrow::test
