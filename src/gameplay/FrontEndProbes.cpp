// The probes of the way between scenes and of the front end:
//   level.loadGame   which scene the loading scene opens next (1 the game)
//   ui.language      the interface language shown
//   exists.NAME      1 when an object of that name exists (shown or not)
//   menu.panel       the main menu's current panel (its PanelName)
//   menu.hovered     the name of the object the keys and pad reach ("" none)
//   menu.ad_shown    1 once the promotion was considered in this visit
#include "menus/MainMenu.h"
#include "platform/core/Engine.h"
#include "platform/core/ScenarioProbes.h"
#include "platform/ui/Localization.h"
#include "platform/ui/UIKeyNavigation.h"
#include "save/Level.h"

namespace furrow {
namespace {
MainMenu* Menu() { return Engine::Get().FindObjectOfType<MainMenu>(); }
} // namespace

FURROW_PROBE("level.loadGame", [] { return std::optional<ProbeValue>(static_cast<double>(Level::loadGame)); })
FURROW_PROBE("ui.language", [] { return std::optional<ProbeValue>(ProbeValue{Localization::language()}); })
FURROW_PROBE_PREFIX("exists.", [](std::string_view name) -> std::optional<ProbeValue> {
    for (GameObject* go : Engine::Get().objects())
        if (go->name() == name) return ProbeValue{1.0};
    return ProbeValue{0.0};
})
FURROW_PROBE("menu.panel", []() -> std::optional<ProbeValue> {
    MainMenu* m = Menu();
    if (!m) return std::nullopt;
    return ProbeValue{std::string(ToString(m->currentPanel))};
})
FURROW_PROBE("menu.hovered", []() -> std::optional<ProbeValue> {
    GameObject* h = UIKeyNavigation::hovered();
    return ProbeValue{h ? h->name() : std::string()};
})
FURROW_PROBE("menu.ad_shown", []() -> std::optional<ProbeValue> {
    MainMenu* m = Menu();
    if (!m) return std::nullopt;
    return ProbeValue{m->isNotShown ? 0.0 : 1.0};
})

} // namespace furrow
