#pragma once
// The binding on an on-screen button: forwards the button's press
// notification, down and up, to the list of bound handlers with the edge as
// argument. In a scene file:
//
//   { "type": "InputButton",
//     "onPress": [ { "target": "HUD/InputController", "method": "BtnWork" } ] }
//
// "target" is the object carrying the InputController, "method" the name of
// one of its handlers. The button is the UIButton on the same object.
#include "gameplay/InputController.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include <string>
#include <vector>

namespace furrow {

class UIButton;

class InputButton : public Behaviour {
public:
    struct Delegate {
        Ref<InputController> target;
        std::string method;
        InputController::Handler handler = nullptr;
        InputController::Table table = InputController::Table::Driving;
    };
    std::vector<Delegate> onPress;

    // The toolkit's press notification: runs every bound handler with the edge.
    void OnPress(bool isDown);
    // True when one of the delegates calls that handler.
    bool Binds(std::string_view method) const;
    UIButton* button() const;

    void Configure(Config& cfg) override;
    void Awake() override;
    void OnDestroy() override;

    // The first button bound to that handler, also among inactive objects
    // (scripted taps act on hidden buttons too); null when none is.
    static InputButton* FindBound(std::string_view method);

private:
    void Listen();
    Ref<UIButton> button_;
    int listener_ = 0;
};

} // namespace furrow
