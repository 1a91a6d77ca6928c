#pragma once
// The camera tour at the start of the first game, handing over to the
// tutorial. Three marks with slow drifts (steps 0 to 2, each ended by a fade
// through black), then the exterior view with the first tutorial panel (3);
// closing that panel shows the plough (4) and then the steering-mode popup
// (5). Steps 6 and 7 are a short branch reached only through ShowTrailer.
//
// Each fade takes 1 s to black and 1 s back, counted in game time (a pause
// holds it); the jump to the next step happens at full black, and the step's
// timer starts there.
//
// Besides the marks, the scene gives it the black cover, the first
// tutorial panel and the steering-mode popup.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace furrow {

class FlyPanel;
class Session;
class Trailer;
class UIRect;

class CinematicIntro : public Behaviour {
public:
    static constexpr float kFadeSeconds = 1.0f;
    // The camera looks at the plough from this far off it (world axes).
    static constexpr float kPlowViewX = 5, kPlowViewY = 3, kPlowViewZ = 8;

    int status = -1;  // tour step; -1 idle
    float last_update_status = 0;
    bool change_status_sent = false;
    Ref<Session> main;
    Ref<Transform> main_camera;  // the camera the tour moves (the switcher's when not set)
    Ref<Transform> cam_pos_0, cam_pos_1, cam_pos_2, cam_pos_3;
    Ref<UIRect> black_transition;
    Ref<FlyPanel> tutorial_panel;     // the first tutorial panel
    Ref<FlyPanel> Panel_DrivingMode;  // the steering-mode popup

    void Initiate();
    // The first tutorial panel was closed: the plough, then the popup (the
    // popup at once when the starting set has no plough). Only in step 3.
    void ShowPlow();
    void ShowTrailer();
    void ChangeStatus(int s);

    // The tour has the screen (the driving HUD stays away): from the first
    // mark until the steering-mode popup has been answered.
    bool HoldsScreen() const;
    // The pause menu opened: the black cover of a fade under way steps aside
    // (it would lie over the menu); the fade itself waits, as game time does.
    void Paused();
    // The pause menu closed while the tour holds the screen: the cover of a
    // fade comes back, and the popup if the pause took it away.
    void Resumed();
    // The plough of the starting set (the first machine with roster id 7),
    // or null.
    Trailer* Plough() const;

    void Update() override;
    void Configure(Config& cfg) override;

private:
    Transform* Camera() const;
    void Drift(float right, float up);
    void HandBackCamera();
    Routine Fade(UIRect* w, float d, Transform* target, int next);
    bool fading_ = false;
};

} // namespace furrow
