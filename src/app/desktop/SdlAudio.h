#pragma once
// Sound out of the speakers: an SDL2 audio device whose thread pulls stereo
// float samples from the audio layer's mixer.
#include <SDL.h>

namespace furrow {

class SdlAudio {
public:
    SdlAudio() = default;
    ~SdlAudio();
    // False (and a log line) when no audio device can be opened.
    bool Open();
    int sampleRate() const { return rate_; }

private:
    static void Callback(void* self, Uint8* stream, int bytes);
    SDL_AudioDeviceID device_ = 0;
    int rate_ = 44100;
};

} // namespace furrow
