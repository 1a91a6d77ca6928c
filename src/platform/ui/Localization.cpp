/*
 * Answers text lookups from one table per language, held in a process-wide state beside the
 * current language and a revision number. A lookup passes through Find to TableOf, which parses
 * the language's file on the first request and serves it from memory afterwards. Switching
 * languages keeps the tables already read; a reload or a static reset drops them all.
 */
#include "platform/ui/Localization.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include <map>
#include <nlohmann/json.hpp>

namespace furrow {

namespace {
using Table = std::map<std::string, std::string, std::less<>>;

struct State {
    std::string language = "English";
    std::map<std::string, Table, std::less<>> tables;  // read on first use
    int revision = 0;
};
State& S() {
    static State s;
    return s;
}

FURROW_STATIC_RESET([] {
    S().language = "English";
    S().tables.clear();
    // Counts on instead of returning to zero, so a number remembered from before the reset no
    // longer matches.
    ++S().revision;
})

const Table& TableOf(std::string_view language) {
    auto& tables = S().tables;
    if (auto it = tables.find(language); it != tables.end()) return it->second;
    // The empty entry goes in before the checks, so a file that fails to load is reported once and
    // gives an empty table until the tables are cleared. Map entries do not move, so references to
    // other tables survive the insertion.
    Table& t = tables[std::string(language)];
    if (!Localization::IsKnownLanguage(language)) return t;
    auto file = Resources::Root() / "Localization" / (std::string(language) + ".json");
    std::string error;
    auto doc = Resources::ParseFile(file, &error);
    if (!doc) {
        Log::Error("localisation: {}", error);
        return t;
    }
    if (!doc->is_object()) {
        Log::Error("localisation: {}: expected an object of key: text", file.string());
        return t;
    }
    // A value of another type costs only its own key; the rest still loads.
    for (auto it = doc->begin(); it != doc->end(); ++it) {
        if (it.value().is_string()) t.emplace(it.key(), it.value().get<std::string>());
        else Log::Error("localisation: {}: the text of '{}' is not a string", file.string(), it.key());
    }
    return t;
}

const std::string* Find(std::string_view language, std::string_view key) {
    const Table& t = TableOf(language);
    auto it = t.find(key);
    return it == t.end() ? nullptr : &it->second;
}
} // namespace

const std::vector<std::string>& Localization::languages() {
    static const std::vector<std::string> names = {"English", "Italian", "German", "French", "Spanish", "Brazilian"};
    return names;
}

bool Localization::IsKnownLanguage(std::string_view name) {
    for (const auto& l : languages())
        if (l == name) return true;
    return false;
}

const std::string& Localization::language() { return S().language; }

bool Localization::SetLanguage(std::string_view name) {
    if (!IsKnownLanguage(name)) return false;
    if (S().language != name) {
        S().language.assign(name);
        ++S().revision;
    }
    return true;
}

// An empty text counts as found and stops the fallback. When the key itself is returned, the view
// lives only as long as the caller's string.
std::string_view Localization::Get(std::string_view key) {
    if (const std::string* t = Find(S().language, key)) return *t;
    if (const std::string* t = Find("English", key)) return *t;
    return key;
}

// A missing key and an empty text look alike here; Has tells them apart.
std::string_view Localization::GetIn(std::string_view language, std::string_view key) {
    const std::string* t = Find(language, key);
    return t ? std::string_view(*t) : std::string_view();
}

bool Localization::Has(std::string_view language, std::string_view key) { return Find(language, key) != nullptr; }

std::vector<std::string> Localization::Keys(std::string_view language) {
    std::vector<std::string> keys;
    for (const auto& [k, v] : TableOf(language)) keys.push_back(k);
    return keys;
}

int Localization::revision() { return S().revision; }

void Localization::Reload() {
    S().tables.clear();
    ++S().revision;
}

} // namespace furrow
