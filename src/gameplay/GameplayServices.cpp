// The gameplay controller's side of the cloud copy: what makes a loaded
// copy playable, and what follows once one is written.
#include "gameplay/MainGameplay.h"
#include "menus/PauseMenu.h"
#include "platform/core/Log.h"
#include "platform/ui/UIRect.h"
#include "save/CloudSave.h"
#include "session/RosterTable.h"

namespace furrow {

void MainGameplay::ConnectServices() {
    CloudSave* c = cloud_save.get();
    if (!c) return;
    // A copy that owns nothing to drive would leave a game that cannot open.
    c->checkCopy = [](const CloudCopy& copy) -> std::string {
        for (int id = 0; id < RosterTable::kCount; ++id)
            if (copy.vehicles[static_cast<size_t>(id)] == 1 && RosterTable::IsDrivable(id)) return "";
        return "it owns no vehicle to drive";
    };
    Ref<MainGameplay> self = this;
    c->onLoaded = [self] {
        if (MainGameplay* m = self.get()) m->ReopenGame();
    };
}

void MainGameplay::ReopenGame() {
    if (PauseMenu* pm = pause_menu.get()) pm->RefreshStats();
    // The fields and the roster of this scene still hold the game before the
    // copy; saving them now would write it back over the loaded keys.
    StopSaving();
    if (leaving_for_menu_) return;
    leaving_for_menu_ = true;
    Log::Info("gameplay: the loaded copy opens the game again");
    UIRect* cover = load_transition.get();
    if (cover) cover->gameObject()->SetActive(true);
    StartRoutine(LoadMainMenu(cover, 1.0f, 1));
}

} // namespace furrow
