// The probes of the first game's tutorial and of the HUD's messages:
//   tutorial.open_panels  tutorial panels open now (a new one replaces the one shown)
//   tutorial.most_open    the most tutorial panels open at the end of any frame so far
//   tutorial.panel        the index of the open tutorial panel, -1 none
//   tutorial.text         the text it shows ("" none)
//   tutorial.marker       1 while the marker in the world leads somewhere
//   tutorial.marker_distance  metres from the driven vehicle to under the marker (level)
//   messages.count        messages on the HUD now
//   messages.last         the newest of them ("" none)
//   messages.total        messages given since the game opened
//   messages.sale_summary what the grain sale's job-done panel says
#include "gameplay/HudMessages.h"
#include "gameplay/MainGameplay.h"
#include "gameplay/TutorialMarker.h"
#include "menus/FlyPanel.h"
#include "platform/core/GameObject.h"
#include "platform/core/ScenarioProbes.h"
#include "platform/ui/UILabel.h"
#include "vehicles/Vehicle.h"
#include <cmath>

namespace furrow {

namespace {

std::optional<ProbeValue> Number(double v) { return ProbeValue{v}; }

// The open tutorial panel (the last one, should there be more).
int OpenPanel(const MainGameplay& m) {
    int open = -1;
    for (size_t i = 0; i < m.Panels_Tutorial.size(); ++i)
        if (const FlyPanel* p = m.Panels_Tutorial[i].get(); p && p->active) open = static_cast<int>(i);
    return open;
}

} // namespace

FURROW_PROBE("tutorial.open_panels", []() -> std::optional<ProbeValue> {
    MainGameplay* m = MainGameplay::Find();
    if (!m) return std::nullopt;
    return Number(m->OpenTutorialPanels());
})
FURROW_PROBE("tutorial.most_open", []() -> std::optional<ProbeValue> {
    MainGameplay* m = MainGameplay::Find();
    if (!m) return std::nullopt;
    return Number(m->MostTutorialPanelsOpen());
})
FURROW_PROBE("tutorial.panel", []() -> std::optional<ProbeValue> {
    MainGameplay* m = MainGameplay::Find();
    if (!m) return std::nullopt;
    return Number(OpenPanel(*m));
})
FURROW_PROBE("tutorial.text", []() -> std::optional<ProbeValue> {
    MainGameplay* m = MainGameplay::Find();
    if (!m) return std::nullopt;
    const int i = OpenPanel(*m);
    if (i < 0) return ProbeValue{std::string()};
    GameObject* panel = m->Panels_Tutorial[static_cast<size_t>(i)]->gameObject();
    Transform* t = panel->transform()->Find("Text");
    UILabel* l = t ? t->gameObject()->GetComponent<UILabel>() : nullptr;
    return ProbeValue{l ? l->text() : std::string()};
})
FURROW_PROBE("tutorial.marker", []() -> std::optional<ProbeValue> {
    MainGameplay* m = MainGameplay::Find();
    if (!m || !m->tutorial_marker) return std::nullopt;
    return Number(m->tutorial_marker->shown() ? 1 : 0);
})
FURROW_PROBE("tutorial.marker_distance", []() -> std::optional<ProbeValue> {
    MainGameplay* m = MainGameplay::Find();
    Vehicle* v = m ? m->CurrentVehicle() : nullptr;
    if (!v || !m->tutorial_marker || !m->tutorial_marker->shown()) return std::nullopt;
    Vector3 a = m->tutorial_marker->anchor(), p = v->transform()->position();
    return Number(std::hypot(a.x - p.x, a.z - p.z));
})
FURROW_PROBE("messages.count", []() -> std::optional<ProbeValue> {
    HudMessages* h = HudMessages::Find();
    if (!h) return std::nullopt;
    return Number(static_cast<double>(h->Shown().size()));
})
FURROW_PROBE("messages.last", []() -> std::optional<ProbeValue> {
    HudMessages* h = HudMessages::Find();
    if (!h) return std::nullopt;
    std::vector<std::string> shown = h->Shown();
    return ProbeValue{shown.empty() ? std::string() : shown.back()};
})
FURROW_PROBE("messages.total", []() -> std::optional<ProbeValue> {
    HudMessages* h = HudMessages::Find();
    if (!h) return std::nullopt;
    return Number(h->total());
})

FURROW_PROBE("messages.sale_summary", []() -> std::optional<ProbeValue> {
    HudMessages* h = HudMessages::Find();
    UILabel* l = h ? h->sale_summary.get() : nullptr;
    if (!l) return std::nullopt;
    return ProbeValue{l->text()};
})

} // namespace furrow
