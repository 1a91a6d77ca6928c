/*
 * Game events and direct calls become localised texts that Show queues in messages_, oldest first
 * and no more than there are lines. Update drops the expired ones, has Layout reassign the lines
 * when the queue has changed, then sets the fade. Line i shows the message i places from the
 * newest, and Update and Layout must agree on that mapping. Sale summaries bypass the queue and go
 * straight into their own labels.
 */
#include "gameplay/HudMessages.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Localization.h"
#include "platform/ui/UILabel.h"
#include "save/Level.h"
#include "session/Events.h"
#include "session/GameEvents.h"
#include "session/MoneyText.h"
#include <algorithm>

namespace furrow {

FURROW_COMPONENT(HudMessages)

namespace {

// Find caches its result here and searches again once the reference is empty; the static reset
// clears it.
Ref<HudMessages> gFound;
FURROW_STATIC_RESET([] { gFound.reset(); })

std::string Number(int v) { return std::to_string(v); }

// Fields are numbered from 1 for the player.
std::string FieldName(int farm_id) { return Number(farm_id + 1); }

std::string_view CropKey(int seed) {
    switch (seed) {
    case 0: return "hud_crop_0";
    case 1: return "hud_crop_1";
    case 2: return "hud_crop_2";
    case 3: return "hud_crop_3";
    default: return "hud_crop_grain";
    }
}

// A label without a parent serves as its own backdrop, so hiding and fading still work on it.
GameObject* Backdrop(const Ref<UILabel>& l) {
    UILabel* label = l.get();
    if (!label) return nullptr;
    GameObject* parent = label->gameObject()->parentObject();
    return parent ? parent : label->gameObject();
}

} // namespace

HudMessages::HudMessages() {
    Events<CombineTankFull>::Subscribe<&HudMessages::OnTankFull>(this);
    Events<FieldStepDone>::Subscribe<&HudMessages::OnFieldStepDone>(this);
    Events<LoadSold>::Subscribe<&HudMessages::OnLoadSold>(this);
    Events<MoneyShort>::Subscribe<&HudMessages::OnMoneyShort>(this);
}

HudMessages* HudMessages::Find() {
    if (HudMessages* m = gFound.get()) return m;
    if (Engine* e = Engine::Current()) gFound = e->FindObjectOfType<HudMessages>();
    return gFound.get();
}

void HudMessages::Configure(Config& cfg) {
    cfg.Read("lines", lines);
    cfg.Read("sale_summary", sale_summary);
    cfg.Read("wood_summary", wood_summary);
    cfg.Read("seconds", seconds);
    cfg.Read("fadeSeconds", fadeSeconds);
    cfg.Read("savedEvery", savedEvery);
    // Written as a negated comparison so that a value that is not a number is reported as well.
    if (!(seconds > 0)) cfg.Error("seconds: expected more than 0");
    if (!(fadeSeconds >= 0) || fadeSeconds > seconds) cfg.Error("fadeSeconds: expected 0 to seconds");
}

void HudMessages::Start() { Layout(); }

// ---------------------------------------------------------------- showing

std::string HudMessages::Fill(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // A placeholder is one digit in braces, so {0} to {9} are the limit. With one argument,
        // "Field {0} {1}" filled with 3 gives "Field 3 {1}": a number without an argument stays as
        // written. Inserted text is not scanned again, so braces inside an argument are harmless.
        if (c == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' && pattern[i + 1] >= '0' &&
            pattern[i + 1] <= '9') {
            const size_t n = static_cast<size_t>(pattern[i + 1] - '0');
            if (n < args.size()) {
                out += *(args.begin() + n);
                // Skips the digit and the closing brace along with the loop's own step.
                i += 2;
                continue;
            }
        }
        out.push_back(c);
    }
    return out;
}

void HudMessages::Show(std::string_view text) {
    if (text.empty()) return;
    // Counts repeats as well, so the total can exceed the number of different messages seen.
    ++total_;
    dirty_ = true;
    const float now = Time::unscaledTime;
    // The same message again: it only stays longer, as the newest.
    auto same = std::find_if(messages_.begin(), messages_.end(), [&](const Message& m) { return m.text == text; });
    if (same != messages_.end()) messages_.erase(same);
    // Room for at least one message is kept even with no lines configured, so Shown still reports
    // the latest.
    const size_t room = std::max<size_t>(1, lines.size());
    while (messages_.size() >= room) messages_.erase(messages_.begin());
    messages_.push_back({std::string(text), now});
}

void HudMessages::ShowKey(std::string_view key, std::initializer_list<std::string_view> args) {
    Show(Fill(Localization::Get(key), args));
}

std::vector<std::string> HudMessages::Shown() const {
    std::vector<std::string> out;
    for (const Message& m : messages_) out.push_back(m.text);
    return out;
}

void HudMessages::Update() {
    const float now = Time::unscaledTime;
    const size_t before = messages_.size();
    // Age is measured in unscaled time, the same clock that Show stamps with; mixing in scaled
    // time would break expiry whenever the time scale is not 1.
    std::erase_if(messages_, [&](const Message& m) { return now - m.shownAt >= seconds; });
    if (messages_.size() != before) dirty_ = true;
    if (dirty_) Layout();
    // The fade of each line's last moments.
    const size_t n = messages_.size();
    // Alpha is set on each Update, not just during the fade, because messages move between lines
    // and a line that had faded must turn opaque for its next message.
    for (size_t i = 0; i < n && i < lines.size(); ++i) {
        const Message& m = messages_[n - 1 - i];
        float left = seconds - (now - m.shownAt);
        // With 4 seconds and a fade of 0.6, a message aged 3.7 has 0.3 left and gets alpha 0.5. A
        // fade of zero is handled apart to avoid dividing by it.
        float alpha = fadeSeconds > 0 ? std::clamp(left / fadeSeconds, 0.0f, 1.0f) : 1.0f;
        if (GameObject* b = Backdrop(lines[i]))
            if (UIRect* r = b->GetComponent<UIRect>()) r->alpha = alpha;
    }
}

// The newest message on the lowest line.
void HudMessages::Layout() {
    dirty_ = false;
    const size_t n = messages_.size();
    for (size_t i = 0; i < lines.size(); ++i) {
        UILabel* l = lines[i].get();
        GameObject* b = Backdrop(lines[i]);
        if (!l || !b) continue;
        const bool shown = i < n;
        if (shown) l->SetText(messages_[n - 1 - i].text);
        // The active flag is touched just when it differs, so lines that stay shown are not
        // switched again.
        if (b->activeSelf() != shown) b->SetActive(shown);
    }
}

// ---------------------------------------------------------------- what it says

void HudMessages::GameSaved() {
    const float now = Time::unscaledTime;
    // The gap runs from the last announced save, not the last save: with savedEvery at 5, saves at
    // 0, 3 and 6 seconds are announced at 0 and 6.
    if (now - lastSaved_ < savedEvery) return;
    lastSaved_ = now;
    ShowKey("hud_msg_saved");
}

void HudMessages::FieldBought(int farm_id, int price) {
    // The argument views point at temporary strings that live until this call ends; Fill copies
    // them into the message before then.
    ShowKey("hud_msg_field_bought", {FieldName(farm_id), MoneyText::Price(price)});
}

void HudMessages::FuelTankFull() { ShowKey("hud_msg_fuel_full"); }

void HudMessages::NotEnoughMoney(Purchase what, int price) {
    std::string_view key = "hud_msg_short_field";
    switch (what) {
    case Purchase::Field: key = "hud_msg_short_field"; break;
    case Purchase::Vehicle: key = "hud_msg_short_vehicle"; break;
    case Purchase::Refill: key = "hud_msg_short_refill"; break;
    case Purchase::Rescue: key = "hud_msg_short_rescue"; break;
    case Purchase::Upgrade: key = "hud_msg_short_upgrade"; break;
    }
    ShowKey(key, {MoneyText::Price(price)});
}

void HudMessages::OnTankFull(const CombineTankFull&) { ShowKey("hud_msg_tank_full"); }

void HudMessages::OnFieldStepDone(const FieldStepDone& e) {
    // Only the player's own fields.
    if (Level::GetOwnedFarm(e.farm_id) != 1) return;
    std::string_view key;
    switch (e.status) {
    case 0: key = "hud_msg_harvested"; break;
    case 1: key = "hud_msg_ploughed"; break;
    case 2: key = "hud_msg_sown"; break;
    case 3: key = "hud_msg_sprayed"; break;
    case 4: key = "hud_msg_ripe"; break;
    // An unlisted status shows nothing, so a new field step needs its own case here.
    default: return;
    }
    ShowKey(key, {FieldName(e.farm_id)});
}

// The job-done panel that the sale shows says what was sold.
void HudMessages::OnLoadSold(const LoadSold& e) {
    // Grain and other loads have separate labels, and a missing one means no summary rather than
    // use of the other. A single unit takes its own wording, since the pattern's text differs for
    // one.
    if (e.grain) {
        if (UILabel* l = sale_summary.get())
            l->SetText(Fill(Localization::Get(e.units == 1 ? "hud_sale_summary_one" : "hud_sale_summary"),
                            {Number(e.units), Localization::Get(CropKey(e.crop)), MoneyText::Price(e.unit_price),
                             MoneyText::Price(e.total)}));
    } else if (UILabel* l = wood_summary.get()) {
        l->SetText(Fill(Localization::Get("hud_sale_summary_load"), {MoneyText::Price(e.total)}));
    }
}

void HudMessages::OnMoneyShort(const MoneyShort& e) { NotEnoughMoney(e.what, e.price); }

} // namespace furrow
