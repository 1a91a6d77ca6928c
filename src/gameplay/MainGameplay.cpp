#include "gameplay/MainGameplay.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Engine.h"

namespace furrow {

FURROW_COMPONENT(MainGameplay)
FURROW_STATIC_RESET([] {
    MainGameplay::paused = false;
    MainGameplay::global_go = false;
})

MainGameplay::MainGameplay() = default;
MainGameplay::~MainGameplay() = default;
void MainGameplay::Configure(Config&) {}
void MainGameplay::Awake() {}
void MainGameplay::Update() {}
void MainGameplay::LateUpdate() {}
void MainGameplay::OnDestroy() {}
Routine MainGameplay::Init() { co_return; }
void MainGameplay::Init2() {}
void MainGameplay::DeviceRange() {}
void MainGameplay::CameraCullDistances(float, float, float, float, float, float) {}
void MainGameplay::WeatherTime() {}
std::string MainGameplay::Clock24() const { return {}; }
bool MainGameplay::IsNight() const { return false; }
bool MainGameplay::IsRaining() const { return false; }
void MainGameplay::HideMainPanels(bool) {}
void MainGameplay::SetGUISteering() {}
void MainGameplay::HidePointsPanels(bool) {}
void MainGameplay::showWorkButton(bool) {}
void MainGameplay::showDetachButton(bool) {}
void MainGameplay::ShowSeedTypePanel() {}
void MainGameplay::HideSeedTypePanel() {}
Routine MainGameplay::FadeOuter(UIRect*, float) { co_return; }
Routine MainGameplay::FadeOuter2(UIRect*, float) { co_return; }
Routine MainGameplay::FadeIn(UIRect*, float) { co_return; }
std::string MainGameplay::GetVehicleByID(int) { return {}; }
void MainGameplay::SpawnStartingVehicles() {}
void MainGameplay::SpawnSavedItems() {}
void MainGameplay::SpawnVehicle(int) {}
Transform* MainGameplay::SearchFreeSpawnPoint() { return nullptr; }
void MainGameplay::enableDisableWheels(int) {}
void MainGameplay::SwitchActiveVehicle() {}
void MainGameplay::SaveGame() {}
void MainGameplay::Pause(bool) {}
void MainGameplay::StartStopEngine(bool) {}
void MainGameplay::AutoGearSwitch(int) {}
void MainGameplay::HeadlightsPhase() {}
void MainGameplay::TurnSignals(int) {}
void MainGameplay::PointFuel() {}
void MainGameplay::Refill() {}
void MainGameplay::UnlockCurrentFarm() {}
void MainGameplay::SetSeedType(int) {}
void MainGameplay::DrivingModeSet() {}
void MainGameplay::SwitchUIMirrors(bool) {}
void MainGameplay::ShowAnimalsPanel(bool) {}
void MainGameplay::CloseTutorialPanels() {}
void MainGameplay::PlayerGetOut() {}
void MainGameplay::PlayerGetIn() {}
void MainGameplay::SliderGas() {}
void MainGameplay::SliderBrake() {}
void MainGameplay::Joystick_Driver(const Vector2&) {}
void MainGameplay::Joystick_Camera(const Vector2&) {}
void MainGameplay::MainMenu() {}
Routine MainGameplay::LoadMainMenu(UIRect*, float) { co_return; }
Vehicle* MainGameplay::CurrentVehicle() const { return nullptr; }
Farm* MainGameplay::CurrentFarm() const { return nullptr; }
void MainGameplay::WriteFirstRunDefaults() {}
void MainGameplay::RefreshHud() {}
void MainGameplay::RefreshWheelTimer() {}
void MainGameplay::SetupSpawnedVehicle(Vehicle&) {}
void MainGameplay::SetLabel(UILabel*, const std::string&) {}

} // namespace furrow
