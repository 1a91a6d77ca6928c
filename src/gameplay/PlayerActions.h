#pragma once
// The player's actions on the driven vehicle, as the HUD buttons, the
// pedal sliders and the walking sticks call them through the gameplay
// controller: engine, gears, headlights, turn signals, the fuel point and
// refuelling, buying the field, the seed, the steering mode, getting out and
// walking. With them go the controller's frame steps that finish what an
// action began (forward gear once the steering mode is chosen, the engine
// sound after the ignition, the gearbox mode, a held reverse gear, the
// refuel offer once the engine stops, the end of refuelling with a save).
// The state they keep is the controller's (`headlights_phase`,
// `gear_reverse`, `refilling`, `driver_exist`, ...).
#include "platform/math/Vector2.h"

namespace furrow {

class MainGameplay;

class PlayerActions {
public:
    explicit PlayerActions(MainGameplay& g) : g_(g) {}

    static constexpr int kRefillPrice = 1000;  // a refill needs more than this

    void StartStopEngine(bool start);
    void AutoGearSwitch(int g);
    void HeadlightsPhase();
    void TurnSignals(int dir);
    void PointFuel();
    void Refill();
    void UnlockCurrentFarm();
    void SetSeedType(int seed_type);
    void DrivingModeSet();
    void PlayerGetOut();
    void PlayerGetIn();
    void SliderGas();
    void SliderBrake();
    void Joystick_Driver(const Vector2& delta);
    void Joystick_Camera(const Vector2& delta);
    // The manual gearbox: a gear up or down, and the keys and the pad's
    // buttons for them and for the clutch (E up, Q down, C the clutch; the
    // pad's shoulders and left stick).
    void GearUp();
    void GearDown();
    void GearsAndClutchKeys();

    // ---- Frame steps ----
    void ShiftToForwardOnceModeChosen();
    void EngineSoundFollowsIgnition();
    void ApplyGearboxMode();
    void HoldReverseGear();
    void OfferFuelOnceEngineStops();
    void FinishRefuellingAndSave();

private:
    MainGameplay& g_;
};

} // namespace furrow
