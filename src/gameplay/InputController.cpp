/*
 * Maps handler names from scene files to methods that turn a button edge into a call on the game.
 * A binding finds its method with FindHandler and later calls it with true for down and false for
 * up. Driving handlers mostly go through the gameplay controller, asking it for the current
 * vehicle or adapter at the moment of the press; pause handlers go to the pause menu, the gameplay
 * controller or the services it holds. Apart from the references to those two objects this class
 * keeps no state of its own, so toggles read the current state from the object they act on.
 */
#include "gameplay/InputController.h"
#include "cameras/CameraController.h"
#include "cameras/Minimap.h"
#include "fieldwork/Farm.h"
#include "gameplay/MainGameplay.h"
#include "menus/PauseMenu.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Log.h"
#include "platform/vehiclephysics/Drivetrain.h"
#include "save/CloudSave.h"
#include "save/Level.h"
#include "services/AchievementsWrapper.h"
#include "services/PluginsWrapper.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleController.h"

namespace furrow {

FURROW_COMPONENT(InputController)

namespace {
// A method can be bound from a scene file only if it has a row here, and the name must match the
// scene file's text exactly. The last column matters at run time: InputButton drops calls to Pause
// rows while Frozen is true, but still delivers Driving rows.
const InputController::Entry kHandlers[] = {
    {"PedalGasPress", &InputController::PedalGasPress, InputController::Table::Driving},
    {"PedalBrakePress", &InputController::PedalBrakePress, InputController::Table::Driving},
    {"PedalClutchPress", &InputController::PedalClutchPress, InputController::Table::Driving},
    {"BtnSteerLeft", &InputController::BtnSteerLeft, InputController::Table::Driving},
    {"BtnSteerRight", &InputController::BtnSteerRight, InputController::Table::Driving},
    {"BtnHorn", &InputController::BtnHorn, InputController::Table::Driving},
    {"BtnrRestrictPressedCamera", &InputController::BtnrRestrictPressedCamera, InputController::Table::Driving},
    {"BtnEngine", &InputController::BtnEngine, InputController::Table::Driving},
    {"BtnAutoGearSwitch", &InputController::BtnAutoGearSwitch, InputController::Table::Driving},
    {"BtnGearUp", &InputController::BtnGearUp, InputController::Table::Driving},
    {"BtnGearDown", &InputController::BtnGearDown, InputController::Table::Driving},
    {"BtnMirrors", &InputController::BtnMirrors, InputController::Table::Driving},
    {"BtnMinimapZoom", &InputController::BtnMinimapZoom, InputController::Table::Driving},
    {"BtnDetachMachinery", &InputController::BtnDetachMachinery, InputController::Table::Driving},
    {"BtnClosePanels", &InputController::BtnClosePanels, InputController::Table::Driving},
    {"BtnSwitchVehicle", &InputController::BtnSwitchVehicle, InputController::Table::Driving},
    {"BtnSeedTypeWheat", &InputController::BtnSeedTypeWheat, InputController::Table::Driving},
    {"BtnSeedTypeCorn", &InputController::BtnSeedTypeCorn, InputController::Table::Driving},
    {"BtnSeedTypeSunflower", &InputController::BtnSeedTypeSunflower, InputController::Table::Driving},
    {"BtnSeedTypeOat", &InputController::BtnSeedTypeOat, InputController::Table::Driving},
    {"BtnCamera", &InputController::BtnCamera, InputController::Table::Driving},
    {"BtnLightsSwitch", &InputController::BtnLightsSwitch, InputController::Table::Driving},
    {"BtnBlinkLeft", &InputController::BtnBlinkLeft, InputController::Table::Driving},
    {"BtnBlinkRight", &InputController::BtnBlinkRight, InputController::Table::Driving},
    {"BtnHandbrake", &InputController::BtnHandbrake, InputController::Table::Driving},
    {"BtnDriverInOut", &InputController::BtnDriverInOut, InputController::Table::Driving},
    {"BtnPause", &InputController::BtnPause, InputController::Table::Driving},
    {"BtnAutoDrive", &InputController::BtnAutoDrive, InputController::Table::Driving},
    {"BtnWork", &InputController::BtnWork, InputController::Table::Driving},
    {"BtnRefill", &InputController::BtnRefill, InputController::Table::Driving},
    {"BtnCloseAnimalsPanel", &InputController::BtnCloseAnimalsPanel, InputController::Table::Driving},
    {"BtnCloseTutorials", &InputController::BtnCloseTutorials, InputController::Table::Driving},
    {"BtnUnlockCurrentFarm", &InputController::BtnUnlockCurrentFarm, InputController::Table::Driving},
    {"BtnDrivingMode0", &InputController::BtnDrivingMode0, InputController::Table::Driving},
    {"BtnDrivingMode1", &InputController::BtnDrivingMode1, InputController::Table::Driving},
    {"BtnDrivingMode2", &InputController::BtnDrivingMode2, InputController::Table::Driving},
    {"BtnDrivingMode3", &InputController::BtnDrivingMode3, InputController::Table::Driving},
    {"PauseBtnResume", &InputController::PauseBtnResume, InputController::Table::Pause},
    {"PauseBtnMain", &InputController::PauseBtnMain, InputController::Table::Pause},
    {"PauseBtnVehicles", &InputController::PauseBtnVehicles, InputController::Table::Pause},
    {"PauseBtnRescue", &InputController::PauseBtnRescue, InputController::Table::Pause},
    {"PauseBtnMap", &InputController::PauseBtnMap, InputController::Table::Pause},
    {"PauseBtnStats", &InputController::PauseBtnStats, InputController::Table::Pause},
    {"PauseBtnBack", &InputController::PauseBtnBack, InputController::Table::Pause},
    {"PauseBtnMainMenu", &InputController::PauseBtnMainMenu, InputController::Table::Pause},
    {"PauseBtnRescueCurrVeh", &InputController::PauseBtnRescueCurrVeh, InputController::Table::Pause},
    {"PauseBtnRescueAllVeh", &InputController::PauseBtnRescueAllVeh, InputController::Table::Pause},
    {"PauseBtnResetFields", &InputController::PauseBtnResetFields, InputController::Table::Pause},
    {"PauseBtnNextVeh", &InputController::PauseBtnNextVeh, InputController::Table::Pause},
    {"PauseBtnPrevVeh", &InputController::PauseBtnPrevVeh, InputController::Table::Pause},
    {"PauseBtnPurchaseVeh", &InputController::PauseBtnPurchaseVeh, InputController::Table::Pause},
    {"PauseBtnUpgradeFarm", &InputController::PauseBtnUpgradeFarm, InputController::Table::Pause},
    {"PauseBtnLoginFB", &InputController::PauseBtnLoginFB, InputController::Table::Pause},
    {"PauseBtnLoginRegister", &InputController::PauseBtnLoginRegister, InputController::Table::Pause},
    {"PauseBtnAchievements", &InputController::PauseBtnAchievements, InputController::Table::Pause},
    {"PauseBtnSubmitScores", &InputController::PauseBtnSubmitScores, InputController::Table::Pause},
    {"PauseBtnViewScores", &InputController::PauseBtnViewScores, InputController::Table::Pause},
    {"PauseBtnSaveCloud", &InputController::PauseBtnSaveCloud, InputController::Table::Pause},
    {"PauseBtnLoadCloud", &InputController::PauseBtnLoadCloud, InputController::Table::Pause},
};
} // namespace

// The span takes its length from the array, so a new row is included without a count to update.
std::span<const InputController::Entry> InputController::Handlers() { return kHandlers; }

// A linear, case-sensitive search: "BtnWork" is found, "btnWork" gives null, which InputButton
// reports as a configuration error. The result points into the static table, so callers may keep
// it and must not free it.
const InputController::Entry* InputController::FindHandler(std::string_view name) {
    for (const Entry& e : kHandlers)
        if (name == e.name) return &e;
    return nullptr;
}

// Without a gameplay controller this is false, so the pause handlers are still called and each
// does its own null checks.
bool InputController::Frozen() const {
    MainGameplay* m = main.get();
    return m && m->leavingForMenu();
}

// Either reference may end up empty; the handlers test for that and then skip the work that needs
// it.
void InputController::Configure(Config& cfg) {
    cfg.Read("main", main);
    cfg.Read("pause_menu", pause_menu);
}

// Asked again on each press instead of being stored, so after a vehicle switch the next edge goes
// to the new vehicle. Callers must handle null, which is also the answer when there is no gameplay
// controller.
Vehicle* InputController::DrivenVehicle() const {
    MainGameplay* m = main.get();
    return m ? m->CurrentVehicle() : nullptr;
}

// The adapter holds the pedal and steering values that the held controls write; as with
// DrivenVehicle, null means there is nothing to write to.
VehicleController* InputController::DrivenAdapter() const {
    MainGameplay* m = main.get();
    return m ? m->CurrentAdapter() : nullptr;
}

// ---- Driving HUD: held controls act on both edges ----

void InputController::PedalGasPress(bool isDown) {
    Vehicle* v = DrivenVehicle();
    VehicleController* a = DrivenAdapter();
    if (isDown) {
        // With the engine off, the press only starts it and leaves the gas value alone, so it
        // takes a second press to accelerate. main needs no test here, because a non-null v can
        // only have come through it.
        if (v && !v->engine_on) {
            main->StartStopEngine(true);
            return;
        }
        if (a) a->gas = 1;
    } else if (a) {
        // The release clears the gas whether or not the press set it, so a press that only started
        // the engine needs no special case.
        a->gas = 0;
    }
}

// The button has no travel, so the brake is either full (1) or off (0).
void InputController::PedalBrakePress(bool isDown) {
    if (VehicleController* a = DrivenAdapter()) a->brakeValue = isDown ? 1.0f : 0.0f;
}

void InputController::PedalClutchPress(bool isDown) {
    VehicleController* a = DrivenAdapter();
    if (a) a->clutch = isDown ? 1.0f : 0.0f;
    // Pressing the clutch also switches cruise control off; releasing it does not switch it back
    // on.
    if (isDown)
        if (Vehicle* v = DrivenVehicle()) v->CruiseControl(false);
}

void InputController::BtnSteerLeft(bool isDown) {
    // The press only raises a flag on the gameplay controller. The release lowers it and also sets
    // the adapter's steer to 0, so the last steering value is not left standing.
    if (MainGameplay* m = main.get()) m->steer_left = isDown;
    if (!isDown)
        if (VehicleController* a = DrivenAdapter()) a->steer = 0;
}

// Mirrors BtnSteerLeft with its own flag; the two flags are independent, so both can be up while
// both buttons are held.
void InputController::BtnSteerRight(bool isDown) {
    if (MainGameplay* m = main.get()) m->steer_right = isDown;
    if (!isDown)
        if (VehicleController* a = DrivenAdapter()) a->steer = 0;
}

void InputController::BtnHorn(bool isDown) {
    if (Vehicle* v = DrivenVehicle()) v->Horn(isDown);
}

void InputController::BtnrRestrictPressedCamera(bool isDown) {
    MainGameplay* m = main.get();
    // With no gameplay controller or no main camera, the edge is written straight to the static
    // flag, so it is recorded even when there is no camera object to tell.
    if (m && m->main_camera) m->main_camera->RestrictPressed(isDown);
    else CameraController::restrict_pressed = isDown;
}

// ---- Driving HUD: the rest act on release ----

void InputController::BtnEngine(bool isDown) {
    // One tap calls the handler twice, with true and then false. Leaving on the down edge makes
    // the tap toggle once; acting on both would start the engine and stop it again.
    if (isDown || !main) return;
    if (Vehicle* v = DrivenVehicle()) main->StartStopEngine(!v->engine_on);
}

void InputController::BtnAutoGearSwitch(bool isDown) {
    if (isDown || !main) return;
    VehicleController* a = DrivenAdapter();
    Drivetrain* dt = a ? a->drivetrain() : nullptr;
    // Gear 0 counts as reverse. In gear 0 the call passes 1, in any other gear -1; a missing
    // adapter or drivetrain counts as not in reverse and also gives -1.
    bool inReverse = dt && dt->gear() == 0;
    main->AutoGearSwitch(inReverse ? 1 : -1);
}

// The manual gearbox of the real steering mode.
void InputController::BtnGearUp(bool isDown) {
    if (!isDown && main) main->GearUp();
}

void InputController::BtnGearDown(bool isDown) {
    if (!isDown && main) main->GearDown();
}

// The false is a fixed argument, not the edge passed on; the same goes for the calls in
// BtnClosePanels and BtnCloseAnimalsPanel.
void InputController::BtnMirrors(bool isDown) {
    if (!isDown && main) main->SwitchUIMirrors(false);
}

// The minimap is tested separately from the gameplay controller, since either can be absent.
void InputController::BtnMinimapZoom(bool isDown) {
    if (!isDown && main && main->minimap) main->minimap->ChangeZoom();
}

void InputController::BtnDetachMachinery(bool isDown) {
    if (isDown) return;
    if (Vehicle* v = DrivenVehicle()) v->Detach();
}

void InputController::BtnClosePanels(bool isDown) {
    if (!isDown && main) main->HidePointsPanels(false);
}

void InputController::BtnSwitchVehicle(bool isDown) {
    if (!isDown && main) main->SwitchActiveVehicle();
}

// Shared by the four seed buttons. The type is set before the panel is hidden, and the current
// farm's chooseOnceSeedType is cleared last; with no current farm the first two steps still
// happen.
void InputController::SeedChosen(int seed_type) {
    if (!main) return;
    main->SetSeedType(seed_type);
    main->HideSeedTypePanel();
    if (Farm* f = main->CurrentFarm()) f->chooseOnceSeedType = false;
}

// The four buttons differ only in the number they hand to SetSeedType, 0 to 3, so these must agree
// with the numbering used there.
void InputController::BtnSeedTypeWheat(bool isDown) { if (!isDown) SeedChosen(0); }
void InputController::BtnSeedTypeCorn(bool isDown) { if (!isDown) SeedChosen(1); }
void InputController::BtnSeedTypeSunflower(bool isDown) { if (!isDown) SeedChosen(2); }
void InputController::BtnSeedTypeOat(bool isDown) { if (!isDown) SeedChosen(3); }

// Unlike BtnrRestrictPressedCamera there is no fallback: without a main camera the tap does
// nothing.
void InputController::BtnCamera(bool isDown) {
    if (!isDown && main && main->main_camera) main->main_camera->NextCamera();
}

void InputController::BtnLightsSwitch(bool isDown) {
    if (!isDown && main) main->HeadlightsPhase();
}

// The sign carries the side: -1 for left here, 1 for right in BtnBlinkRight.
void InputController::BtnBlinkLeft(bool isDown) {
    if (!isDown && main) main->TurnSignals(-1);
}

void InputController::BtnBlinkRight(bool isDown) {
    if (!isDown && main) main->TurnSignals(1);
}

void InputController::BtnHandbrake(bool isDown) {
    if (isDown) return;
    if (Vehicle* v = DrivenVehicle()) v->Handbrake();
}

void InputController::BtnDriverInOut(bool isDown) {
    MainGameplay* m = main.get();
    if (isDown || !m) return;
    // The flag decides the direction and is changed here, after the call, so PlayerGetIn still
    // sees true and PlayerGetOut still sees false. Starting from false, one tap calls PlayerGetOut
    // and leaves true; the next calls PlayerGetIn and leaves false.
    if (m->driver_is_out) {
        m->PlayerGetIn();
        m->driver_is_out = false;
    } else {
        m->PlayerGetOut();
        m->driver_is_out = true;
    }
}

// Pause takes the wanted state, not a toggle; PauseBtnResume is the counterpart that passes false.
void InputController::BtnPause(bool isDown) {
    if (!isDown && main) main->Pause(true);
}

void InputController::BtnAutoDrive(bool isDown) {
    if (isDown) return;
    if (Vehicle* v = DrivenVehicle()) v->AutoDrive();
}

void InputController::BtnWork(bool isDown) {
    if (isDown) return;
    // Asks for the opposite of the vehicle's own working flag, read at release, so the button
    // stays in step even if work was started or stopped elsewhere in between.
    if (Vehicle* v = DrivenVehicle()) v->Work(!v->working);
}

void InputController::BtnRefill(bool isDown) {
    if (!isDown && main) main->Refill();
}

void InputController::BtnCloseAnimalsPanel(bool isDown) {
    if (!isDown && main) main->ShowAnimalsPanel(false);
}

void InputController::BtnCloseTutorials(bool isDown) {
    if (!isDown && main) main->CloseTutorialPanels();
}

void InputController::BtnUnlockCurrentFarm(bool isDown) {
    if (!isDown && main) main->UnlockCurrentFarm();
}

// The mode is stored in Level first, so it is already in place when DrivingModeSet runs. It is
// stored even when there is no gameplay controller to notify.
void InputController::DrivingMode(int mode) {
    Level::SetDrivingMode(mode);
    if (main) main->DrivingModeSet();
}

// The digit in each name is the mode passed on, so BtnDrivingMode2 stores mode 2.
void InputController::BtnDrivingMode0(bool isDown) { if (!isDown) DrivingMode(0); }
void InputController::BtnDrivingMode1(bool isDown) { if (!isDown) DrivingMode(1); }
void InputController::BtnDrivingMode2(bool isDown) { if (!isDown) DrivingMode(2); }
void InputController::BtnDrivingMode3(bool isDown) { if (!isDown) DrivingMode(3); }

// ---- Pause menu, all on release ----

void InputController::ShowPausePanel(int panel) {
    if (PauseMenu* pm = pause_menu.get()) pm->SetPanel(panel);
}

void InputController::PauseBtnResume(bool isDown) {
    if (!isDown && main) main->Pause(false);
}
// The panel numbers are PauseMenu's and are not consecutive here: 0, 1, 3, 4 and 5 are used, and
// none of these buttons opens 2.
void InputController::PauseBtnMain(bool isDown) { if (!isDown) ShowPausePanel(0); }
void InputController::PauseBtnVehicles(bool isDown) { if (!isDown) ShowPausePanel(1); }
void InputController::PauseBtnRescue(bool isDown) { if (!isDown) ShowPausePanel(3); }
void InputController::PauseBtnMap(bool isDown) { if (!isDown) ShowPausePanel(4); }
void InputController::PauseBtnStats(bool isDown) { if (!isDown) ShowPausePanel(5); }

void InputController::PauseBtnBack(bool isDown) {
    if (!isDown && pause_menu) pause_menu->Back();
}

// Once the gameplay controller reports that it is leaving, Frozen turns true and InputButton
// delivers no more pause handlers, so further taps on the button do not get here. A direct call to
// this method is not held back by that check.
void InputController::PauseBtnMainMenu(bool isDown) {
    if (!isDown && main) main->MainMenu();
}

void InputController::PauseBtnRescueCurrVeh(bool isDown) {
    if (!isDown && pause_menu) pause_menu->RescueCurrentVeh();
}

void InputController::PauseBtnRescueAllVeh(bool isDown) {
    if (!isDown && pause_menu) pause_menu->RescueAllVeh();
}

// The reset asks first; its confirmation's button calls the reset.
void InputController::PauseBtnResetFields(bool isDown) {
    if (!isDown && pause_menu) pause_menu->AskResetAllFields();
}

// The argument gives the direction: true steps forward, false in PauseBtnPrevVeh steps back.
void InputController::PauseBtnNextVeh(bool isDown) {
    if (!isDown && pause_menu) pause_menu->ChangeVehicle(true);
}

void InputController::PauseBtnPrevVeh(bool isDown) {
    if (!isDown && pause_menu) pause_menu->ChangeVehicle(false);
}

void InputController::PauseBtnPurchaseVeh(bool isDown) {
    if (!isDown && pause_menu) pause_menu->PurchaseVehicle();
}

void InputController::PauseBtnUpgradeFarm(bool isDown) {
    if (!isDown && pause_menu) pause_menu->UpgradeFarm();
}

// The platform services and the cloud copy. "Register" is the games
// service's sign-in.
void InputController::PauseBtnLoginFB(bool isDown) {
    // The wrapper is fetched through main only when main is set, otherwise p is null. The fetch
    // happens on both edges, but the condition lets only the release make the call; the handlers
    // below follow the same pattern.
    if (PluginsWrapper* p = main ? main->pluginsWrapper.get() : nullptr; !isDown && p) p->LoginFB();
}
void InputController::PauseBtnLoginRegister(bool isDown) {
    if (PluginsWrapper* p = main ? main->pluginsWrapper.get() : nullptr; !isDown && p) p->LoginGPGS();
}
void InputController::PauseBtnAchievements(bool isDown) {
    // The achievements and both score buttons share this one wrapper, so without it all three do
    // nothing.
    if (AchievementsWrapper* a = main ? main->ach_wrapper.get() : nullptr; !isDown && a) a->ShowAchievements();
}
void InputController::PauseBtnSubmitScores(bool isDown) {
    if (AchievementsWrapper* a = main ? main->ach_wrapper.get() : nullptr; !isDown && a) a->SubmitScores();
}
void InputController::PauseBtnViewScores(bool isDown) {
    if (AchievementsWrapper* a = main ? main->ach_wrapper.get() : nullptr; !isDown && a) a->ShowScores();
}
// The call goes out at once with no question asked here, unlike PauseBtnResetFields; the same
// holds for PauseBtnLoadCloud.
void InputController::PauseBtnSaveCloud(bool isDown) {
    if (CloudSave* c = main ? main->cloud_save.get() : nullptr; !isDown && c) c->SaveToCloud();
}
void InputController::PauseBtnLoadCloud(bool isDown) {
    if (CloudSave* c = main ? main->cloud_save.get() : nullptr; !isDown && c) c->LoadFromCloud();
}

} // namespace furrow
