/*
 * Keeps one process-wide table of named texts that is filled on first use. Get, Known and Set all
 * run Load first, which reads the shipped file and then lays the data directory's entries over a
 * copy of it. Get answers from the merged map, while Known asks only the shipped one. Reload
 * merely empties the table, so the next access reads the files again and entries made with Set are
 * gone.
 */
#include "platform/application/AppSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/store/KeyStore.h"
#include "platform/store/SafeFolder.h"
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

namespace furrow {
namespace fs = std::filesystem;
namespace {

struct Table {
    bool loaded = false;
    // The std::less<> comparator lets find and contains take a string_view without building a
    // string.
    std::map<std::string, std::string, std::less<>> shipped, values;
};

Table& T() {
    static Table t;
    return t;
}

// A flat object of texts; bad entries are skipped.
void ReadInto(const nlohmann::json* doc, const std::string& file, std::map<std::string, std::string, std::less<>>& out,
              const std::map<std::string, std::string, std::less<>>* known) {
    // Null means the parse failed, which Load has already logged.
    if (!doc) return;
    if (!doc->is_object()) {
        Log::Warn("settings: {}: expected one object of texts", file);
        return;
    }
    for (auto it = doc->begin(); it != doc->end(); ++it) {
        if (!AppSettings::IsName(it.key())) {
            Log::Warn("settings: {}: '{}' is not a setting name", file, it.key());
            continue;
        }
        if (known && !known->contains(it.key())) {
            Log::Warn("settings: {}: unknown setting '{}'", file, it.key());
            continue;
        }
        if (!it.value().is_string()) {
            Log::Warn("settings: {}: '{}' must be a text", file, it.key());
            continue;
        }
        out[it.key()] = it.value().get<std::string>();
    }
}

FURROW_STATIC_RESET([] { AppSettings::Reload(); })

// The data directory is where the store is; without an open store (a unit
// test) there is none to read.
void Load() {
    Table& t = T();
    if (t.loaded) return;
    // Set before anything is read, so a missing or broken file is not tried again on every call;
    // Reload clears it.
    t.loaded = true;
    t.shipped.clear();
    fs::path shipped = Resources::Root() / "Settings" / "game.json";
    std::string error;
    if (fs::is_regular_file(shipped)) {
        auto doc = Resources::ParseFile(shipped, &error);
        if (!doc) Log::Warn("settings: {}", error);
        ReadInto(doc.get(), shipped.string(), t.shipped, nullptr);
    }
    // Copied, not moved: shipped must stay as it was read, because it decides which names are
    // known.
    t.values = t.shipped;
    fs::path store = KeyStore::File();
    if (store.empty()) return;
    SafeFolder data = SafeFolder::Open(store.parent_path(), "", false);
    std::string problem;
    auto bytes = data.IsOpen() ? data.ReadFile("settings.json", 64 * 1024, &problem) : std::nullopt;
    if (!problem.empty()) Log::Warn("settings: {}/settings.json: {}", data.path().string(), problem);
    if (!bytes) return;
    std::string name = (data.path() / "settings.json").string();
    auto doc = Resources::ParseText(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), name,
                                    &error);
    if (!doc) Log::Warn("settings: {}", error);
    // With the shipped map as filter, an override can replace a text but cannot add a name.
    ReadInto(doc.get(), name, t.values, &t.shipped);
}

} // namespace

bool AppSettings::IsName(std::string_view name) {
    // One to 64 characters: "fuel_2" passes, "2fuel" and "Fuel" fail on the first character.
    if (name.empty() || name.size() > 64 || name[0] < 'a' || name[0] > 'z') return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

std::string AppSettings::Get(std::string_view name) {
    Load();
    auto it = T().values.find(name);
    return it == T().values.end() ? std::string() : it->second;
}

bool AppSettings::Known(std::string_view name) {
    Load();
    return T().shipped.contains(name);
}

void AppSettings::Set(std::string_view name, std::string_view value) {
    // Loading comes first; otherwise a later first Get would run Load and overwrite this entry
    // with the files' values.
    Load();
    if (!IsName(name)) return;
    T().values[std::string(name)] = std::string(value);
}

void AppSettings::Reload() { T() = Table{}; }

} // namespace furrow
