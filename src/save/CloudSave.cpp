/*
 * Gathers experience, farm level, field states and ownership from the Level keys into a snapshot,
 * and writes a picked snapshot back into them. On the way in, LoadFromCloud opens the list, the
 * selection event asks for the data, and the loaded event hands its bytes to LoadCopy, which runs
 * Deserialize, Check, checkCopy and Apply in that order. The keys are first written in Apply, so a
 * refused copy leaves the game as it was. FieldsText and ReadFields, like OwnedText and ReadOwned,
 * are two halves of one text format and have to change together.
 */
#include "save/CloudSave.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/services/PlatformServices.h"
#include "platform/store/DataDir.h"
#include "platform/store/KeyStore.h"
#include "save/Level.h"
#include <algorithm>
#include <charconv>
#include <string_view>

namespace furrow {

FURROW_COMPONENT(CloudSave)

namespace {

// A whole number in decimal with a leading minus sign when negative, and
// nothing else (no blank, no plus sign, no leading zeros' tricks beyond
// what from_chars reads).
bool Whole(std::string_view s, int& out) {
    // Eleven characters are enough for the longest int, "-2147483648". A longer text is refused
    // before parsing.
    if (s.empty() || s.size() > 11) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The end pointer must reach the end of the text, or "12x" would pass as 12. A number too
    // large for an int comes back with an error code and fails here too.
    return ec == std::errc() && p == s.data() + s.size();
}

// Gives one piece more than there are separators: "1,0," becomes "1", "0" and "", and an empty
// text becomes one empty piece. Callers can therefore use back() unchecked. The pieces are views
// into the caller's text, which has to outlive them.
std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> out;
    std::size_t at = 0;
    while (true) {
        std::size_t end = s.find(sep, at);
        if (end == std::string_view::npos) {
            out.push_back(s.substr(at));
            return out;
        }
        out.push_back(s.substr(at, end - at));
        at = end + 1;
    }
}

// Returns false so that a reader can store its reason and leave in one statement. A null `why`
// drops the reason.
bool Fail(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return false;
}

bool ReadOwned(std::string_view text, const char* what, std::array<int, 40>& out, std::string* why) {
    std::vector<std::string_view> pieces = Split(text, ',');
    // The comma after the 40th value leaves an empty 41st piece, so both the count and that last
    // piece are tested.
    if (pieces.size() != CloudSave::kOwnedIds + 1 || !pieces.back().empty())
        return Fail(why, std::string(what) + ": expected 40 values each closed by a comma");
    for (int i = 0; i < CloudSave::kOwnedIds; ++i) {
        std::string_view p = pieces[static_cast<std::size_t>(i)];
        if (p != "0" && p != "1") return Fail(why, std::string(what) + ": value " + std::to_string(i) + " is not 0 or 1");
        out[static_cast<std::size_t>(i)] = p == "1" ? 1 : 0;
    }
    return true;
}

bool ReadFields(std::string_view text, std::vector<CloudCopy::Field>& out, std::string* why) {
    // No entries is a valid answer: Apply then leaves each field as it is.
    if (text.empty()) return true;
    std::vector<std::string_view> pieces = Split(text, ',');
    if (!pieces.back().empty()) return Fail(why, "fields: the last entry is not closed by a comma");
    pieces.pop_back();
    if (pieces.size() > CloudSave::kFields) return Fail(why, "fields: more than 20 entries");
    // Marks the ids already read, so that a second entry for a field is refused instead of
    // overriding the first.
    std::array<bool, CloudSave::kFields> seen{};
    for (std::string_view piece : pieces) {
        std::vector<std::string_view> parts = Split(piece, '.');
        CloudCopy::Field f{};
        if (parts.size() != 3 || !Whole(parts[0], f.id) || !Whole(parts[1], f.status) || !Whole(parts[2], f.seed))
            return Fail(why, "fields: '" + std::string(piece.substr(0, 32)) + "' is not FIELD.STATUS.SEED");
        // This range test has to come before `seen` is indexed with the id.
        if (f.id < 0 || f.id >= CloudSave::kFields) return Fail(why, "fields: field " + std::to_string(f.id) + " is not 0-19");
        if (seen[static_cast<std::size_t>(f.id)]) return Fail(why, "fields: field " + std::to_string(f.id) + " twice");
        seen[static_cast<std::size_t>(f.id)] = true;
        if (f.status < 0 || f.status > 4)
            return Fail(why, "fields: status " + std::to_string(f.status) + " of field " + std::to_string(f.id) + " is not 0-4");
        if (f.seed < -1 || f.seed > 3)
            return Fail(why, "fields: seed " + std::to_string(f.seed) + " of field " + std::to_string(f.id) + " is not -1-3");
        // "3.2.-1" passes both range tests above but is refused here, while "3.1.-1" is accepted.
        if (f.status >= 2 && f.seed < 0)
            return Fail(why, "fields: field " + std::to_string(f.id) + " is sown with no seed");
        out.push_back(f);
    }
    return true;
}

std::string OwnedText(int (*owned)(int)) {
    std::string s;
    for (int i = 0; i < CloudSave::kOwnedIds; ++i) {
        s += std::to_string(owned(i));
        s += ',';
    }
    return s;
}

// Every plant cell the field keeps a stage for (in either key form) reads
// ripe: a grown crop that arrives with a copy is whole.
void RipenCells(int farm) {
    // Cells without a key are skipped because they read as ripe anyway. A cell known only by its
    // old key gets one of the new form, which GetPlantStatus looks at first.
    for (int r = 0; r < CloudSave::kMaxGrid; ++r)
        for (int c = 0; c < CloudSave::kMaxGrid; ++c)
            if (KeyStore::HasKey(Level::PlantStatusKey(farm, r, c)) || KeyStore::HasKey(Level::OldPlantStatusKey(farm, r, c)))
                Level::SetPlantStatus(farm, r, c, 3);
}

void RemoveGroundFile(int farm) {
    // The name carries the current map as well as the field: field 7 on map 2 gives "/map2_farm7".
    auto name = DataDir::PlainFileName("/map" + std::to_string(Level::GetMap()) + "_farm" + std::to_string(farm));
    if (!name) return;
    SafeFolder f = DataDir::Persistent();
    std::string problem;
    // A missing file is passed over silently, and a failed removal is only logged, so the rest of
    // the copy is still applied.
    if (f.IsOpen() && f.KindOf(*name) == SafeFolder::Kind::File && !f.Remove(*name, &problem))
        Log::Warn("cloud: the ground file of field {} could not be removed ({})", farm, problem);
}

} // namespace

// ---------------------------------------------------------------- the texts

std::string CloudSave::FieldsText() {
    std::string s;
    for (int i = 0; i < kFields; ++i)
        s += std::to_string(i) + "." + std::to_string(Level::GetFarmStatus(i)) + "." + std::to_string(Level::GetSeedType(i)) + ",";
    return s;
}

std::string CloudSave::OwnedVehiclesText() { return OwnedText(&Level::GetOwnedVehicle); }
std::string CloudSave::OwnedFarmsText() { return OwnedText(&Level::GetOwnedFarm); }

CloudSaveMessage CloudSave::MessageOfGame() {
    CloudSaveMessage m;
    m.xp = Level::GetTotalXP();
    m.farm_level = Level::GetFarmLevel();
    m.farms_info = FieldsText();
    m.puchased_vehs = OwnedVehiclesText();
    m.puchased_farms = OwnedFarmsText();
    return m;
}

std::string CloudSave::SnapshotName(const LocalTime& t) {
    return "SaveGame" + std::to_string(t.hour) + std::to_string(t.minute) + std::to_string(t.second) +
           std::to_string(t.day) + std::to_string(t.month) + std::to_string(t.year);
}

// With "A" and "A-2" taken, "A" becomes "A-3". The loop ends because `taken` is finite and each k
// gives a different name.
std::string CloudSave::FreeName(const std::string& name, const std::vector<std::string>& taken) {
    auto isTaken = [&](const std::string& n) { return std::find(taken.begin(), taken.end(), n) != taken.end(); };
    if (!isTaken(name)) return name;
    for (int k = 2;; ++k) {
        std::string n = name + "-" + std::to_string(k);
        if (!isTaken(n)) return n;
    }
}

// ---------------------------------------------------------------- saving

void CloudSave::SaveToCloud() {
    CloudSaveMessage m = MessageOfGame();
    Log::Info("cloud: fields {}", m.farms_info);
    SnapshotService& snaps = PlatformServices::Snapshots();
    std::vector<std::string> taken;
    // The names are collected before the new one is chosen, since FreeName knows only the list it
    // is given.
    for (const SnapshotMetadata& s : snaps.List()) taken.push_back(s.name);
    SnapshotSave s;
    s.name = FreeName(SnapshotName(LocalClock::Now()), taken);
    s.createIfMissing = true;
    s.data = m.Serialize();
    s.description = "Saved Game";
    s.conflict = SnapshotConflict::MostRecentlyModified;
    s.playedMs = 0;
    s.progress = -1;
    snaps.Save(s);
}

// ---------------------------------------------------------------- loading

void CloudSave::LoadFromCloud() { PlatformServices::Snapshots().ShowList(kListShown, "Save Games", true, true); }

// Only asks for the data; the loading itself goes on in loadSnapshotSucceededEvent.
void CloudSave::snapshotListUserSelectedSnapshotEvent(const SnapshotMetadata& metadata) {
    Log::Info("snapshotListUserSelectedSnapshotEvent");
    PlatformServices::Snapshots().Load(metadata.name);
}

void CloudSave::loadSnapshotSucceededEvent(const Snapshot& snapshot) {
    Log::Info("entered snapshot...{}", snapshot.ToString());
    // onLoaded runs only after LoadCopy has written the keys, and a refused copy does not trigger
    // it.
    if (LoadCopy(snapshot.data, snapshot.metadata.name) && onLoaded) onLoaded();
}

// Fills a local copy and returns it only when every part has passed, so a caller never gets a
// half-read one.
std::optional<CloudCopy> CloudSave::Check(const CloudSaveMessage& m, std::string* why) {
    CloudCopy c;
    if (m.xp < 0) {
        Fail(why, "xp below 0");
        return std::nullopt;
    }
    if (m.farm_level < 0 || m.farm_level > 2) {
        Fail(why, "farm level " + std::to_string(m.farm_level) + " is not 0-2");
        return std::nullopt;
    }
    c.xp = m.xp;
    c.farm_level = m.farm_level;
    // The first reader that fails ends the chain, so `why` holds the first problem found.
    if (!ReadFields(m.farms_info, c.fields, why) || !ReadOwned(m.puchased_vehs, "vehicles", c.vehicles, why) ||
        !ReadOwned(m.puchased_farms, "fields owned", c.farms, why))
        return std::nullopt;
    return c;
}

// Expects a copy that came through Check: ids and values are used here without another test.
// Fields the copy does not list keep their state.
void CloudSave::Apply(const CloudCopy& c) {
    Level::SetTotalXP(c.xp);
    Level::SetFarmLevel(c.farm_level);
    for (const CloudCopy::Field& f : c.fields) {
        // Has to be worked out before the two setters below, after which the stored values would
        // equal the copy's.
        const bool changed = Level::GetFarmStatus(f.id) != f.status || Level::GetSeedType(f.id) != f.seed;
        Level::SetFarmStatus(f.id, f.status);
        Level::SetSeedType(f.id, f.seed);
        // A field that matches the copy keeps its painted count, plant stages and ground file, so
        // loading a copy of the present state loses no field work.
        if (!changed) continue;
        // The step the field was in is not the one it comes back in.
        Level::SetFarmPaintedPixels(f.id, 0);
        // A status of 4 gives stage 3; the statuses 0 to 3 start at stage 0.
        Level::SetPlantsStage(f.id, f.status == 4 ? 3 : 0);
        if (f.status == 4) RipenCells(f.id);
        RemoveGroundFile(f.id);
    }
    for (int id = 0; id < kOwnedIds; ++id) {
        const int owned = c.vehicles[static_cast<std::size_t>(id)];
        // Tested before ownership is overwritten. Going from 0 to 1 wipes the old place, fuel and
        // load, while 1 to 1 keeps them. Going from 1 to 0 leaves them stored until a later copy
        // makes the vehicle owned again.
        if (owned == 1 && Level::GetOwnedVehicle(id) != 1) Level::ForgetVehicleInWorld(id);
        Level::SetOwnedVehicle(id, owned);
        Level::SetOwnedFarm(id, c.farms[static_cast<std::size_t>(id)]);
    }
}

bool CloudSave::LoadCopy(std::span<const std::uint8_t> bytes, const std::string& name) {
    CloudSaveMessageRead read = CloudSaveMessage::Deserialize(bytes);
    if (!read) {
        Log::Warn("cloud: snapshot {} does not read ({}); nothing is loaded", name, read.error);
        return false;
    }
    std::string why;
    std::optional<CloudCopy> copy = Check(*read.message, &why);
    // Runs only on a copy that passed Check, where `why` is still empty. An empty answer accepts
    // the copy, and a text refuses it with that reason.
    if (copy && checkCopy) why = checkCopy(*copy);
    if (!copy || !why.empty()) {
        Log::Warn("cloud: snapshot {} is refused ({}); nothing is loaded", name, why);
        return false;
    }
    Apply(*copy);
    Log::Info("cloud: snapshot {} loaded", name);
    return true;
}

// Each subscription is filed under `this`, the handle OnDisable uses to drop it. Three of the
// handlers also call back into this object, so a new subscription here needs its match there.
void CloudSave::OnEnable() {
    PlatformServices::SnapshotLoaded().Subscribe(this, [this](const Snapshot& s) { loadSnapshotSucceededEvent(s); });
    PlatformServices::SnapshotSelected().Subscribe(
        this, [this](const SnapshotMetadata& m) { snapshotListUserSelectedSnapshotEvent(m); });
    // The list's add button makes a new copy of the game.
    PlatformServices::SnapshotAddRequested().Subscribe(this, [this](const int&) { SaveToCloud(); });
    PlatformServices::SnapshotSaved().Subscribe(this, [](const std::string& name, const SnapshotSaveResult& r) {
        if (r != SnapshotSaveResult::Saved) Log::Info("cloud: snapshot {} was not saved", name);
    });
}

void CloudSave::OnDisable() {
    PlatformServices::SnapshotLoaded().Unsubscribe(this);
    PlatformServices::SnapshotSelected().Unsubscribe(this);
    PlatformServices::SnapshotAddRequested().Unsubscribe(this);
    PlatformServices::SnapshotSaved().Unsubscribe(this);
}

} // namespace furrow
