#pragma once
// The binding on a button of the main menu: forwards the button's press,
// down and up, to the bound handlers of MainMenu_Buttons (each gets the
// edge), or, for an entry that names a component, runs that component's
// scene action (Options "ChangeArcader") when the button is released.
//
//   { "type": "MenuButton", "onPress": [
//       { "target": "MainMenu", "method": "BtnCareer" },
//       { "target": "Menu/Settings", "component": "Options", "method": "ChangeArcader" } ] }
#include "menus/MainMenu_Buttons.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/UIEvent.h"
#include <string>
#include <vector>

namespace furrow {

class UIButton;

class MenuButton : public Behaviour {
public:
    struct Delegate {
        Ref<MainMenu_Buttons> target;
        MainMenu_Buttons::Handler handler = nullptr;
        Ref<GameObject> object;          // for a component's action
        std::string component;
        UIEvent::Action action = nullptr;
        std::string method;
    };
    std::vector<Delegate> onPress;

    void OnPress(bool isDown);
    bool Binds(std::string_view method) const;
    UIButton* button() const;

    // The first button bound to that handler or action, also among hidden
    // objects; null when none is.
    static MenuButton* FindBound(std::string_view method);

    void Configure(Config& cfg) override;
    void Awake() override;
    void OnDestroy() override;

private:
    void Listen();
    Ref<UIButton> button_;
    int listener_ = 0;
};

} // namespace furrow
