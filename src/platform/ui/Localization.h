#pragma once
// The game's texts by key, in six languages: "English", "Italian",
// "German", "French", "Spanish", "Brazilian". Each language is one JSON file
// assets/Localization/<Language>.json holding one object { "key": "text", ... }.
// A key missing from the current language falls back to English, then to the
// key itself. The tables are read on first use.
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

class Localization {
public:
    // The six language names, English first.
    static const std::vector<std::string>& languages();
    static bool IsKnownLanguage(std::string_view name);

    // The current language (English until set). Setting an unknown name
    // changes nothing and returns false.
    static const std::string& language();
    static bool SetLanguage(std::string_view name);

    // The text of a key in the current language; see the fallbacks above.
    // The view stays valid until the tables are reloaded.
    static std::string_view Get(std::string_view key);
    // The text of a key in one language only (empty when it has none).
    static std::string_view GetIn(std::string_view language, std::string_view key);
    static bool Has(std::string_view language, std::string_view key);
    // Every key of a language, sorted.
    static std::vector<std::string> Keys(std::string_view language);

    // Grows when the language changes or the tables are reloaded, so that
    // labels know to look their text up again.
    static int revision();
    // Drops the tables; the next lookup reads the files again.
    static void Reload();
};

} // namespace furrow
