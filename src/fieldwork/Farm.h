#pragma once
// A field of the map: its persistent state (status, crop, plant stage,
// painted pixels, ownership), the grid of plants that shows the crop, crop
// growth, the end of a harvest, and the ground texture file.
//
// Status: 0 unploughed, 1 ploughed, 2 sown, 3 sprayed, 4 ready.
// Seed type: -1 none, 0 wheat, 1 corn, 2 sunflower, 3 oat.
// The field's id is its index in the map's `farms` and the suffix of its keys.
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "vehicles/WorkField.h"
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

class Session;
class MinimapFarm;
class Plant;
class Texture2D;
struct Prefab;

class Farm : public WorkField {
public:
    static constexpr int kFullCount = 55000;        // painted pixels that make 100 %
    static constexpr int kSmallGrid = 38;           // plants per side
    static constexpr int kLargeGrid = 47;
    static constexpr float kSmallSpacing = 2.0f;    // world units between plants
    static constexpr float kLargeSpacing = 2.5f;
    static constexpr int kSmallHarvestEnd = 1300;   // cut plants that end a harvest
    static constexpr int kLargeHarvestEnd = 2000;
    static constexpr float kHarvestCheckPeriod = 3.0f;
    static constexpr float kTimeToGrow = 20.0f;
    static constexpr int kTextureSize = 256;
    // Plants made per frame while a grid is built, and plants of a replaced
    // grid removed per frame: a large grid takes 12 frames, and no frame
    // carries the whole of it.
    static constexpr int kPlantsPerFrame = 200;

    // farm_id, farm_price and auto_drive_waypoints: see WorkField.
    Ref<Session> main;
    Ref<GameObject> field;                      // ground mesh; its material takes "_Control"
    std::shared_ptr<Texture2D> targetTexture;   // as set in the scene
    std::shared_ptr<Texture2D> tmpTexture;      // the working texture painted at run time
    std::vector<std::uint8_t> fileData;         // bytes last read from the ground file
    Ref<MinimapFarm> minimap_farm;
    int paintedPixels = 0;
    bool resetOnce = false;
    bool big_farm = false;
    // size x size plants, row i, column j at plants[i * size + j].
    std::vector<Ref<Plant>> plants;
    Ref<Transform> wheat_parent_pos;
    Ref<Transform> corn_parent_pos;
    Ref<Transform> sunflower_parent_pos;
    Ref<Transform> oat_parent_pos;
    Ref<Transform> start_point;                 // world position of cell (0, 0)
    float timer = 0;
    bool one_cycle = false;
    bool do_once = false;
    bool cleanTerrainOnce = true;
    float current_time = 0;
    float time_to_grow = 0;
    float grow_plants_time = 10;
    bool chooseOnceSeedType = true;
    bool found_cut_plant = false;
    float last_update_harvesting = 0;
    bool test_plow_all = false;
    bool test_seed_all = false;
    bool test_spray_all = false;
    bool test_grow_all = false;
    bool test_cut_all = false;

    // Persistent state of this field (through Level).
    // The field a vehicle stands on, or null.
    static Farm* Of(WorkField* f) { return dynamic_cast<Farm*>(f); }

    int Status() const;
    void SetStatus(int s) const;
    int SeedType() const;
    int PlantsStage() const;
    void SetPlantsStage(int s) const;
    bool Owned() const;

    // Plant grid. While it is built, cells not yet made hold no plant.
    int gridSize() const { return gridSize_; }
    Plant* PlantAt(int i, int j) const;
    // The grid is still being made over the coming frames, or the plants of
    // the grid it replaced are still being removed.
    bool GridBuilding() const { return buildNext_ < buildEnd_ || !retired_.empty(); }
    // Number of plants of the grid whose stage is 4 (cut).
    int CountCutPlants() const;
    // The crop parent of a seed type (null outside 0..3).
    Transform* CropParent(int seedType) const;

    // Builds the grid of the field's seed type: the first plants at once, the
    // rest over the next frames (kPlantsPerFrame a frame).
    void InitPlantsOnFarm();
    void InstancePlantsOnebyOne(Transform* parent, const Prefab* plantTemplate, int size, float distance);
    void LifeCycle();
    void GrowPlants();
    void Grow(Transform* parent);
    void FinishGrow();
    void SetActivePlant(Transform* parent, int stage);
    void ResetActivePlant();
    void ResetFarm();
    void UnlockFarm();
    void SaveControlTexture();
    void SavePlantsStatus();
    int GetProgressBar() const;
    void resetProgressBar();
    void TestPlowAll();
    void TestSeedAll();
    void TestSprayAll();
    void TestGrowAllPlants();
    void TestCutPlants() {}

    // A plant of the grid changed its look on its own (a header or the
    // plough): the next grid-wide show must visit every plant again.
    void PlantChanged() { if (!showing_) gridShown_ = kNoStage; }

    // The ground file's name in the persistent data folder ("/map0_farm3").
    std::string GroundFileName() const;

    // What a ground file notes beside its picture: the field status and the
    // painted count it shows (a PNG text under kGroundNote, "status S pixels
    // N"). When the game opens, a ground file whose status is the saved one
    // gives the painted count (the store may hold a count painted after the
    // picture was saved, by a game that stopped before its next save); one
    // of another status gives way to the ground that status starts from. So
    // status, count and picture agree whenever the game stopped.
    struct GroundNote {
        int status = 0;
        int pixels = 0;
    };
    static constexpr const char* kGroundNote = "Furrow ground";
    static std::string FormatGroundNote(const GroundNote& n);
    static std::optional<GroundNote> ParseGroundNote(std::string_view text);
    // The colour a work step of `status` paints and counts (status 0 to 2),
    // and the colour the whole ground takes when a field enters `status`.
    static Color StepColor(int status);
    Color FillFor(int status) const;
    // Pixels of the working picture in the colour of the current step.
    int CountStepPixels() const;
    // Sets the working texture as the ground material's "_Control" texture.
    void ShowControlTexture();
    // Sets the minimap marker's state / unlocks it, when there is a marker.
    void MarkerState(int s);
    void UnlockMarker();

    void Configure(Config& cfg) override;
    void Start() override;
    void LateUpdate() override;

private:
    // Reads the ground file into the working texture, with its note when it
    // has one; false when there is none, it is a link, or it does not decode
    // (then it is moved aside).
    bool LoadGroundFile(std::optional<GroundNote>& note);
    // Brings the painted count and the picture read into agreement with the
    // saved status (see GroundNote).
    void AgreeWithGroundFile(const std::optional<GroundNote>& note);
    // The picture and status last written to (or read from) the ground file:
    // a save writes the file only when one of them changed.
    std::uint64_t groundSavedChange_ = ~std::uint64_t{0};
    int groundSavedStatus_ = -1;
    int groundSavedPixels_ = -1;
    // The grid's plants leave the grid and are removed over the next frames.
    void DestroyGrid();
    // The next plants of a grid being built (once a frame), and one of them.
    void BuildPlants();
    void BuildPlant(int cell);
    void RemoveRetired();
    const Prefab* buildTemplate_ = nullptr;
    Ref<Transform> buildParent_;
    Vector3 buildStart_{};
    Vector3 buildParentAt_{};   // where the crop parent stood when the build began
    float buildDistance_ = 0;
    bool buildReady_ = false;   // restored from the save as a ready field
    int buildNext_ = 0;         // next cell to make
    int buildEnd_ = 0;
    int builtFrame_ = -1;
    std::vector<Ref<GameObject>> retired_;  // plants of a replaced grid
    // The stage a plant of a ready field is restored with: cut or ripe.
    int SavedStage(int i, int j) const;
    static constexpr int kNoStage = -100;
    int gridSize_ = 0;
    int gridShown_ = kNoStage;  // the stage every plant of the grid shows, if one
    bool showing_ = false;      // inside a grid-wide show
};

} // namespace furrow
