/*
 * Drives the opening camera tour as a small state machine. Initiate sets step 0; Update drifts the
 * camera and, when a step's time is up, asks ChangeStatus for the next; ChangeStatus picks the
 * camera's target and starts Fade, which is where the step really changes, under black. ShowPlow
 * and ShowTrailer ask for steps from outside. The flag change_status_sent, set by these callers
 * and cleared by Fade, keeps them from starting a second fade before the step has changed.
 */
#include "menus/CinematicIntro.h"
#include "cameras/CamTouchExt.h"
#include "cameras/CameraController.h"
#include "fieldwork/Trailer.h"
#include "menus/FlyPanel.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/ui/UIRect.h"
#include "save/Level.h"
#include "session/Session.h"

namespace furrow {

FURROW_COMPONENT(CinematicIntro)

namespace {
// The roster id of the starting set's plough.
constexpr int kPlowId = 7;
} // namespace

void CinematicIntro::Configure(Config& cfg) {
    cfg.Read("main", main);
    cfg.Read("main_camera", main_camera);
    cfg.Read("cam_pos_0", cam_pos_0);
    cfg.Read("cam_pos_1", cam_pos_1);
    cfg.Read("cam_pos_2", cam_pos_2);
    cfg.Read("cam_pos_3", cam_pos_3);
    cfg.Read("black_transition", black_transition);
    cfg.Read("tutorial_panel", tutorial_panel);
    cfg.Read("Panel_DrivingMode", Panel_DrivingMode);
}

Transform* CinematicIntro::Camera() const {
    if (Transform* t = main_camera.get()) return t;
    Session* m = main.get();
    CameraController* cam = m ? m->MainCamera() : nullptr;
    return cam ? cam->transform() : nullptr;
}

Trailer* CinematicIntro::Plough() const {
    Session* m = main.get();
    if (!m) return nullptr;
    for (const Ref<Trailer>& t : m->Machineries())
        if (t && t->trailer_id == kPlowId) return t.get();
    return nullptr;
}

void CinematicIntro::Initiate() {
    status = 0;
    last_update_status = Time::time;
    change_status_sent = false;
    Session* m = main.get();
    if (!m) return;
    m->HideMainPanels(false);
    if (CameraController* cam = m->MainCamera()) cam->DisableEverything();
    Transform* c = Camera();
    if (Transform* mark = cam_pos_0.get(); c && mark) c->SetPositionAndRotation(mark->position(), mark->rotation());
}

void CinematicIntro::ShowPlow() {
    if (status != 3 || change_status_sent) return;
    // Without the plough there is nothing to show: straight to the popup.
    ChangeStatus(Plough() ? 4 : 5);
    change_status_sent = true;
}

void CinematicIntro::ShowTrailer() {
    if (change_status_sent) return;
    ChangeStatus(6);
    change_status_sent = true;
}

void CinematicIntro::ChangeStatus(int s) {
    if (s < 1 || s > 7) return;
    // Stays null for steps 3, 5, 6 and 7: Fade then makes no jump of its own, and HandBackCamera
    // places the camera for 3 and 5.
    Transform* target = nullptr;
    if (s == 1) target = cam_pos_1.get();
    if (s == 2) target = cam_pos_2.get();
    if (s == 4)
        if (Trailer* p = Plough()) target = p->transform();
    StartRoutine(Fade(black_transition.get(), kFadeSeconds, target, s));
}

bool CinematicIntro::HoldsScreen() const {
    if (status >= 0 && status <= 4) return true;
    return status == 5 && Level::GetSetDrivingPopup() == 0;
}

void CinematicIntro::Paused() {
    // Only the object is switched off. The widget keeps its alpha, so Resumed brings the cover
    // back as dark as it was.
    if (UIRect* w = black_transition.get(); w && fading_) w->gameObject()->SetActive(false);
}

void CinematicIntro::Resumed() {
    if (UIRect* w = black_transition.get(); w && fading_) w->gameObject()->SetActive(true);
    if (status == 5 && Level::GetSetDrivingPopup() == 0)
        if (FlyPanel* p = Panel_DrivingMode.get(); p && !p->active) p->Show(true);
}

void CinematicIntro::Drift(float right, float up) {
    Transform* c = Camera();
    if (!c) return;
    const float dt = Time::deltaTime;
    // Units per second along the camera's own axes. The drift runs on while the fade darkens: step
    // 0 lasts about 2.5 + 1 s, so at -0.2 the camera slides some 0.7 to its left.
    c->SetPosition(c->position() + c->right() * (right * dt));
    if (up != 0) c->SetPosition(c->position() + c->up() * (up * dt));
}

void CinematicIntro::Update() {
    const float since = Time::time - last_update_status;
    auto next = [&](float after, int s) {
        if (since > after && !change_status_sent) {
            ChangeStatus(s);
            change_status_sent = true;
        }
    };
    // Steps 3, 5 and 7 have no timer: 3 waits for ShowPlow, while 5 and 7 lead nowhere by
    // themselves.
    switch (status) {
    case 0:
        Drift(-0.2f, 0);
        next(2.5f, 1);
        break;
    case 1:
        Drift(-0.2f, 0.05f);
        next(2.0f, 2);
        break;
    case 2:
        Drift(0.2f, -0.05f);
        next(2.0f, 3);
        break;
    case 4: next(3.0f, 5); break;
    case 6: next(3.0f, 7); break;
    default: break;
    }
}

// The exterior view takes the camera again, from the last mark.
void CinematicIntro::HandBackCamera() {
    Session* m = main.get();
    CameraController* cam = m ? m->MainCamera() : nullptr;
    if (!cam) return;
    if (CamTouchExt* e = cam->cam_exterior.get()) {
        e->SetEnabled(true);
        e->Init();
    }
    // Placed after Init and before UpdateTargets, which therefore runs with the camera already on
    // the mark.
    Transform* c = Camera();
    if (Transform* mark = cam_pos_3.get(); c && mark) c->SetPositionAndRotation(mark->position(), mark->rotation());
    cam->UpdateTargets();
}

Routine CinematicIntro::Fade(UIRect* w, float d, Transform* target, int next) {
    // Held as Refs and tested again after the waits, as a fade lasts many frames and the scene may
    // change meanwhile.
    Ref<UIRect> widget = w;
    Ref<Transform> aim = target;
    fading_ = true;
    if (widget) widget->gameObject()->SetActive(true);
    float t = 0;
    while (t < d) {
        if (widget) widget->alpha = Mathf::Clamp01(t / d);
        co_await NextFrame{};
        t += Time::deltaTime;
    }
    // The loop ends without writing its last value, so full black is set here before the camera
    // jumps.
    if (widget) widget->alpha = 1;

    // Under full black.
    status = next;
    // The fade back counts towards the new step: step 1 has 2 s, and the first of them is spent
    // clearing the black.
    last_update_status = Time::time;
    Transform* c = Camera();
    if (Transform* p = aim.get(); p && c) c->SetPositionAndRotation(p->position(), p->rotation());
    Session* m = main.get();
    if (next == 3) {
        HandBackCamera();
        if (FlyPanel* p = tutorial_panel.get()) p->Show(false);
        if (Trailer* plough = Plough(); plough && m) m->NewDestination(plough->transform()->position());
    } else if (next == 4) {
        // Step 3 switched the exterior view on. It goes off again while the tour frames the
        // plough, and HandBackCamera restores it in step 5.
        if (CameraController* cam = m ? m->MainCamera() : nullptr)
            if (CamTouchExt* e = cam->cam_exterior.get()) e->SetEnabled(false);
        if (Transform* p = aim.get(); p && c) {
            // With the plough at (10, 0, 20) the camera goes to (15, 3, 28), replacing the jump
            // made above.
            c->SetPosition(p->position() + Vector3{kPlowViewX, kPlowViewY, kPlowViewZ});
            c->LookAt(*p);
        }
    } else if (next == 5) {
        HandBackCamera();
        if (CameraController* cam = m ? m->MainCamera() : nullptr) cam->ExteriorCamera();
        if (FlyPanel* p = Panel_DrivingMode.get()) p->Show(true);
    }
    // Cleared only once the new step is set up. The timed steps last 2 s or more, longer than the
    // 1 s this fade still needs, so their fades do not overlap.
    change_status_sent = false;

    const float a = widget ? widget->alpha : 0;
    t = 0;
    while (t < d) {
        if (widget) widget->alpha = a * (1 - Mathf::Clamp01(t / d));
        co_await NextFrame{};
        t += Time::deltaTime;
    }
    fading_ = false;
    if (widget) {
        widget->alpha = 0;
        widget->gameObject()->SetActive(false);
    }
}

} // namespace furrow
