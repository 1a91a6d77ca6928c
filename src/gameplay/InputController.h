#pragma once
// The handlers behind every on-screen button of the driving HUD and of the
// pause menu. Each takes whether the button went down (true) or up (false)
// and turns that into one call on the gameplay controller, the driven
// vehicle, its driver-input adapter, the camera switcher, the minimap, the
// pause menu, the cloud copy or the platform services. Most act on release;
// pedals, steering, horn and the camera-drag area act on both edges.
// Buttons reach the handlers through InputButton bindings, by handler name.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include <span>
#include <string_view>

namespace furrow {

class MainGameplay;
class PauseMenu;
class Vehicle;
class VehicleController;

class InputController : public Behaviour {
public:
    Ref<MainGameplay> main;
    Ref<PauseMenu> pause_menu;

    using Handler = void (InputController::*)(bool isDown);
    enum class Table { Driving, Pause };
    struct Entry {
        const char* name;
        Handler handler;
        Table table;
    };
    // Every handler by name, driving HUD first, then the pause menu.
    static std::span<const Entry> Handlers();
    static const Entry* FindHandler(std::string_view name);
    // The game is on its way to the main menu: the pause menu's buttons are off.
    bool Frozen() const;

    // ---- Driving HUD ----
    void PedalGasPress(bool isDown);
    void PedalBrakePress(bool isDown);
    void PedalClutchPress(bool isDown);
    void BtnSteerLeft(bool isDown);
    void BtnSteerRight(bool isDown);
    void BtnHorn(bool isDown);
    void BtnrRestrictPressedCamera(bool isDown);
    void BtnEngine(bool isDown);
    void BtnAutoGearSwitch(bool isDown);
    void BtnGearUp(bool isDown);
    void BtnGearDown(bool isDown);
    void BtnMirrors(bool isDown);
    void BtnMinimapZoom(bool isDown);
    void BtnDetachMachinery(bool isDown);
    void BtnClosePanels(bool isDown);
    void BtnSwitchVehicle(bool isDown);
    void BtnSeedTypeWheat(bool isDown);
    void BtnSeedTypeCorn(bool isDown);
    void BtnSeedTypeSunflower(bool isDown);
    void BtnSeedTypeOat(bool isDown);
    void BtnCamera(bool isDown);
    void BtnLightsSwitch(bool isDown);
    void BtnBlinkLeft(bool isDown);
    void BtnBlinkRight(bool isDown);
    void BtnHandbrake(bool isDown);
    void BtnDriverInOut(bool isDown);
    void BtnPause(bool isDown);
    void BtnAutoDrive(bool isDown);
    void BtnWork(bool isDown);
    void BtnRefill(bool isDown);
    void BtnCloseAnimalsPanel(bool isDown);
    void BtnCloseTutorials(bool isDown);
    void BtnUnlockCurrentFarm(bool isDown);
    void BtnDrivingMode0(bool isDown);
    void BtnDrivingMode1(bool isDown);
    void BtnDrivingMode2(bool isDown);
    void BtnDrivingMode3(bool isDown);

    // ---- Pause menu ----
    void PauseBtnResume(bool isDown);
    void PauseBtnMain(bool isDown);
    void PauseBtnVehicles(bool isDown);
    void PauseBtnRescue(bool isDown);
    void PauseBtnMap(bool isDown);
    void PauseBtnStats(bool isDown);
    void PauseBtnBack(bool isDown);
    void PauseBtnMainMenu(bool isDown);
    void PauseBtnRescueCurrVeh(bool isDown);
    void PauseBtnRescueAllVeh(bool isDown);
    void PauseBtnResetFields(bool isDown);
    void PauseBtnNextVeh(bool isDown);
    void PauseBtnPrevVeh(bool isDown);
    void PauseBtnPurchaseVeh(bool isDown);
    void PauseBtnUpgradeFarm(bool isDown);
    void PauseBtnLoginFB(bool isDown);
    void PauseBtnLoginRegister(bool isDown);
    void PauseBtnAchievements(bool isDown);
    void PauseBtnSubmitScores(bool isDown);
    void PauseBtnViewScores(bool isDown);
    void PauseBtnSaveCloud(bool isDown);
    void PauseBtnLoadCloud(bool isDown);

    void Configure(Config& cfg) override;

private:
    Vehicle* DrivenVehicle() const;
    VehicleController* DrivenAdapter() const;
    void SeedChosen(int seed_type);
    void DrivingMode(int mode);
    void ShowPausePanel(int panel);
};

} // namespace furrow
