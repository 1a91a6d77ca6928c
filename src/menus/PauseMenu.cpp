/*
 * Runs the pause menu: it switches panels and carries out what their buttons ask for, from buying
 * a vehicle to resetting the fields. Money, ownership and field states are read from and written
 * to Level, while prices and names come from RosterTable. The menu itself keeps little more than
 * the panel index and the vehicle on show, and leaves spawning, rescuing and saving to the
 * session. Labels do not follow the values by themselves, so code that changes money or ownership
 * has to call RefreshStats or UpdatePrice. The field reset works only after SetPanel has opened
 * the confirmation panel.
 */
#include "menus/PauseMenu.h"
#include "fieldwork/Farm.h"
#include "fieldwork/Map.h"
#include "menus/FlyPanel.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/scene/Texture.h"
#include "platform/store/DataDir.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITexture.h"
#include "save/Level.h"
#include "session/Achievements.h"
#include "session/Events.h"
#include "session/GameEvents.h"
#include "session/MoneyText.h"
#include "session/RosterTable.h"
#include "session/Session.h"
#include "vehicles/Vehicle.h"
#include <algorithm>
#include <string>

namespace furrow {

FURROW_COMPONENT(PauseMenu)
// The confirmation panel's reset button calls the reset directly.
FURROW_UI_METHOD(PauseMenu, ResetAllFields)

namespace {

// The statistics count vehicles over ids 0 to 19 only.
constexpr int kCountedIds = 20;
// Compared with a strict greater-than, so 5,000,000 is the first balance that earns the
// achievement.
constexpr int kMillionaireAbove = 4999999;
constexpr int kManyFields = 10;

// A reference that resolves to nothing is skipped, so a menu laid out without some of these labels
// still runs.
void SetText(const Ref<UILabel>& l, const std::string& text) {
    if (UILabel* label = l.get()) label->SetText(text);
}
void SetShown(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get()) g->SetActive(on);
}

} // namespace

void PauseMenu::Configure(Config& cfg) {
    cfg.Read("main", main);
    cfg.Read("panel_main", panel_main);
    cfg.Read("panel_vehicles", panel_vehicles);
    cfg.Read("panel_reset", panel_reset);
    cfg.Read("panel_rescue", panel_rescue);
    cfg.Read("panel_map", panel_map);
    cfg.Read("panel_stats", panel_stats);
    cfg.Read("val_money", val_money);
    cfg.Read("val_price", val_price);
    cfg.Read("stats_vehicles", stats_vehicles);
    cfg.Read("stats_farms", stats_farms);
    cfg.Read("stats_money", stats_money);
    cfg.Read("val_farmlevel", val_farmlevel);
    cfg.Read("val_upgradefarmlevel_price", val_upgradefarmlevel_price);
    cfg.Read("btn_upgradefarmvelel", btn_upgradefarmvelel);
    cfg.Read("btn_purchaseveh", btn_purchaseveh);
    cfg.Read("vehicle_texture", vehicle_texture);
    cfg.Read("container_login_fb", container_login_fb);
    cfg.Read("total_vehicles", total_vehicles);
    // A count outside the roster is reported and then replaced by the full size, which keeps the
    // ids ChangeVehicle steps through inside the table.
    if (total_vehicles < 1 || total_vehicles > RosterTable::kCount) {
        cfg.Error("total_vehicles: expected 1 to " + std::to_string(RosterTable::kCount));
        total_vehicles = RosterTable::kCount;
    }
}

// Prefers the session set in the content and falls back to the current one. The result can still
// be null, so callers test it before use.
Session* PauseMenu::Main() const {
    if (Session* m = main.get()) return m;
    return Session::Current();
}

void PauseMenu::Start() {
    UpdatePrice();
    ChangeTexture();
    RefreshStats();
    ShowFarmLevel();
}

int PauseMenu::PriceOf(int id) { return RosterTable::Price(id); }

// The price is that of current_vehicle, whatever id is passed, and it is kept in current_price
// too. The callers here pass current_vehicle.
int PauseMenu::GetPricebyID(int) {
    current_price = PriceOf(current_vehicle);
    return current_price;
}

// ---------------------------------------------------------------- panels

FlyPanel* PauseMenu::PanelAt(int p) const {
    switch (p) {
    case kPanelMain: return panel_main.get();
    case kPanelShop: return panel_vehicles.get();
    case kPanelResetConfirm: return panel_reset.get();
    case kPanelRescue: return panel_rescue.get();
    case kPanelMap: return panel_map.get();
    case kPanelStats: return panel_stats.get();
    default: return nullptr;
    }
}

// The old index has to be saved in last_panel before it is overwritten. Money labels are refreshed
// before the panel shows, so it does not open on an old balance. An index outside 0 to 5 shows
// nothing and closes every open panel.
void PauseMenu::SetPanel(int p) {
    last_panel = currentPanel;
    currentPanel = p;
    if (p == kPanelShop) SetText(val_money, MoneyText::Format(Level::GetMoney()));
    if (p == kPanelStats) {
        SetText(stats_money, MoneyText::Format(Level::GetMoney()));
        RefreshStats();
    }
    if (FlyPanel* f = PanelAt(p)) f->Show(false);
    CloseOthers(p);
}

void PauseMenu::Back() { SetPanel(kPanelMain); }

void PauseMenu::CloseOthers(int p) {
    // Panels that are already inactive are left alone, so Hide is not run on them again.
    for (int i = kPanelMain; i <= kPanelStats; ++i)
        if (i != p)
            if (FlyPanel* f = PanelAt(i); f && f->active) f->Hide(false);
}

// ---------------------------------------------------------------- shop

void PauseMenu::ChangeVehicle(bool next) {
    const int n = total_vehicles;
    // Some id always has a price, so the walk ends within one lap.
    for (int step = 0; step < n; ++step) {
        // Adding n before the modulo keeps a step back from 0 from going negative: with n = 29, (0
        // - 1 + 29) % 29 gives 28. Ids priced 0 are passed over.
        current_vehicle = next ? (current_vehicle + 1) % n : (current_vehicle - 1 + n) % n;
        if (PriceOf(current_vehicle) != 0) break;
    }
    ChangeTexture();
    UpdatePrice();
}

void PauseMenu::ChangeTexture() {
    std::string name(RosterTable::Name(current_vehicle));
    // A roster id without a name clears the picture, so the previous vehicle's picture does not
    // stay beside the new price.
    texture_loaded = name.empty() ? nullptr : Texture::Load("VehiclesPictures/" + name);
    if (UITexture* w = vehicle_texture.get()) w->SetTexture(texture_loaded);
}

void PauseMenu::UpdatePrice() {
    // Fetched for owned vehicles too, because the call also brings current_price up to date.
    const int price = GetPricebyID(current_vehicle);
    const bool owned = Level::GetOwnedVehicle(current_vehicle) == 1;
    if (UILabel* l = val_price.get()) {
        if (owned) l->SetKey("OWNED");
        else l->SetText(MoneyText::Price(price));
    }
    SetShown(btn_purchaseveh, !owned);
}

// The tests run from "not for sale" through "owned" to "too little money", so MoneyShort is raised
// just for a vehicle that could otherwise be bought. A balance equal to the price is enough.
void PauseMenu::PurchaseVehicle() {
    const int id = current_vehicle;
    const int price = GetPricebyID(id);
    if (price <= 0) {
        Log::Info("shop: roster id {} is not for sale", id);
        return;
    }
    if (Level::GetOwnedVehicle(id) == 1) {
        Log::Info("shop: roster id {} is owned already", id);
        return;
    }
    Session* m = Main();
    if (!m) return;
    if (Level::GetMoney() < price) {
        Events<MoneyShort>::Raise({Purchase::Vehicle, price});
        return;
    }
    // Paid for only once it stands in the yard.
    if (!m->SpawnVehicle(id)) {
        Log::Warn("shop: roster id {} could not be made; nothing paid", id);
        return;
    }
    // Money and ownership are both changed before SaveGame, so the save does not catch one without
    // the other. The label updates come last because they read the new values back from Level.
    Level::SpendMoney(price);
    Level::SetOwnedVehicle(id, 1);
    m->SaveGame();
    Events<VehiclePurchased>::Raise({id});
    RefreshStats();
    UpdatePrice();
}

// ---------------------------------------------------------------- statistics

void PauseMenu::RefreshStats() {
    // An owned id that CanBeOwned rejects still adds to the number shown, but does not count
    // towards the fleet achievement.
    int vehicles = 0, ownable = 0, ownableOwned = 0;
    for (int id = 0; id < kCountedIds; ++id) {
        const bool owned = Level::GetOwnedVehicle(id) == 1;
        if (owned) ++vehicles;
        if (RosterTable::CanBeOwned(id)) {
            ++ownable;
            if (owned) ++ownableOwned;
        }
    }
    int fields = 0, mapFields = 0;
    Session* m = Main();
    // Without a session or a map both field counts stay 0: the label reads 0 and the field
    // achievement is not tested.
    if (Map* map = m ? m->CurrentMap() : nullptr) {
        mapFields = static_cast<int>(map->farms.size());
        for (int i = 0; i < mapFields; ++i)
            if (Level::GetOwnedFarm(i) == 1) ++fields;
    }
    const int money = Level::GetMoney();
    SetText(val_money, MoneyText::Format(money));
    SetText(stats_money, MoneyText::Format(money));
    SetText(stats_farms, std::to_string(fields));
    SetText(stats_vehicles, std::to_string(vehicles));
    const int level = Level::GetFarmLevel();
    // Levels are saved from 0 and shown from 1, so a saved 0 reads "1". Widening first keeps the
    // addition from overflowing at the largest int.
    SetText(val_farmlevel, std::to_string(static_cast<long long>(level) + 1));
    // Levels 0 and 1 can be upgraded; 2 is the last (and any other saved
    // level has nothing to sell).
    SetShown(btn_upgradefarmvelel, level == 0 || level == 1);
    // These texts repeat kUpgradePrice1 and kUpgradePrice2 by hand, so a change of price must be
    // made in both places.
    if (level == 0) SetText(val_upgradefarmlevel_price, "250,000 §");
    else if (level == 1) SetText(val_upgradefarmlevel_price, "500,000 §");
    else SetText(val_upgradefarmlevel_price, "");

    // Every field of a map with fewer than ten, and ten of a larger one; every
    // id of 0 to 19 that can be owned (sprayer0 is never sold).
    if (mapFields > 0 && fields >= std::min(kManyFields, mapFields)) Achievements::Earn(Achievement::ManyFields);
    if (ownableOwned == ownable) Achievements::Earn(Achievement::BigFleet);
    if (money > kMillionaireAbove) Achievements::Earn(Achievement::Millionaire);
}

void PauseMenu::ShowFarmLevel() {
    Session* m = Main();
    Map* map = m ? m->CurrentMap() : nullptr;
    // An empty list must leave here, since std::clamp needs an upper bound no lower than 0.
    if (!map || map->farm_levels.empty()) return;
    const int n = static_cast<int>(map->farm_levels.size());
    // With three objects, a saved level of 5 shows the last one (index 2) and -1 shows the first.
    const int shown = std::clamp(Level::GetFarmLevel(), 0, n - 1);
    for (int i = 0; i < n; ++i) SetShown(map->farm_levels[static_cast<size_t>(i)], i == shown);
}

void PauseMenu::UpgradeFarm() {
    const int level = Level::GetFarmLevel();
    if (level == 0 || level == 1) {
        const int price = level == 0 ? kUpgradePrice1 : kUpgradePrice2;
        // The level rises only when SpendMoney reports success; otherwise it stays and MoneyShort
        // carries the price asked.
        if (Level::SpendMoney(price)) {
            Level::SetFarmLevel(level + 1);
            ShowFarmLevel();
        } else {
            Events<MoneyShort>::Raise({Purchase::Upgrade, price});
        }
    }
    RefreshStats();
}

// ---------------------------------------------------------------- rescue

void PauseMenu::RescueCurrentVeh() {
    Session* m = Main();
    Vehicle* v = m ? m->CurrentVehicle() : nullptr;
    if (!v) return;
    if (Level::GetMoney() <= kRescuePrice) {
        Events<MoneyShort>::Raise({Purchase::Rescue, kRescuePrice});
        return;
    }
    m->RescueDriven();
    // Half the capacity replaces whatever was in the tank, before the engine is started.
    v->current_fuel_left = v->fuel_tank_capacity / 2;
    if (!v->engine_on) m->StartStopEngine(true);
    Level::AddMoney(-kRescuePrice);
    m->Pause(false);
}

void PauseMenu::RescueAllVeh() {
    if (Session* m = Main()) m->RescueAll();
}

// ---------------------------------------------------------------- field reset

void PauseMenu::AskResetAllFields() { SetPanel(kPanelResetConfirm); }

void PauseMenu::ResetAllFields() {
    // The method can be called by name from the interface, so it checks for itself that the
    // confirmation is open.
    if (currentPanel != kPanelResetConfirm) {
        Log::Info("pause menu: the field reset needs its confirmation");
        return;
    }
    Session* m = Main();
    if (!m) return;
    // Nothing may write the ground files back before the scene closes.
    m->StopSaving();
    if (Map* map = m->CurrentMap())
        for (size_t i = 0; i < map->farms.size(); ++i) {
            const int id = static_cast<int>(i);
            Level::SetFarmStatus(id, 0);
            Level::SetPlantsStage(id, 0);
            Level::SetSeedType(id, -1);
        }
    // A failed removal is logged and does not stop the reset, because the field states in Level
    // have already been changed.
    if (!DataDir::ClearPersistentFolder()) Log::Warn("pause menu: some of the ground files could not be removed");
    // Leaving the confirmation panel also makes a repeated call stop at the test at the top.
    SetPanel(kPanelMain);
    m->MainMenu();
}

} // namespace furrow
