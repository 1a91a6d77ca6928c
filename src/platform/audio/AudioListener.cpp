/*
 * Keeps the enabled listeners in the order they were enabled; the last is active, and disabling it
 * hands over to the one before.
 */
#include "platform/audio/AudioListener.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include <algorithm>
#include <vector>

namespace furrow {

FURROW_COMPONENT(AudioListener)

namespace {
std::vector<AudioListener*>& Live() {
    static std::vector<AudioListener*> live;
    return live;
}
FURROW_STATIC_RESET([] {
    Live().clear();
    AudioListener::volume = 1;
    AudioListener::pause = false;
})
} // namespace

AudioListener* AudioListener::active() { return Live().empty() ? nullptr : Live().back(); }

void AudioListener::OnEnable() {
    // Removing first keeps one entry per listener and moves it to the end.
    std::erase(Live(), this);
    Live().push_back(this);
}

void AudioListener::OnDisable() { std::erase(Live(), this); }

} // namespace furrow
