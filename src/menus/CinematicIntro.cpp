#include "menus/CinematicIntro.h"
#include "cameras/CameraController.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Time.h"
#include "session/Session.h"

namespace furrow {

FURROW_COMPONENT(CinematicIntro)

namespace {
// Length of the stand-in tour before it hands back.
constexpr float kTourSeconds = 6.5f;
} // namespace

void CinematicIntro::Configure(Config& cfg) {
    cfg.Read("main", main);
    cfg.Read("cam_pos_0", cam_pos_0);
    cfg.Read("cam_pos_1", cam_pos_1);
    cfg.Read("cam_pos_2", cam_pos_2);
    cfg.Read("cam_pos_3", cam_pos_3);
}

void CinematicIntro::Initiate() {
    status = 0;
    last_update_status = Time::time;
    change_status_sent = false;
    Session* m = main.get();
    if (!m) return;
    m->HideMainPanels(false);
    if (CameraController* cam = m->MainCamera()) {
        cam->DisableEverything();
        if (Transform* mark = cam_pos_0.get())
            cam->transform()->SetPositionAndRotation(mark->position(), mark->rotation());
    }
}

void CinematicIntro::ShowPlow() {
    status = 4;
    change_status_sent = true;
    last_update_status = Time::time;
}

void CinematicIntro::ShowTrailer() {
    status = 6;
    change_status_sent = true;
    last_update_status = Time::time;
}

void CinematicIntro::ChangeStatus(int s) {
    if (s < 1 || s > 7) return;
    status = s;
    last_update_status = Time::time;
}

void CinematicIntro::Update() {
    if (status != 0 || Time::time - last_update_status <= kTourSeconds) return;
    // The tour is over: the exterior view, the HUD and the first tutorial panel.
    status = 3;
    Session* m = main.get();
    if (!m) return;
    if (CameraController* cam = m->MainCamera()) cam->ExteriorCamera();
    m->HideMainPanels(true);
    m->ShowTutorialPanel(0);
}

} // namespace furrow
