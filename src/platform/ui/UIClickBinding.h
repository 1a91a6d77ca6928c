#pragma once
// Binds a button to methods of the scene's components: a tap (press and
// release on the button) runs the list of calls once, on the release. The
// methods are the actions component types offer to scenes (UIEvent,
// FURROW_UI_METHOD), so a panel's button can call its manager directly:
//
//   { "type": "UIClickBinding",
//     "onClick": [ { "target": "HUD/Panel_Animals", "component": "AnimalsManagement",
//                    "method": "BuyCows" } ] }
//
// The button is the UIButton on the same object.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/UIEvent.h"
#include <string_view>

namespace furrow {

class UIButton;

class UIClickBinding : public Behaviour {
public:
    UIEvent onClick;

    // The button's press notification: the calls run on the release.
    void OnPress(bool isDown);
    bool Calls(std::string_view method) const { return onClick.Calls(method); }
    UIButton* button() const;

    // The first binding that calls a method of that name, also among
    // inactive objects; null when there is none.
    static UIClickBinding* FindCalling(std::string_view method);

    void Configure(Config& cfg) override;
    void Awake() override;
    void OnDestroy() override;

private:
    void Listen();
    Ref<UIButton> button_;
    int listener_ = 0;
};

} // namespace furrow
