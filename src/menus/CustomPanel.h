#pragma once
// A sliding panel of the main menu, known by its PanelName. Show activates
// the root object `main_obj` (playing `anim_show` when animated) and runs the
// onShow callbacks; Hide plays `anim_hide` and deactivates the object once
// the clip has finished (at once when not animated), running the onHide
// callbacks at once. A Show during the slide-out does not cancel it.
//
// Scene file: { "type": "CustomPanel", "panel_name": "Panel_Garage" (or 3),
//   "main_obj": "Menu/Garage", "start_active": false,
//   "anim_show": "panel_open", "anim_hide": "panel_close",
//   "onShow": [ UIEvent entries ], "onHide": [ UIEvent entries ] }
#include "menus/PanelName.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/UIEvent.h"
#include <string>

namespace furrow {

class UIAnimation;

class CustomPanel : public Behaviour {
public:
    PanelName panel_name = PanelName::Panel_Main;
    bool is_active = false;
    bool start_active = false;
    Ref<UIAnimation> anim;
    Ref<GameObject> main_obj;
    std::string anim_show = "panel_open";
    std::string anim_hide = "panel_close";
    UIEvent onShow;
    UIEvent onHide;

    void Show(bool animated);
    void Hide(bool animated);

    void Configure(Config& cfg) override;
    void Awake() override;
    void Start() override;

private:
    Routine SlideOut();
};

} // namespace furrow
