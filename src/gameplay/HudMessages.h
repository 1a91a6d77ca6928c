#pragma once
// Short messages on the HUD: a few lines just above the dashboard, in the
// style of the game's panels, each shown for a few seconds (of real time, so
// that a message given as the pause menu opens is read there too) and then
// fading. The newest comes in at the bottom and pushes the others up; the
// same text again only shows longer. What the player meets gets a line: a
// full combine tank, a field step done or a crop ripe, a field bought, too
// little money for something, a save, a fuel tank full already. A sale writes
// its summary (units, price, total) into the job-done panels instead.
//
// Scene file: { "type": "HudMessages", "lines": ["HUD/Messages/Line0/Text", ...],
//   "sale_summary": "HUD/Panel_JobDone/Message",
//   "wood_summary": "HUD/Panel_JobDone_WoodHays/Message",
//   "seconds": 4, "fadeSeconds": 0.6, "savedEvery": 5 }
// `lines` are the labels of the lines, lowest first; each label's parent
// object is the line's backdrop, shown while the line holds a message.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

class UILabel;
struct CombineTankFull;
struct FieldStepDone;
struct LoadSold;
struct MoneyShort;
enum class Purchase : uint8_t;

class HudMessages : public Behaviour {
public:
    std::vector<Ref<UILabel>> lines;
    Ref<UILabel> sale_summary, wood_summary;
    float seconds = 4.0f;      // how long a message stays
    float fadeSeconds = 0.6f;  // the last part of it, fading out
    float savedEvery = 5.0f;   // saves closer together than this say so once

    HudMessages();

    // The messages of the game being played, or null.
    static HudMessages* Find();

    // Shows a text as the newest message.
    void Show(std::string_view text);
    // The localised text of a key with {0}, {1}, ... filled in.
    void ShowKey(std::string_view key, std::initializer_list<std::string_view> args = {});
    static std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> args);

    // What the gameplay controller says.
    void GameSaved();
    void FieldBought(int farm_id, int price);
    void FuelTankFull();
    void NotEnoughMoney(Purchase what, int price);

    // What the messages heard.
    void OnTankFull(const CombineTankFull& e);
    void OnFieldStepDone(const FieldStepDone& e);
    void OnLoadSold(const LoadSold& e);
    void OnMoneyShort(const MoneyShort& e);

    // The messages shown now, oldest first; how many were shown since the
    // game opened.
    std::vector<std::string> Shown() const;
    int total() const { return total_; }

    void Configure(Config& cfg) override;
    void Start() override;
    void Update() override;

private:
    struct Message {
        std::string text;
        float shownAt = 0;  // unscaled time
    };
    void Layout();
    std::vector<Message> messages_;  // oldest first, at most lines.size()
    float lastSaved_ = -1e9f;
    int total_ = 0;
    bool dirty_ = true;
};

} // namespace furrow
