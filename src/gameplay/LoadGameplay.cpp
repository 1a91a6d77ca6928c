/*
 * Turns Level::loadGame, which MainGameplay::LoadMainMenu sets just before loading this scene,
 * into the name of the scene to open.
 */
#include "gameplay/LoadGameplay.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "save/Level.h"

namespace furrow {

FURROW_COMPONENT(LoadGameplay)

void LoadGameplay::Start() {
    Resources::UnloadUnusedAssets();
    Engine::Get().LoadScene(Level::loadGame == 1 ? "Gameplay" : "MainMenu");
}

} // namespace furrow
