#pragma once
// What the rest of the game asks of the gameplay controller, and nothing
// more: the driven vehicle and the read-only roster lists, the map, saving,
// the panels of the HUD and the tutorial, the minimap's destination and the
// main camera. MainGameplay implements it; the subsystems below gameplay
// hold a Ref<Session> (their configured "main" field) or ask Current(), and
// never include the controller's own header.
//
// What the controller and the HUD hear about without being asked (a crash,
// a point entered, a field offered for sale) travels as events instead
// (session/GameEvents.h).
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include <vector>

namespace furrow {

class BasicPainting;
class CameraController;
class Map;
class Trailer;
class Vehicle;
struct TutorialStep;

// The pop-up panels of the HUD that other subsystems open or look at.
enum class HudPanel {
    Animals,
    SeedType,
    WoodHays,
    JobDone,
    JobDone_WoodHays,
    UnlockCurrentFarm,
};

class Session : public Behaviour {
public:
    Session();
    ~Session() override;

    // The controller of the game being played: the one made last, while it
    // lives; null before the gameplay scene opens.
    static Session* Current();

    // Process-wide flags: the pause menu is open; the opening has finished.
    static inline bool paused = false;
    static inline bool global_go = false;

    // ---- The roster ----
    // The driven vehicle, or null.
    virtual Vehicle* CurrentVehicle() const = 0;
    // Drivable vehicles and implements, in creation order.
    virtual const std::vector<Ref<Vehicle>>& Vehicles() const = 0;
    virtual const std::vector<Ref<Trailer>>& Machineries() const = 0;
    // Creates a bought vehicle or implement at a free purchase spot (a
    // drivable one is driven from then on) and resumes the game; false when
    // nothing could be made (no such roster id or resource).
    virtual bool SpawnVehicle(int v_id) = 0;
    // Brings the driven vehicle (and the trailer it pulls) back to rescue
    // point 15, or the next free one when something else stands there.
    virtual void RescueDriven() = 0;
    // Every vehicle (unhitched) and every machine to its own rescue point,
    // never two on one place; the driven vehicle keeps its physics, the
    // others are held still.
    virtual void RescueAll() = 0;
    // Runs or stops the engine of the driven vehicle.
    virtual void StartStopEngine(bool start) = 0;
    // Writes the game into the persistent keys (nothing once saving has
    // stopped).
    virtual void SaveGame() = 0;
    // From now until the scene closes nothing is saved: no keys, no ground
    // files (the fields have just been reset and their files removed).
    virtual void StopSaving() = 0;
    virtual bool SavingStopped() const = 0;
    // Opens (true) or closes the pause menu.
    virtual void Pause(bool on) = 0;
    // Leaves the game for the main menu.
    virtual void MainMenu() = 0;

    // ---- The world ----
    virtual Map* CurrentMap() const = 0;
    virtual bool IsRaining() const = 0;
    // Night by the day-night cycle's hour (lights on).
    virtual bool IsNight() const = 0;
    // The painter of worked ground in the scene, or null.
    virtual BasicPainting* Painter() const = 0;

    // ---- The HUD ----
    // Shows a panel (animated); absent panels are skipped.
    virtual void ShowPanel(HudPanel panel) = 0;
    virtual bool IsPanelShown(HudPanel panel) const = 0;
    // Shows tutorial panel `index` (animated), when there is one.
    virtual void ShowTutorialPanel(int index) = 0;
    // What a tutorial step shows when it is made: its panel and where the
    // minimap points.
    virtual void ShowTutorialStep(const TutorialStep& step) = 0;
    // The driving HUD on (true) or off.
    virtual void HideMainPanels(bool on) = 0;

    // ---- The minimap ----
    virtual void NewDestination(const Vector3& p) = 0;
    // No destination: marker and route line off.
    virtual void DestroyLine() = 0;

    // ---- The camera ----
    virtual CameraController* MainCamera() const = 0;
    // The exterior orbit widens while a trailer is hitched.
    virtual void ZoomTrailer(bool zoomout) = 0;
};

} // namespace furrow
