/*
 * Opens the default SDL playback device and, on SDL's audio thread, fills each buffer it asks for
 * from the mixer.
 */
#include "app/desktop/SdlAudio.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Log.h"

namespace furrow {

SdlAudio::~SdlAudio() {
    if (device_) SDL_CloseAudioDevice(device_);
}

bool SdlAudio::Open() {
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudio::Callback;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!device_) {
        Log::Info("no sound: {}", SDL_GetError());
        return false;
    }
    // The device may pick its own rate; it is stored before unpausing because the callback reads
    // it.
    rate_ = have.freq;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudio::Callback(void* self, Uint8* stream, int bytes) {
    auto* a = static_cast<SdlAudio*>(self);
    // Eight bytes make one stereo frame: 8192 bytes ask for 1024.
    AudioMixer::Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)), a->rate_);
}

} // namespace furrow
