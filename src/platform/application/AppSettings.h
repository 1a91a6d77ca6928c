#pragma once
// The game's settings that are not the player's: the addresses behind the
// menu's links, the promotion's two download addresses, identifiers of
// outside services. Each is a text by name.
//
// The defaults ship in assets/Settings/game.json, one flat object of texts;
// a file settings.json in the data directory (beside the store; read without
// following a link), of the same form, overrides single entries (an
// installation points the links elsewhere). A name is a
// lower-case letter followed by lower-case letters, digits and '_'; a value
// that is not a text, or an unknown name in the data directory's file, is
// skipped with a log line. Tests and scenarios set entries for a run (Set).
#include <string>
#include <string_view>

namespace furrow {

class AppSettings {
public:
    // The setting's text, "" when it has none.
    static std::string Get(std::string_view name);
    // True when the name is one of the shipped settings.
    static bool Known(std::string_view name);
    static bool IsName(std::string_view name);
    // Sets an entry for this run (kept until Reload).
    static void Set(std::string_view name, std::string_view value);
    // Reads the files again on the next Get (a new data directory, a test).
    static void Reload();
};

} // namespace furrow
