/*
 * Runs the farm's herds on top of the saved values in Level: buying raises a count, a timed cycle
 * turns counts into produce and produce into a money value, and selling pays that value and clears
 * both. One table row per kind ties its price and yield to the Level getters and setters, so Buy,
 * Sell and the cycle share one path for all kinds. The public number fields mirror the saved ones
 * and are written beside them, while the labels are read from Level. Models are only for show, and
 * buying stops adding them at a cap.
 */
#include "livestock/AnimalsManagement.h"
#include "livestock/AnimalWander.h"
#include "fieldwork/Map.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/UILabel.h"
#include "save/Level.h"
#include "session/Session.h"
#include <string>

namespace furrow {

// The panel's buttons find these methods by the names registered here, so a rename must be made in
// the scene as well.
FURROW_COMPONENT(AnimalsManagement)
FURROW_UI_METHOD(AnimalsManagement, BuyCows)
FURROW_UI_METHOD(AnimalsManagement, BuySheeps)
FURROW_UI_METHOD(AnimalsManagement, BuyChickens)
FURROW_UI_METHOD(AnimalsManagement, BuyPigs)
FURROW_UI_METHOD(AnimalsManagement, BuyTurkeys)
FURROW_UI_METHOD(AnimalsManagement, SellMilk)
FURROW_UI_METHOD(AnimalsManagement, SellCheese)
FURROW_UI_METHOD(AnimalsManagement, SellEggs)
FURROW_UI_METHOD(AnimalsManagement, sellHam)
FURROW_UI_METHOD(AnimalsManagement, sellTurkeys)
FURROW_UI_METHOD(AnimalsManagement, FeedAnimals)
FURROW_UI_METHOD(AnimalsManagement, ResetQuantity)

namespace {

using Getter = int (*)();
using Setter = void (*)(int);

// What each kind is: its keys, its price and what one animal gives a cycle.
struct KindRow {
    const char* name;
    int price;
    int per_cycle;
    Getter count;
    Setter set_count;
    Getter produce;
    Setter set_produce;
    Getter value;
    Setter set_value;
};

// Indexed by Kind, so the rows must stand in the enum's order, as must the arrays in the methods
// below that are indexed the same way.
constexpr KindRow kTable[AnimalsManagement::kKinds] = {
    {"cow", 800, 10, Level::GetCows, Level::SetCows, Level::GetMilkQuantity, Level::SetMilkQuantity,
     Level::GetMilkMoney, Level::SetMilkMoney},
    {"sheep", 350, 2, Level::GetSheeps, Level::SetSheeps, Level::GetCheeseQuantity, Level::SetCheeseQuantity,
     Level::GetCheeseMoney, Level::SetCheeseMoney},
    {"chicken", 5, 3, Level::GetChickens, Level::SetChickens, Level::GetEggsQuantity, Level::SetEggsQuantity,
     Level::GetEggsMoney, Level::SetEggsMoney},
    {"pig", 500, 2, Level::GetPigs, Level::SetPigs, Level::GetPigsQuantity, Level::SetPigsQuantity,
     Level::GetPigsMoney, Level::SetPigsMoney},
    {"turkey", 85, 2, Level::GetTurkeys, Level::SetTurkeys, Level::GetTurkeysQuantity, Level::SetTurkeysQuantity,
     Level::GetTurkeysMoney, Level::SetTurkeysMoney},
};

const KindRow& Row(AnimalsManagement::Kind k) { return kTable[k]; }

// A label the scene left unset is skipped.
void Show(const Ref<UILabel>& l, int v) {
    if (UILabel* label = l.get()) label->SetText(std::to_string(v));
}

} // namespace

int AnimalsManagement::BuyPrice(Kind k) { return Row(k).price; }
const char* AnimalsManagement::KindName(Kind k) { return Row(k).name; }

void AnimalsManagement::Configure(Config& cfg) {
    cfg.Read("main", main);
    struct Price {
        const char* key;
        int& field;
    };
    const Price prices[] = {{"milk_price", milk_price}, {"cheese_price", cheese_price}, {"egg_price", egg_price},
                            {"pigs_price", pigs_price}, {"turkey_price", turkey_price}};
    // A negative price is reported and becomes 0, so that kind's produce is worth nothing and its
    // sale does not take money away.
    for (const Price& p : prices)
        if (cfg.Read(p.key, p.field) && p.field < 0) {
            cfg.Error(std::string(p.key) + ": a unit price is never negative (" + std::to_string(p.field) + ")");
            p.field = 0;
        }
    cfg.Read("feed_cycle_time", feed_cycle_time);
    cfg.Read("cow_number", cow_number);
    cfg.Read("sheep_number", sheep_number);
    cfg.Read("chicken_number", chicken_number);
    cfg.Read("pigs_number", pigs_number);
    cfg.Read("turkeys_number", turkeys_number);
    cfg.Read("milk_q", milk_q);
    cfg.Read("cheese_q", cheese_q);
    cfg.Read("eggs_q", eggs_q);
    cfg.Read("pigs_q", pigs_q);
    cfg.Read("turkeys_q", turkeys_q);
    cfg.Read("milk_m", milk_m);
    cfg.Read("cheese_m", cheese_m);
    cfg.Read("eggs_m", eggs_m);
    cfg.Read("pigs_m", pigs_m);
    cfg.Read("turkeys_m", turkeys_m);
    cfg.Read("cow", cow);
    cfg.Read("sheep", sheep);
    cfg.Read("chicken", chicken);
    cfg.Read("pig", pig);
    cfg.Read("turkey", turkey);
    cfg.Read("animals_holder", animals_holder);
}

void AnimalsManagement::Start() {
    // The first cycle comes due more than 200 s after the start, however long ago the last game
    // was.
    last_update_cycle = current_feed_time = Time::time;
    Init();
    cows = Level::GetCows();
    sheeps = Level::GetSheeps();
    chickens = Level::GetChickens();
    pigs = Level::GetPigs();
    turkeys = Level::GetTurkeys();
    UpdateUI();
    for (Kind k : {Cow, Sheep, Chicken, Pig, Turkey}) List(k).clear();
}

// Takes produce and values from Level; the animal counts are copied in Start.
void AnimalsManagement::Init() {
    milk_money = Level::GetMilkMoney();
    cheese_money = Level::GetCheeseMoney();
    eggs_money = Level::GetEggsMoney();
    ham_money = Level::GetPigsMoney();
    turkey_money = Level::GetTurkeysMoney();
    milk_quantity = Level::GetMilkQuantity();
    cheese_quantity = Level::GetCheeseQuantity();
    eggs_quantity = Level::GetEggsQuantity();
    ham_quantity = Level::GetPigsQuantity();
    turkey_quantity = Level::GetTurkeysQuantity();
}

void AnimalsManagement::UpdateUI() {
    Show(cow_number, Level::GetCows());
    Show(sheep_number, Level::GetSheeps());
    Show(chicken_number, Level::GetChickens());
    Show(pigs_number, Level::GetPigs());
    Show(turkeys_number, Level::GetTurkeys());
    Show(milk_q, Level::GetMilkQuantity());
    Show(cheese_q, Level::GetCheeseQuantity());
    Show(eggs_q, Level::GetEggsQuantity());
    Show(pigs_q, Level::GetPigsQuantity());
    Show(turkeys_q, Level::GetTurkeysQuantity());
    Show(milk_m, Level::GetMilkMoney());
    Show(cheese_m, Level::GetCheeseMoney());
    Show(eggs_m, Level::GetEggsMoney());
    Show(pigs_m, Level::GetPigsMoney());
    Show(turkeys_m, Level::GetTurkeysMoney());
}

// The models wait for the map (it is loaded over the first frames): they
// stand at its spawn points.
void AnimalsManagement::LateUpdate() {
    if (!initial_spawned_) {
        Session* m = main.get();
        if (m && m->CurrentMap() && Session::global_go) {
            // Set before the spawning, so the saved herd is put down once.
            initial_spawned_ = true;
            SpawnInitialAnimals();
        }
    }
    // One cycle at most per frame, and the next is counted from now: a cycle run at 203 s is
    // followed by one after 403 s.
    if (Time::time - last_update_cycle > kCycleSeconds) {
        last_update_cycle = Time::time;
        // Produce first, since AddMoney prices the amounts that IncreaseQuantity has just saved.
        IncreaseQuantity();
        AddMoney();
        UpdateUI();
    }
}

// ---------------------------------------------------------------- produce

void AnimalsManagement::IncreaseQuantity() {
    if (starving) return;
    int* fields[kKinds] = {&milk_quantity, &cheese_quantity, &eggs_quantity, &ham_quantity, &turkey_quantity};
    for (int k = 0; k < kKinds; ++k) {
        const KindRow& r = kTable[k];
        // Summed in 64 bits and held to what a saved int keeps: a huge herd
        // or a long absence never wraps the produce negative.
        std::int64_t grown = std::int64_t(r.produce()) + std::int64_t(r.count()) * r.per_cycle;
        // With 30 milk and 5 cows this gives 30 + 5 * 10 = 80.
        int v = Level::ClampToInt(grown, std::string(r.name) + " produce");
        *fields[k] = v;
        r.set_produce(v);
    }
}

// Works out values and pays nothing. The player's money moves through Level::AddMoney, which needs
// its qualifier inside this class because of the shared name.
void AnimalsManagement::AddMoney() {
    if (starving) return;
    int* fields[kKinds] = {&milk_money, &cheese_money, &eggs_money, &ham_money, &turkey_money};
    const int unit[kKinds] = {milk_price, cheese_price, egg_price, pigs_price, turkey_price};
    for (int k = 0; k < kKinds; ++k) {
        const KindRow& r = kTable[k];
        // The whole stock is priced afresh, not added to the old value: 80 milk at 4 is worth 320,
        // whatever was there before.
        std::int64_t value = std::int64_t(r.produce()) * unit[k];
        int v = Level::ClampToInt(value, std::string(r.name) + " produce value");
        *fields[k] = v;
        r.set_value(v);
    }
}

// ---------------------------------------------------------------- buying

void AnimalsManagement::Buy(Kind k) {
    const KindRow& r = Row(k);
    // The money must stay above 0: exactly the price is not enough.
    if (Level::GetMoney() - std::int64_t(r.price) <= 0) return;
    // With 801 a cow at 800 can be bought, leaving 1.
    Level::AddMoney(-r.price);
    const int count = Level::ClampToInt(std::int64_t(r.count()) + 1, r.name);
    r.set_count(count);
    int* counts[kKinds] = {&cows, &sheeps, &chickens, &pigs, &turkeys};
    *counts[k] = count;
    // The count goes on growing past 15; only the models stop.
    if (List(k).size() < static_cast<size_t>(kMaxModels)) Spawn(k);
    UpdateUI();
}

void AnimalsManagement::BuyCows() { Buy(Cow); }
void AnimalsManagement::BuySheeps() { Buy(Sheep); }
void AnimalsManagement::BuyChickens() { Buy(Chicken); }
void AnimalsManagement::BuyPigs() { Buy(Pig); }
void AnimalsManagement::BuyTurkeys() { Buy(Turkey); }

// ---------------------------------------------------------------- selling

void AnimalsManagement::Sell(Kind k) {
    const KindRow& r = Row(k);
    // Ham and turkey go to market with the animals they came from.
    if (k == Pig || k == Turkey) {
        const int per = k == Pig ? kHamPerPig : kTurkeyPerBird;
        // Whole lots only: 120 ham sends 120 / 50 = 2 pigs, and the 20 left over is sold without
        // costing an animal. This must run before the amounts are cleared below.
        const int sold = (k == Pig ? ham_quantity : turkey_quantity) / per;
        int left = r.count() - sold;
        // Produce can call for more animals than are left: 300 ham with 4 pigs asks for 6, and the
        // herd stops at 0.
        if (left < 0) left = 0;
        r.set_count(left);
        (k == Pig ? pigs : turkeys) = left;
    }
    // Pays the saved value as it stands, with no new pricing. It must come before that value is
    // set to 0, or the sale would bring nothing.
    Level::AddMoney(r.value());
    r.set_produce(0);
    r.set_value(0);
    int* produce[kKinds] = {&milk_quantity, &cheese_quantity, &eggs_quantity, &ham_quantity, &turkey_quantity};
    int* value[kKinds] = {&milk_money, &cheese_money, &eggs_money, &ham_money, &turkey_money};
    *produce[k] = 0;
    *value[k] = 0;
    UpdateUI();
}

void AnimalsManagement::SellMilk() { Sell(Cow); }
void AnimalsManagement::SellCheese() { Sell(Sheep); }
void AnimalsManagement::SellEggs() { Sell(Chicken); }
void AnimalsManagement::sellHam() { Sell(Pig); }
void AnimalsManagement::sellTurkeys() { Sell(Turkey); }

// Lets production go on after starving. The cycle clock is left alone, so feeding neither puts off
// nor hastens the next produce.
void AnimalsManagement::FeedAnimals() {
    current_feed_time = Time::time;
    starving = false;
}

void AnimalsManagement::ResetQuantity() {
    // The values left standing last only until the next productive cycle, when AddMoney prices the
    // new produce over them.
    for (const KindRow& r : kTable) r.set_produce(0);
    milk_quantity = cheese_quantity = eggs_quantity = ham_quantity = turkey_quantity = 0;
    UpdateUI();
}

// ---------------------------------------------------------------- models

std::vector<Ref<GameObject>>& AnimalsManagement::List(Kind k) {
    // Turkey and the end mark kKinds both leave the switch for the return below, so each Kind
    // yields a list.
    switch (k) {
    case Cow: return spawned_cows;
    case Sheep: return spawned_sheeps;
    case Chicken: return spawned_chickens;
    case Pig: return spawned_pigs;
    case Turkey: break;
    case kKinds: break;
    }
    return spawned_turkeys;
}

const std::vector<Ref<GameObject>>& AnimalsManagement::Spawned(Kind k) const {
    // The cast only lets the const call share List, which changes nothing itself; the caller gets
    // a const view.
    return const_cast<AnimalsManagement*>(this)->List(k);
}

void AnimalsManagement::SpawnInitialAnimals() {
    // Goes by the saved counts, so a herd of 40 gets 15 models.
    for (Kind k : {Chicken, Cow, Pig, Sheep, Turkey}) {
        const int n = Row(k).count();
        for (int i = 0; i < n && i < kMaxModels; ++i) Spawn(k);
    }
}

// Puts one model down near the kind's spawn point. With no map, no spawn point or no model path it
// quietly does nothing; only a path that fails to load is logged. The cap on models is the
// caller's to check.
void AnimalsManagement::Spawn(Kind k) {
    const std::string* path[kKinds] = {&cow, &sheep, &chicken, &pig, &turkey};
    Session* m = main.get();
    Map* map = m ? m->CurrentMap() : nullptr;
    Transform* at = nullptr;
    if (map) {
        Ref<Transform>* points[kKinds] = {&map->animalspawn_cow, &map->animalspawn_sheep, &map->animalspawn_chicken,
                                          &map->animalspawn_pig, &map->animalspawn_turkey};
        at = points[k]->get();
    }
    const Prefab* p = path[k]->empty() ? nullptr : Resources::Load(*path[k]);
    if (!p || !at) {
        if (!p && !path[k]->empty()) Log::Warn("livestock: no {} model '{}'", Row(k).name, *path[k]);
        return;
    }
    // Offsets are whole metres from the spawn point, whose height is kept. The pen set below
    // starts at that same point and is 20 - 1 = 19 m on a side.
    const float dx = static_cast<float>(Random::Range(0, kSpread));
    const float dz = static_cast<float>(Random::Range(0, kSpread));
    const float yaw = static_cast<float>(Random::Range(0, 360));
    Vector3 pos = at->position() + Vector3{dx, 0, dz};
    GameObject* go = Instantiate(p, pos, Quaternion::Euler(0, yaw, 0), animals_holder.get());
    if (!go) return;
    // It ambles about the square its kind's models are put down in.
    if (AnimalWander* w = go->GetComponent<AnimalWander>()) w->SetPen(at->position(), static_cast<float>(kSpread - 1));
    // Only models that were really made are listed, so the size tested in Buy does not count
    // failed attempts.
    List(k).emplace_back(go);
}

// These add a model without a purchase: no money, no count and no test of the cap.
void AnimalsManagement::SpawnCow() { Spawn(Cow); }
void AnimalsManagement::SpawnSheep() { Spawn(Sheep); }
void AnimalsManagement::SpawnChicken() { Spawn(Chicken); }
void AnimalsManagement::SpawnPig() { Spawn(Pig); }
void AnimalsManagement::SpawnTurkey() { Spawn(Turkey); }

} // namespace furrow
