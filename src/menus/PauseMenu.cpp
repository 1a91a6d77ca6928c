#include "menus/PauseMenu.h"
#include "menus/FlyPanel.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Log.h"
#include "save/Level.h"
#include "session/RosterTable.h"
#include "session/Session.h"

namespace furrow {

FURROW_COMPONENT(PauseMenu)

void PauseMenu::Configure(Config& cfg) {
    cfg.Read("main", main);
    cfg.Read("panel_main", panel_main);
    cfg.Read("panel_vehicles", panel_vehicles);
    cfg.Read("panel_rescue", panel_rescue);
    cfg.Read("panel_map", panel_map);
    cfg.Read("panel_stats", panel_stats);
    cfg.Read("total_vehicles", total_vehicles);
}

int PauseMenu::PriceOf(int id) { return RosterTable::Price(id); }

int PauseMenu::GetPricebyID(int) {
    current_price = PriceOf(current_vehicle);
    return current_price;
}

FlyPanel* PauseMenu::PanelAt(int p) const {
    switch (p) {
    case 0: return panel_main.get();
    case 1: return panel_vehicles.get();
    case 3: return panel_rescue.get();
    case 4: return panel_map.get();
    case 5: return panel_stats.get();
    default: return nullptr;
    }
}

void PauseMenu::SetPanel(int p) {
    last_panel = currentPanel;
    currentPanel = p;
    if (FlyPanel* f = PanelAt(p)) f->Show(false);
    CloseOthers(p);
}

void PauseMenu::Back() { SetPanel(0); }

void PauseMenu::CloseOthers(int p) {
    for (int i : {0, 1, 3, 4, 5})
        if (i != p)
            if (FlyPanel* f = PanelAt(i); f && f->active) f->Hide(false);
}

void PauseMenu::ChangeVehicle(bool next) {
    int n = total_vehicles > 0 ? total_vehicles : 1;
    // Some id always has a price, so the walk ends within one lap.
    for (int step = 0; step < n; ++step) {
        current_vehicle = next ? (current_vehicle + 1) % n : (current_vehicle - 1 + n) % n;
        if (PriceOf(current_vehicle) != 0) break;
    }
    ChangeTexture();
    UpdatePrice();
}

void PauseMenu::ChangeTexture() {}

void PauseMenu::UpdatePrice() { GetPricebyID(current_vehicle); }

void PauseMenu::PurchaseVehicle() {
    int price = GetPricebyID(current_vehicle);
    if (!Level::SpendMoney(price)) return;
    if (Session* m = main.get()) m->SpawnVehicle(current_vehicle);
    Level::SetOwnedVehicle(current_vehicle, 1);
    if (Session* m = main.get()) m->SaveGame();
    RefreshStats();
    UpdatePrice();
}

void PauseMenu::RefreshStats() {}
void PauseMenu::UpgradeFarm() { Log::Info("pause menu: farm upgrades come later"); }
void PauseMenu::RescueCurrentVeh() { Log::Info("pause menu: rescue comes later"); }
void PauseMenu::RescueAllVeh() { Log::Info("pause menu: rescue comes later"); }
void PauseMenu::ResetAllFields() { Log::Info("pause menu: the field reset comes later"); }

} // namespace furrow
