#pragma once
// A sliding panel of the gameplay scene (HUD panels, point panels, tutorial
// panels, the pause menu's panels). Show and Hide toggle the panel's root
// object `main_obj` and play its opening or closing clip; `active` says
// whether the panel counts as open. An animated Hide leaves the object
// active until the closing clip has finished; a Show in the meantime keeps
// the panel open. While the game is paused Hide is always immediate.
//
// Scene file: { "type": "FlyPanel", "main_obj": "HUD/Panel_Fuel_1",
//   "start_hidden": true, "bottom_slide": false }
// Without a configured main_obj the panel's own object is its root.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace furrow {

class UIAnimation;

class FlyPanel : public Behaviour {
public:
    bool active = false;
    bool start_hidden = false;
    Ref<UIAnimation> anim;
    Ref<GameObject> main_obj;
    bool bottom_slide = false;
    bool start_hiding = false;

    void Show(bool animated);
    void Hide(bool animated);

    void Configure(Config& cfg) override;
    void Awake() override;
    void Start() override;

private:
    void FindAnim();
    Routine SlideOut();
};

} // namespace furrow
