#include "gameplay/InputController.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "gameplay/MainGameplay.h"

namespace furrow {

FURROW_COMPONENT(InputController)

namespace {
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

std::span<const InputController::Entry> InputController::Handlers() { return kHandlers; }

const InputController::Entry* InputController::FindHandler(std::string_view name) {
    for (const Entry& e : kHandlers)
        if (name == e.name) return &e;
    return nullptr;
}

void InputController::Configure(Config& cfg) {
    cfg.Read("main", main);
}

void InputController::PedalGasPress(bool) {}
void InputController::PedalBrakePress(bool) {}
void InputController::PedalClutchPress(bool) {}
void InputController::BtnSteerLeft(bool) {}
void InputController::BtnSteerRight(bool) {}
void InputController::BtnHorn(bool) {}
void InputController::BtnrRestrictPressedCamera(bool) {}
void InputController::BtnEngine(bool) {}
void InputController::BtnAutoGearSwitch(bool) {}
void InputController::BtnMirrors(bool) {}
void InputController::BtnMinimapZoom(bool) {}
void InputController::BtnDetachMachinery(bool) {}
void InputController::BtnClosePanels(bool) {}
void InputController::BtnSwitchVehicle(bool) {}
void InputController::BtnSeedTypeWheat(bool) {}
void InputController::BtnSeedTypeCorn(bool) {}
void InputController::BtnSeedTypeSunflower(bool) {}
void InputController::BtnSeedTypeOat(bool) {}
void InputController::BtnCamera(bool) {}
void InputController::BtnLightsSwitch(bool) {}
void InputController::BtnBlinkLeft(bool) {}
void InputController::BtnBlinkRight(bool) {}
void InputController::BtnHandbrake(bool) {}
void InputController::BtnDriverInOut(bool) {}
void InputController::BtnPause(bool) {}
void InputController::BtnAutoDrive(bool) {}
void InputController::BtnWork(bool) {}
void InputController::BtnRefill(bool) {}
void InputController::BtnCloseAnimalsPanel(bool) {}
void InputController::BtnCloseTutorials(bool) {}
void InputController::BtnUnlockCurrentFarm(bool) {}
void InputController::BtnDrivingMode0(bool) {}
void InputController::BtnDrivingMode1(bool) {}
void InputController::BtnDrivingMode2(bool) {}
void InputController::BtnDrivingMode3(bool) {}
void InputController::PauseBtnResume(bool) {}
void InputController::PauseBtnMain(bool) {}
void InputController::PauseBtnVehicles(bool) {}
void InputController::PauseBtnRescue(bool) {}
void InputController::PauseBtnMap(bool) {}
void InputController::PauseBtnStats(bool) {}
void InputController::PauseBtnBack(bool) {}
void InputController::PauseBtnMainMenu(bool) {}
void InputController::PauseBtnRescueCurrVeh(bool) {}
void InputController::PauseBtnRescueAllVeh(bool) {}
void InputController::PauseBtnResetFields(bool) {}
void InputController::PauseBtnNextVeh(bool) {}
void InputController::PauseBtnPrevVeh(bool) {}
void InputController::PauseBtnPurchaseVeh(bool) {}
void InputController::PauseBtnUpgradeFarm(bool) {}
void InputController::PauseBtnLoginFB(bool) {}
void InputController::PauseBtnLoginRegister(bool) {}
void InputController::PauseBtnAchievements(bool) {}
void InputController::PauseBtnSubmitScores(bool) {}
void InputController::PauseBtnViewScores(bool) {}
void InputController::PauseBtnSaveCloud(bool) {}
void InputController::PauseBtnLoadCloud(bool) {}

} // namespace furrow
