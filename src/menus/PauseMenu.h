#pragma once
// The pause menu: main panel, vehicle shop, rescue, map and statistics,
// switched by the pause-menu buttons.
// Stub of the pause menu: panel switching, the shop cursor, prices and
// buying are here; pictures, statistics, rescue, upgrades and the field reset
// come with the pause-menu work.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace furrow {

class FlyPanel;
class Session;

class PauseMenu : public Behaviour {
public:
    Ref<Session> main;
    Ref<FlyPanel> panel_main, panel_vehicles, panel_rescue, panel_map, panel_stats;
    int currentPanel = 0, last_panel = 0;
    int total_vehicles = 29;
    int current_vehicle = 1;
    int current_price = 0;

    void SetPanel(int p);
    void Back();
    void CloseOthers(int p);
    void ChangeVehicle(bool next);
    void ChangeTexture();
    void UpdatePrice();
    int GetPricebyID(int id);
    // The shop price of a roster id; 0 for ids the shop does not sell.
    static int PriceOf(int id);
    void PurchaseVehicle();
    void RefreshStats();
    void UpgradeFarm();
    void RescueCurrentVeh();
    void RescueAllVeh();
    void ResetAllFields();

    void Configure(Config& cfg) override;

private:
    FlyPanel* PanelAt(int p) const;
};

} // namespace furrow
