/*
 * Builds a throwaway set of game data on disk and steps the game through it frame by frame. The
 * constructor writes the JSON assets, points Resources at them and opens the store. Open() has to
 * come next, because the frame methods and main() use the engine and controller it sets. Write()
 * and Remove() change one asset and empty the cache, so that the next load sees the change. A
 * second Open() replaces the engine while the store stays open, and the destructor gives Resources
 * back the shipped assets.
 */
#pragma once
// A small world for the gameplay controller: a temporary assets folder with
// a map of a few spawn points, a tractor, a combine and implements that are
// only what the roster needs (an id, a body), and a gameplay scene holding
// just the controller. The store is a file in the same folder, so that a
// second engine reopens the same saved game.
#include "gameplay/MainGameplay.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/store/KeyStore.h"
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace furrow::test {

class SpineWorld {
public:
    SpineWorld() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "furrow-spine-XXXXXX").string();
        // mkdtemp writes the final name over the X's, so it needs the string's own buffer, and
        // each fixture gets a folder to itself.
        root_ = mkdtemp(tmpl.data());
        WriteAssets();
        Resources::SetRoot(root_ / "assets");
        Resources::ClearCache();
        KeyStore::Open(root_ / "prefs.sqlite");
    }
    ~SpineWorld() {
        // The engine goes first, while its store and assets are still there, and the store is
        // closed before its file is deleted. The error code keeps a failed removal from throwing
        // out of the destructor.
        engine_.reset();
        KeyStore::Close();
        Resources::SetRoot(FURROW_ASSETS_DIR);
        Resources::ClearCache();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    // A new engine on the gameplay scene; the previous one (if any) is gone.
    MainGameplay& Open() {
        // The old engine is destroyed before the new one is made, so two never exist together.
        // References from an earlier Open() are dead from here on.
        engine_.reset();
        engine_ = std::make_unique<Engine>();
        engine_->LoadScene("Gameplay");
        GameObject* go = GameObject::Find("MainGameplay");
        main_ = go ? go->GetComponent<MainGameplay>() : nullptr;
        return *main_;
    }
    // Runs frames until the opening has finished (or a second has gone by).
    bool RunUntilGo() {
        for (int i = 0; i < 60 && !main_->go; ++i) Frame();
        return main_->go;
    }
    void Frame() { engine_->Tick(kDt); }
    void Run(float seconds) {
        // Part of a frame counts as a whole one: Run(0.02f) ticks twice, and Run(0) not at all.
        for (float t = 0; t < seconds; t += kDt) Frame();
    }
    void Write(const std::string& rel, const std::string& text) {
        std::filesystem::path p = root_ / "assets" / rel;
        std::filesystem::create_directories(p.parent_path());
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // anything can load it.
        std::ofstream(p) << text;
        Resources::ClearCache();
    }
    void Remove(const std::string& rel) {
        std::filesystem::remove(root_ / "assets" / rel);
        Resources::ClearCache();
    }
    MainGameplay& main() { return *main_; }

    static constexpr float kDt = 1.0f / 60.0f;
    // Start spawn point i sits at (i * 10, 0, 5).
    static Vector3 StartPoint(int i) { return {static_cast<float>(i) * 10.0f, 0, 5}; }

private:
    // The body is kinematic because the map has points but no ground: gravity would otherwise pull
    // the vehicle down.
    static std::string Drivable(const char* name, int id, bool tractor) {
        return std::string(R"({"name": ")") + name + R"(", "tag": "Car", "components": [
            {"type": "Rigidbody", "mass": 1000, "isKinematic": true},
            {"type": "Vehicle", "veh_id": )" + std::to_string(id) + R"(, "isTractor": )" +
               (tractor ? "true" : "false") + R"(, "vehicleController": ")" + name + R"("},
            {"type": "VehicleController"}]})";
    }
    static std::string Implement(const char* name, int id) {
        return std::string(R"({"name": ")") + name + R"(", "components": [
            {"type": "Rigidbody", "mass": 300}, {"type": "Trailer", "trailer_id": )" + std::to_string(id) + "}]}";
    }
    void WriteAssets() {
        std::string starts, rescue, buys;
        for (int i = 0; i < 25; ++i) {
            starts += std::string(i ? ", " : "") + "{\"name\": \"S" + std::to_string(i) + "\", \"position\": [" +
                      std::to_string(i * 10) + ", 0, 5]}";
        }
        for (int i = 0; i < 26; ++i)
            rescue += std::string(i ? ", " : "") + "{\"name\": \"R" + std::to_string(i) + "\", \"position\": [" +
                      std::to_string(i * 3) + ", 0, -50]}";
        for (int i = 0; i < 4; ++i)
            buys += std::string(i ? ", " : "") + "{\"name\": \"B" + std::to_string(i) + "\", \"position\": [-20, 0, " +
                    std::to_string(i * 15) + "], \"components\": [{\"type\": \"BuyPosition\"}]}";
        // These paths must match the names and nesting written into the map below, and the counts
        // 25, 26 and 4 must match the loops above, or a reference would name no object.
        std::string refs = [] {
            std::string s = "\"spawnpoints_start\": [";
            for (int i = 0; i < 25; ++i) s += std::string(i ? ", " : "") + "\"Map0/Starts/S" + std::to_string(i) + "\"";
            s += "], \"rescue_points\": [";
            for (int i = 0; i < 26; ++i) s += std::string(i ? ", " : "") + "\"Map0/Rescue/R" + std::to_string(i) + "\"";
            s += "], \"spawnpoints_new_purchased\": [";
            for (int i = 0; i < 4; ++i) s += std::string(i ? ", " : "") + "\"Map0/Buy/B" + std::to_string(i) + "\"";
            return s + "]";
        }();
        Write("Maps/Map0.json", R"({"objects": [{"name": "Map0", "components": [{"type": "Map", )" + refs +
                                     R"(}], "children": [
            {"name": "Starts", "children": [)" + starts + R"(]},
            {"name": "Rescue", "children": [)" + rescue + R"(]},
            {"name": "Buy", "children": [)" + buys + R"(]}]}]})");
        Write("Scenes/Gameplay.json", R"({"objects": [{"name": "MainGameplay", "components": [{"type": "MainGameplay"}]}]})");
        // Ids are unique across vehicles and implements alike; keep that when adding one.
        Write("Vehicles/tractor0.json", Drivable("tractor0", 0, true));
        Write("Vehicles/tractor1.json", Drivable("tractor1", 1, true));
        Write("Vehicles/combina0.json", Drivable("combina0", 5, false));
        Write("Vehicles/remorca0.json", Implement("remorca0", 13));
        Write("Vehicles/corn_small.json", Implement("corn_small", 18));
        Write("Vehicles/wheat_small.json", Implement("wheat_small", 20));
        Write("Vehicles/plug0.json", Implement("plug0", 7));
        Write("Vehicles/semanatoare0.json", Implement("semanatoare0", 10));
    }

    std::filesystem::path root_;
    std::unique_ptr<Engine> engine_;
    // Belongs to the scene of engine_ and is looked up again on each Open().
    MainGameplay* main_ = nullptr;
};

} // namespace furrow::test
