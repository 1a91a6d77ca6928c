/*
 * Passes panel and minimap-line requests on to the gameplay controller's parts. Pointers are
 * tested before use, and a tutorial index outside Panels_Tutorial is dropped, so callers need no
 * checks of their own while a scene is still without a controller, minimap or panel.
 */
#include "fieldwork/FieldworkHud.h"

#include "cameras/Minimap.h"
#include "gameplay/MainGameplay.h"
#include "menus/FlyPanel.h"

namespace furrow {

void FieldworkHud::ShowTutorialPanel(MainGameplay* mg, int index) {
    if (!mg || index < 0 || index >= static_cast<int>(mg->Panels_Tutorial.size())) return;
    ShowPanel(mg->Panels_Tutorial[static_cast<size_t>(index)].get());
}

void FieldworkHud::ShowPanel(FlyPanel* panel) {
    if (panel) panel->Show(true);
}

bool FieldworkHud::PanelShown(const FlyPanel* panel) { return panel && panel->active; }

void FieldworkHud::NewDestination(MainGameplay* mg, const Vector3& p) {
    if (mg && mg->minimap) mg->minimap->NewDestination(p.x, p.y, p.z);
}

void FieldworkHud::DestroyLine(MainGameplay* mg) {
    if (mg && mg->minimap) mg->minimap->DestroyLine();
}

void FieldworkHud::CrossFade(Animator*, std::string_view) {}
void FieldworkHud::UnlockFirstSale(MainGameplay*) {}

} // namespace furrow
