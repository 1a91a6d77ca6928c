#pragma once
// The camera tour at the start of the first game, handing over to the
// tutorial.
// Stub of the tour: Initiate hides the HUD and takes the camera, and after
// the tour's length hands back to the exterior view with the HUD and the
// first tutorial panel; the camera marks and fades come with the front-end
// work.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace furrow {

class Session;

class CinematicIntro : public Behaviour {
public:
    int status = -1;  // tour step; -1 idle
    float last_update_status = 0;
    bool change_status_sent = false;
    Ref<Session> main;
    Ref<Transform> cam_pos_0, cam_pos_1, cam_pos_2, cam_pos_3;

    void Initiate();
    void ShowPlow();
    void ShowTrailer();
    void ChangeStatus(int s);

    void Update() override;
    void Configure(Config& cfg) override;
};

} // namespace furrow
