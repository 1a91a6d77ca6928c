#pragma once
// The farm's animals: cows, sheep, chickens, pigs and turkeys. The player
// buys them one at a time in the animals panel; every 200 s of game time each
// kind adds to its produce (milk, cheese, eggs, ham, turkey meat) and the
// produce's value is worked out again; a sale pays the whole value at once.
// Selling ham or turkey sends animals to market (one pig per 50 ham, one
// turkey per 10 turkey meat). Up to 15 models of each kind stand in their pen
// for show.
//
// Counts, produce and values are saved keys; the production clock starts
// again with each opening of the scene. The panel's buttons call the public
// operations by name (BuyCows, sellHam, ...).
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include <cstdint>
#include <string>
#include <vector>

namespace furrow {

class Session;
class UILabel;

class AnimalsManagement : public Behaviour {
public:
    enum Kind { Cow, Sheep, Chicken, Pig, Turkey, kKinds };

    static constexpr float kCycleSeconds = 200;
    static constexpr int kMaxModels = 15;
    // Models stand up to this many whole metres past their kind's spawn
    // point, on x and on z.
    static constexpr int kSpread = 20;
    static constexpr int kHamPerPig = 50, kTurkeyPerBird = 10;

    Ref<Session> main;
    int cows = 0, sheeps = 0, chickens = 0, pigs = 0, turkeys = 0;
    int milk_money = 0, cheese_money = 0, eggs_money = 0, ham_money = 0, turkey_money = 0;
    int milk_quantity = 0, cheese_quantity = 0, eggs_quantity = 0, ham_quantity = 0, turkey_quantity = 0;
    // Unit prices (scene settings; never negative).
    int milk_price = 4, cheese_price = 4, egg_price = 1, pigs_price = 0, turkey_price = 0;
    float last_update_cycle = 0;
    float current_feed_time = 0;
    int feed_cycle_time = 60;
    bool starving = false;  // production waits while set (nothing in the game sets it)

    // The panel's labels: counts, produce, values.
    Ref<UILabel> cow_number, sheep_number, chicken_number, pigs_number, turkeys_number;
    Ref<UILabel> milk_q, cheese_q, eggs_q, pigs_q, turkeys_q;
    Ref<UILabel> milk_m, cheese_m, eggs_m, pigs_m, turkeys_m;
    // One model per kind (resource paths) and where the models go.
    std::string cow, sheep, chicken, pig, turkey;
    Ref<Transform> animals_holder;
    std::vector<Ref<GameObject>> spawned_cows, spawned_sheeps, spawned_chickens, spawned_pigs, spawned_turkeys;

    // ---- The panel's buttons ----
    void BuyCows();
    void BuySheeps();
    void BuyChickens();
    void BuyPigs();
    void BuyTurkeys();
    void SellMilk();
    void SellCheese();
    void SellEggs();
    void sellHam();
    void sellTurkeys();
    void FeedAnimals();
    // Every produce amount to 0 (the values stay, so the next sale still
    // pays them).
    void ResetQuantity();

    void Init();
    void UpdateUI();
    void SpawnInitialAnimals();
    void IncreaseQuantity();
    void AddMoney();
    void SpawnCow();
    void SpawnSheep();
    void SpawnChicken();
    void SpawnPig();
    void SpawnTurkey();

    // The buy price of a kind, and its models spawned so far.
    static int BuyPrice(Kind k);
    const std::vector<Ref<GameObject>>& Spawned(Kind k) const;
    // "cow", "sheep", "chicken", "pig", "turkey" (the probes' names).
    static const char* KindName(Kind k);

    void Configure(Config& cfg) override;
    void Start() override;
    void LateUpdate() override;

private:
    void Buy(Kind k);
    void Sell(Kind k);
    void Spawn(Kind k);
    std::vector<Ref<GameObject>>& List(Kind k);
    bool initial_spawned_ = false;
};

} // namespace furrow
