#include "fieldwork/Farm.h"

#include "fieldwork/BasicPainting.h"
#include "fieldwork/MinimapFarm.h"
#include "fieldwork/Plant.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/core/WorkClock.h"
#include "platform/render/scene/Material.h"
#include "platform/render/scene/MeshRenderer.h"
#include "platform/render/scene/PngCodec.h"
#include "platform/render/scene/Texture2D.h"
#include "platform/store/DataDir.h"
#include "platform/store/StoreFiles.h"
#include "session/Events.h"
#include "session/GameEvents.h"
#include "session/Session.h"
#include <algorithm>
#include <cstdint>
#include <system_error>
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "save/Level.h"

namespace furrow {

FURROW_COMPONENT(Farm)

void Farm::Configure(Config& cfg) {
    cfg.Read("farm_id", farm_id);
    cfg.Read("field", field);
    cfg.Read("farm_price", farm_price);
    cfg.Read("big_farm", big_farm);
    cfg.Read("minimap_farm", minimap_farm);
    cfg.Read("auto_drive_waypoints", auto_drive_waypoints);
    cfg.Read("wheat_parent_pos", wheat_parent_pos);
    cfg.Read("corn_parent_pos", corn_parent_pos);
    cfg.Read("sunflower_parent_pos", sunflower_parent_pos);
    cfg.Read("oat_parent_pos", oat_parent_pos);
    cfg.Read("start_point", start_point);
    std::shared_ptr<Texture> t;
    if (Texture::Read(cfg, "targetTexture", t) && t) {
        targetTexture = std::dynamic_pointer_cast<Texture2D>(t);
        if (!targetTexture) cfg.Error("targetTexture: a field's control texture must be a picture, not a render texture");
    }
    cfg.Read("test_plow_all", test_plow_all);
    cfg.Read("test_seed_all", test_seed_all);
    cfg.Read("test_spray_all", test_spray_all);
    cfg.Read("test_grow_all", test_grow_all);
    cfg.Read("test_cut_all", test_cut_all);
}

int Farm::Status() const { return Level::GetFarmStatus(farm_id); }
void Farm::SetStatus(int s) const { Level::SetFarmStatus(farm_id, s); }
int Farm::SeedType() const { return Level::GetSeedType(farm_id); }
int Farm::PlantsStage() const { return Level::GetPlantsStage(farm_id); }
void Farm::SetPlantsStage(int s) const { Level::SetPlantsStage(farm_id, s); }
bool Farm::Owned() const { return Level::GetOwnedFarm(farm_id) == 1; }

Plant* Farm::PlantAt(int i, int j) const {
    if (i < 0 || j < 0 || i >= gridSize_ || j >= gridSize_) return nullptr;
    return plants[static_cast<size_t>(i * gridSize_ + j)].get();
}


namespace {

constexpr const char* kTemplates[4] = {"Plante/wheat", "Plante/corn", "Plante/sun", "Plante/oat"};
// A ground file is a 256 x 256 PNG of a few hundred kilobytes at most.
constexpr std::uintmax_t kMaxGroundFileBytes = 4u << 20;

Color DefaultGround() {
    if (BasicPainting* p = BasicPainting::Find()) return p->defaultColor;
    return BasicPainting::kDefaultColor;
}

} // namespace

int Farm::CountCutPlants() const {
    int n = 0;
    for (const Ref<Plant>& p : plants)
        if (const Plant* q = p.get(); q && q->stage == Plant::kCut) ++n;
    return n;
}

Transform* Farm::CropParent(int seedType) const {
    switch (seedType) {
    case 0: return wheat_parent_pos.get();
    case 1: return corn_parent_pos.get();
    case 2: return sunflower_parent_pos.get();
    case 3: return oat_parent_pos.get();
    default: return nullptr;
    }
}

void Farm::Start() {
    if (Session* s = Session::Current()) main = s;
    int w = kTextureSize, h = kTextureSize;
    if (targetTexture && targetTexture->width() > 0 && targetTexture->height() > 0) {
        // A texture resource is shared by everything that names it: the field
        // keeps its own copy, so that its ground file never shows on another.
        w = targetTexture->width();
        h = targetTexture->height();
        auto own = Texture2D::Create(w, h);
        own->SetPixels(targetTexture->pixels());
        targetTexture = own;
    } else {
        // No texture in the scene: the field has its own, of the default ground.
        targetTexture = Texture2D::Create(w, h);
        targetTexture->Fill(DefaultGround());
    }
    tmpTexture = Texture2D::Create(w, h);
    tmpTexture->SetName("control_farm" + std::to_string(farm_id));

    std::optional<GroundNote> note;
    const bool fromFile = LoadGroundFile(note);
    if (fromFile) {
        AgreeWithGroundFile(note);
        tmpTexture->Apply();
        ShowControlTexture();
    } else {
        if (BasicPainting* p = BasicPainting::Find()) p->resetTexture(*this, p->defaultColor);
        else {
            tmpTexture->Fill(DefaultGround());
            tmpTexture->Apply();
            ShowControlTexture();
            SaveControlTexture();
        }
        // The scene's picture shows from the next stamp on (the same picture
        // as the file's, as a rule: then it is not saved again).
        const bool same = tmpTexture->pixels() == targetTexture->pixels();
        const bool written = groundSavedChange_ == tmpTexture->changeCount();
        tmpTexture->SetPixels(targetTexture->pixels());
        if (same && written) groundSavedChange_ = tmpTexture->changeCount();
    }

    // A saved count beyond a full field (or below none) can only come from a
    // damaged save; held to the range, the field can still be finished.
    const int savedPixels = Level::GetFarmPaintedPixels(farm_id);
    if (!fromFile)
        paintedPixels = Level::ClampToRange(savedPixels, 0, kFullCount, Level::Key(keys::pixels.key, farm_id));
    if (paintedPixels != savedPixels) Level::SetFarmPaintedPixels(farm_id, paintedPixels);
    one_cycle = true;
    time_to_grow = kTimeToGrow;
    InitPlantsOnFarm();
    resetOnce = true;
    if (Owned()) UnlockMarker();
    MarkerState(Status());
}

std::string Farm::GroundFileName() const {
    return "/map" + std::to_string(Level::GetMap()) + "_farm" + std::to_string(farm_id);
}

std::string Farm::FormatGroundNote(const GroundNote& n) {
    return "status " + std::to_string(n.status) + " pixels " + std::to_string(n.pixels);
}

std::optional<Farm::GroundNote> Farm::ParseGroundNote(std::string_view text) {
    // Exactly "status S pixels N", S and N small whole numbers.
    auto number = [&text](std::string_view word, int lo, int hi) -> std::optional<int> {
        if (text.substr(0, word.size()) != word) return std::nullopt;
        text.remove_prefix(word.size());
        int v = 0, digits = 0;
        while (!text.empty() && text.front() >= '0' && text.front() <= '9' && digits < 7) {
            v = v * 10 + (text.front() - '0');
            text.remove_prefix(1);
            ++digits;
        }
        if (digits == 0 || v < lo || v > hi) return std::nullopt;
        return v;
    };
    GroundNote n;
    auto status = number("status ", 0, 4);
    if (!status) return std::nullopt;
    auto pixels = number(" pixels ", 0, kTextureSize * kTextureSize);
    if (!pixels || !text.empty()) return std::nullopt;
    n.status = *status;
    n.pixels = *pixels;
    return n;
}

Color Farm::StepColor(int status) {
    const BasicPainting* p = BasicPainting::Find();
    if (status == 1) return p ? p->seed : BasicPainting::kSeedColor;
    return p ? p->plow : BasicPainting::kPlowColor;  // ploughing and spraying
}

Color Farm::FillFor(int status) const {
    const BasicPainting* p = BasicPainting::Find();
    const Color plow = p ? p->plow : BasicPainting::kPlowColor;
    const Color seed = p ? p->seed : BasicPainting::kSeedColor;
    const Color ground = p ? p->defaultColor : BasicPainting::kDefaultColor;
    switch (status) {
    case 1: return plow;                        // ploughing done
    case 2: case 3: return seed;                // sown, sprayed
    case 4: return PlantsStage() >= 3 ? ground : seed;  // ripe ground is reset
    default: return ground;                     // unploughed: after a harvest
    }
}

int Farm::CountStepPixels() const {
    const int status = Status();
    if (!tmpTexture || status < 0 || status > 2) return 0;
    const Color c = StepColor(status);
    int n = 0;
    for (const Color& px : tmpTexture->pixels()) n += BasicPainting::SameColor(px, c) ? 1 : 0;
    return n;
}

void Farm::AgreeWithGroundFile(const std::optional<GroundNote>& note) {
    const int status = Status();
    const int saved = Level::GetFarmPaintedPixels(farm_id);
    if (note && note->status != status) {
        // The store went on after the picture was saved (a step completed or
        // the crop grew, and the game stopped before the picture followed):
        // the ground is what a field of the saved status starts from.
        Log::Info("field {}: the ground file shows status {} and the saved status is {}; the ground starts as a "
                  "field of status {} does", farm_id, note->status, status, status);
        tmpTexture->Fill(FillFor(status));
        paintedPixels = 0;
    } else {
        // The count the picture was saved with, or for a file of an earlier
        // version the worked pixels it shows; never fewer than it shows, so
        // the step can always be finished.
        const int shown = CountStepPixels();
        paintedPixels = std::min(std::max(note ? note->pixels : shown, shown), kFullCount);
        if (note) {
            groundSavedChange_ = tmpTexture->changeCount();
            groundSavedStatus_ = note->status;
            groundSavedPixels_ = note->pixels;
        }
    }
    if (paintedPixels != saved)
        Log::Info("field {}: painted count {} as its ground shows it (the store held {})", farm_id, paintedPixels,
                  saved);
}

bool Farm::LoadGroundFile(std::optional<GroundNote>& note) {
    note.reset();
    auto name = DataDir::PlainFileName(GroundFileName());
    if (!name) return false;
    // A save of this field may still be on its way to the file.
    if (StoreFiles::Pending(*name)) StoreFiles::Flush();
    SafeFolder folder = DataDir::Persistent();
    if (!folder.IsOpen()) return false;
    std::string problem;
    auto bytes = folder.ReadFile(*name, kMaxGroundFileBytes, &problem);
    if (!bytes && problem.empty()) return false;  // no file yet
    const std::string where = (folder.path() / *name).string();
    if (folder.KindOf(*name) == SafeFolder::Kind::Link) {
        // Never followed, never moved: the field plays on its default ground
        // and its ground is not saved while the link is there.
        DataDir::WarnOnce("field " + std::to_string(farm_id) + ": ground file " + where +
                          " is a link; it is left alone and the field's ground is not saved");
        return false;
    }
    if (bytes) {
        fileData = std::move(*bytes);
        if (tmpTexture->LoadImage(fileData, true)) {
            targetTexture->LoadImage(fileData, true);
            if (auto text = PngCodec::ReadText(fileData, kGroundNote)) {
                note = ParseGroundNote(*text);
                if (!note) Log::Warn("field {}: ground file {} has a note that is not the game's; read as a picture only",
                                     farm_id, where);
            }
            return true;
        }
        problem = "does not decode as a " + std::to_string(tmpTexture->width()) + "x" +
                  std::to_string(tmpTexture->height()) + " PNG";
    }
    fileData.clear();
    // Keep the bad file for a look later, out of the way of the next save,
    // next to any copy kept before.
    std::string aside_problem;
    auto aside = folder.MoveAside(*name, *name + ".unreadable", &aside_problem);
    if (aside)
        Log::Warn("field {}: ground file {} {}; moved aside to {}, the field starts from the default ground", farm_id,
                  where, problem, (folder.path() / *aside).string());
    else
        Log::Warn("field {}: ground file {} {} and could not be moved aside ({}); the field starts from the default "
                  "ground", farm_id, where, problem, aside_problem);
    return false;
}

// Queues the picture for the writer, which takes it once the store has
// committed the keys set so far (see StoreFiles): the file never shows more
// than the store holds. Nothing is queued when neither the picture, the
// status nor the count changed since the file was last written or read.
void Farm::SaveControlTexture() {
    WorkClock::Scope saving(WorkClock::kSaving);  // for the runner's frame figures
    if (!tmpTexture) return;
    // After the fields were reset (their files removed) nothing is written back.
    if (Session* s = main ? main.get() : Session::Current(); s && s->SavingStopped()) return;
    const GroundNote note{Status(), Level::GetFarmPaintedPixels(farm_id)};
    if (tmpTexture->changeCount() == groundSavedChange_ && note.status == groundSavedStatus_ &&
        note.pixels == groundSavedPixels_)
        return;
    auto name = DataDir::PlainFileName(GroundFileName());
    if (!name) return;
    SafeFolder folder = DataDir::Persistent();
    if (!folder.IsOpen()) return;
    if (folder.KindOf(*name) == SafeFolder::Kind::Link) {
        DataDir::WarnOnce("field " + std::to_string(farm_id) + ": ground file " + (folder.path() / *name).string() +
                          " is a link; it is left alone and the field's ground is not saved");
        return;
    }
    groundSavedChange_ = tmpTexture->changeCount();
    groundSavedStatus_ = note.status;
    groundSavedPixels_ = note.pixels;
    const int w = tmpTexture->width(), h = tmpTexture->height();
    StoreFiles::Write(*name, [pixels = tmpTexture->pixels(), w, h, note](std::string* problem) {
        const PngCodec::Text text[] = {{kGroundNote, FormatGroundNote(note)}};
        return PngCodec::Encode(Texture2D::RowsRGBA8(pixels, w, h), w, h, text, problem);
    });
}

void Farm::ShowControlTexture() {
    GameObject* g = field.get();
    if (!g || !tmpTexture) return;
    if (auto* mr = g->GetComponent<MeshRenderer>())
        if (Material* m = mr->material()) m->SetTexture("_Control", tmpTexture);
}

void Farm::InitPlantsOnFarm() {
    const Prefab* templates[4];
    for (int k = 0; k < 4; ++k) templates[k] = Resources::Load(kTemplates[k]);
    int seed = SeedType();
    if (seed < 0 || seed > 3) return;
    const Prefab* tpl = templates[seed];
    Transform* parent = CropParent(seed);
    int size = big_farm ? kLargeGrid : kSmallGrid;
    float distance = big_farm ? kLargeSpacing : kSmallSpacing;
    DestroyGrid();
    if (!tpl) {
        Log::Warn("field {}: no plant template {}", farm_id, kTemplates[seed]);
        return;
    }
    InstancePlantsOnebyOne(parent, tpl, size, distance);
}

// On a ready field a plant is either cut or standing ripe. What a save wrote
// for a standing plant is whatever stage it last took (0 to 2 while it grew,
// -1 when it was saved before its first frame): all of them stand ripe.
int Farm::SavedStage(int i, int j) const {
    return Level::GetPlantStatus(farm_id, i, j) == Plant::kCut ? Plant::kCut : Plant::kRipe;
}

void Farm::InstancePlantsOnebyOne(Transform* parent, const Prefab* plantTemplate, int size, float distance) {
    DestroyGrid();
    if (!plantTemplate || size <= 0) return;
    buildTemplate_ = plantTemplate;
    buildParent_ = parent;
    buildStart_ = start_point ? start_point->position() : transform()->position();
    buildParentAt_ = parent ? parent->position() : Vector3::zero();
    buildDistance_ = distance;
    buildReady_ = Status() == 4;
    plants.assign(static_cast<size_t>(size) * static_cast<size_t>(size), Ref<Plant>());
    gridSize_ = size;
    gridShown_ = kNoStage;
    buildNext_ = 0;
    buildEnd_ = size * size;
    builtFrame_ = -1;
    BuildPlants();
}

void Farm::BuildPlants() {
    if (buildNext_ >= buildEnd_ || builtFrame_ == Time::frameCount) return;
    builtFrame_ = Time::frameCount;
    const int end = std::min(buildEnd_, buildNext_ + kPlantsPerFrame);
    for (; buildNext_ < end; ++buildNext_) BuildPlant(buildNext_);
    if (buildNext_ >= buildEnd_) buildTemplate_ = nullptr;
}

// Cell i, j is plants[i * size + j]: rows (i) one after the other.
void Farm::BuildPlant(int cell) {
    const int i = cell / gridSize_, j = cell % gridSize_;
    Vector3 pos{buildStart_.x + static_cast<float>(i) * buildDistance_, buildStart_.y - 1.0f,
                buildStart_.z + static_cast<float>(j) * buildDistance_};
    // Growth may have moved the crop parent since the build began (a ready
    // field's parent rises to 1.7 in its first frame): a later plant sits
    // under it where the first ones do.
    Transform* parent = buildParent_.get();
    if (parent) pos = pos + (parent->position() - buildParentAt_);
    GameObject* go = Instantiate(buildTemplate_, pos, Quaternion::identity(), parent);
    if (!go) return;
    Plant* p = go->GetComponent<Plant>();
    if (!p) {
        Log::Warn("field {}: plant template {} has no crop component", farm_id, buildTemplate_->path);
        Destroy(go);
        return;
    }
    plants[static_cast<size_t>(cell)] = p;
    p->current_farm = this;
    p->RotateRandom();
    p->StaticPlants(buildReady_);
    if (buildReady_) {
        int m = SavedStage(i, j);
        p->stage = m;
        p->SetActivePlant(m);
        if (m == Plant::kCut) found_cut_plant = true;
    } else if (gridShown_ != kNoStage) {
        // The rest of the grid already shows a stage (a rise began while it
        // was built): the new plant joins it.
        showing_ = true;
        p->SetActivePlant(gridShown_);
        showing_ = false;
    }
}

void Farm::DestroyGrid() {
    for (Ref<Plant>& p : plants)
        if (Plant* q = p.get()) retired_.emplace_back(q->gameObject());
    plants.clear();
    gridSize_ = 0;
    gridShown_ = kNoStage;
    buildTemplate_ = nullptr;
    buildNext_ = buildEnd_ = 0;
}

void Farm::RemoveRetired() {
    for (int n = 0; n < kPlantsPerFrame && !retired_.empty(); ++n) {
        if (GameObject* go = retired_.back().get()) Destroy(go);
        retired_.pop_back();
    }
}

void Farm::LateUpdate() {
    BuildPlants();
    if (!retired_.empty()) RemoveRetired();
    if (Status() > 1) {
        LifeCycle();
        GrowPlants();
    }
    if (Status() == 4 && Time::time - last_update_harvesting > kHarvestCheckPeriod) {
        last_update_harvesting = Time::time;
        if (CountCutPlants() >= (big_farm ? kLargeHarvestEnd : kSmallHarvestEnd)) {
            SetPlantsStage(0);
            ResetFarm();
            Events<FieldStepDone>::Raise({farm_id, 0});
        }
    }
    if (PlantsStage() == 3 && resetOnce) {
        resetOnce = false;
        if (BasicPainting* p = BasicPainting::Find()) p->resetTexture(*this, p->defaultColor);
    }
    if (Status() == 1 && cleanTerrainOnce) {
        ResetActivePlant();
        one_cycle = true;
        cleanTerrainOnce = false;
    }
    if (test_plow_all) { test_plow_all = false; TestPlowAll(); }
    if (test_seed_all) { test_seed_all = false; TestSeedAll(); }
    if (test_spray_all) { test_spray_all = false; TestSprayAll(); }
    if (test_grow_all) { test_grow_all = false; TestGrowAllPlants(); }
    if (test_cut_all) { test_cut_all = false; TestCutPlants(); }
}

void Farm::LifeCycle() {
    if (Status() < 2) return;
    timer += Time::deltaTime;
    int stage = PlantsStage();
    if (timer - current_time > time_to_grow && one_cycle && stage <= 2) {
        SetPlantsStage(stage + 1);
        one_cycle = false;
        do_once = true;
    }
}

void Farm::GrowPlants() {
    int seed = SeedType();
    if (seed < 0 || seed > 3) return;
    Grow(CropParent(seed));
}

void Farm::Grow(Transform* parent) {
    int stage = PlantsStage();
    if (stage == 1 || stage == 2) {
        grow_plants_time += Time::deltaTime / 100.0f;
        float limit = stage == 1 ? 1.0f : 1.5f;
        if (parent && parent->localPosition().y <= limit) {
            float step = 0.005f * std::clamp(grow_plants_time, 0.0f, 1.0f);
            SetActivePlant(parent, stage);
            Vector3 p = parent->localPosition();
            p.y += step;
            parent->SetLocalPosition(p);
        } else {
            FinishGrow();
            if (stage == 2) {
                // Ready: whatever a sprayer had painted of its step is gone
                // with the step.
                if (Status() != 4) {
                    SetStatus(4);
                    resetProgressBar();
                    Events<FieldStepDone>::Raise({farm_id, 4});
                }
                MarkerState(4);
            }
        }
    } else if (stage == 3) {
        if (parent && parent->localPosition().y < 1.7f) {
            Vector3 p = parent->localPosition();
            p.y = 1.7f;
            parent->SetLocalPosition(p);
            if (!found_cut_plant) SetActivePlant(parent, 3);
        }
    }
}

void Farm::FinishGrow() {
    if (!do_once) return;
    one_cycle = true;
    do_once = false;
    current_time = timer;
    cleanTerrainOnce = true;
    MarkerState(Status());
}

void Farm::SetActivePlant(Transform*, int stage) {
    // The grid already shows that stage everywhere: nothing to do (growth
    // asks for the same stage every frame of a rise).
    if (gridShown_ == stage && stage >= 0 && stage <= 4) return;
    showing_ = true;
    for (Ref<Plant>& r : plants)
        if (Plant* p = r.get()) {
            p->current_farm = this;
            p->SetActivePlant(stage);
        }
    showing_ = false;
    if (stage >= 0 && stage <= 4) gridShown_ = stage;
}

void Farm::ResetActivePlant() {
    SetActivePlant(nullptr, 0);
    for (int s = 0; s < 4; ++s)
        if (Transform* t = CropParent(s)) t->SetLocalPosition(Vector3::zero());
}

void Farm::ResetFarm() {
    SetStatus(0);
    resetProgressBar();
    resetOnce = true;
    chooseOnceSeedType = true;
    MarkerState(0);
    found_cut_plant = false;
}

void Farm::UnlockFarm() {
    SetStatus(0);
    Level::SetOwnedFarm(farm_id, 1);
    UnlockMarker();
    MarkerState(0);
}

void Farm::SavePlantsStatus() {
    if (gridSize_ == 0) return;
    for (int i = 0; i < gridSize_; ++i)
        for (int j = 0; j < gridSize_; ++j) {
            if (Plant* p = PlantAt(i, j)) Level::SetPlantStatus(farm_id, i, j, p->stage);
            // A cell of a new crop not made yet: no plant of it is cut (what
            // the previous crop left under its key goes). A ready field's
            // cells not made yet keep what they were restored from.
            else if (buildNext_ < buildEnd_ && !buildReady_) Level::SetPlantStatus(farm_id, i, j, Plant::kBare);
        }
}

int Farm::GetProgressBar() const {
    return static_cast<int>(std::int64_t(Level::GetFarmPaintedPixels(farm_id)) * 100 / kFullCount);
}

void Farm::resetProgressBar() {
    Level::SetProgressFarm(farm_id, 0);
    paintedPixels = 0;
    Level::SetFarmPaintedPixels(farm_id, 0);
}

void Farm::TestPlowAll() {
    paintedPixels = kFullCount;
    Level::SetFarmPaintedPixels(farm_id, paintedPixels);
}
void Farm::TestSeedAll() { TestPlowAll(); }
void Farm::TestSprayAll() { TestPlowAll(); }
void Farm::TestGrowAllPlants() { SetPlantsStage(2); }

void Farm::MarkerState(int s) {
    if (MinimapFarm* m = minimap_farm.get()) m->ChangeState(s);
}
void Farm::UnlockMarker() {
    if (MinimapFarm* m = minimap_farm.get()) m->Unlock();
}

} // namespace furrow
