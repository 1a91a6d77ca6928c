#pragma once
// The ears of the game, on the main camera. Spatial sources are heard from
// the active listener's position and orientation. The game's master volume
// and pause live here: `volume` (0..1) scales everything the mixer outputs;
// while `pause` is set the mixer outputs silence and no source advances.
//
// Scene file: { "type": "AudioListener" }
#include "platform/core/Component.h"

namespace furrow {

class AudioListener : public Component {
public:
    static inline float volume = 1;
    static inline bool pause = false;

    // The listener spatial sources are heard from (the last one enabled), or null.
    static AudioListener* active();

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace furrow
