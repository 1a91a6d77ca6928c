#pragma once
// The controller of the loading scene between the main menu and a game.
// Before its first frame it unloads every asset nothing holds any more (so
// that what the scene left behind goes) and then opens the gameplay scene
// when Level::loadGame is 1, the main menu otherwise.
#include "platform/core/Behaviour.h"

namespace furrow {

class LoadGameplay : public Behaviour {
public:
    void Start() override;
};

} // namespace furrow
