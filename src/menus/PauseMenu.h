#pragma once
// The pause menu: main panel, vehicle shop, rescue, map and statistics,
// switched by the pause-menu buttons, and the confirmation asked before the
// fields are reset.
//
// The shop steps through the roster ids the shop sells (a price of 0 is not
// sold), shows each one's picture ("VehiclesPictures/" + roster name) and
// price, or "OWNED" without a buy button, and buys the one shown. The
// statistics count owned vehicles (ids 0 to 19) and fields, show the money
// and the farm-yard level and sell the next yard upgrade; the map's
// farm-level objects show the level reached. The rescue panel brings the
// driven vehicle back to a rescue point for 500, or every machine for free.
//
// Panel indices: 0 main, 1 shop, 2 the field reset's confirmation, 3 rescue,
// 4 map, 5 statistics.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include <memory>

namespace furrow {

class FlyPanel;
class Session;
class Texture;
class UILabel;
class UITexture;

class PauseMenu : public Behaviour {
public:
    static constexpr int kPanelMain = 0, kPanelShop = 1, kPanelResetConfirm = 2, kPanelRescue = 3, kPanelMap = 4,
                         kPanelStats = 5;
    static constexpr int kRescuePrice = 500;
    static constexpr int kUpgradePrice1 = 250000, kUpgradePrice2 = 500000;

    Ref<Session> main;
    Ref<FlyPanel> panel_main, panel_vehicles, panel_reset, panel_rescue, panel_map, panel_stats;
    int currentPanel = 0, last_panel = 0;
    Ref<UILabel> val_money, val_price;
    Ref<UILabel> stats_vehicles, stats_farms, stats_money, val_farmlevel, val_upgradefarmlevel_price;
    Ref<GameObject> btn_upgradefarmvelel, btn_purchaseveh;
    int total_vehicles = 29;
    Ref<UITexture> vehicle_texture;
    std::shared_ptr<Texture> texture_loaded;
    int current_vehicle = 1;
    int current_price = 0;
    // The social log-in button's group (the games services hide it once
    // logged in).
    Ref<GameObject> container_login_fb;

    void SetPanel(int p);
    void Back();
    void CloseOthers(int p);
    void ChangeVehicle(bool next);
    void ChangeTexture();
    void UpdatePrice();
    int GetPricebyID(int id);
    // The shop price of a roster id; 0 for ids the shop does not sell.
    static int PriceOf(int id);
    // Buys the vehicle shown: never one already owned or one the shop does
    // not sell, whatever the buy button shows.
    void PurchaseVehicle();
    void RefreshStats();
    void UpgradeFarm();
    void RescueCurrentVeh();
    void RescueAllVeh();
    // The reset button: asks first (the confirmation panel).
    void AskResetAllFields();
    // The confirmation's "reset" button: every field back to unworked
    // ground, the ground files gone, back to the main menu; nothing is
    // saved from then on. Only from the confirmation panel.
    void ResetAllFields();
    // Shows exactly the map's farm-level object of the saved level.
    void ShowFarmLevel();

    void Configure(Config& cfg) override;
    void Start() override;

private:
    FlyPanel* PanelAt(int p) const;
    Session* Main() const;
};

} // namespace furrow
