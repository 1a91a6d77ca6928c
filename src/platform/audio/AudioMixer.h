#pragma once
// The software mixer. At the end of every frame the engine runs Sync, which
// takes what the enabled AudioSources ask for (play, stop, pause, volume,
// pitch, loop, position relative to the listener) into a fixed set of
// voices. Mix, called from the audio device's thread (or a test), renders
// the voices into interleaved stereo floats. The two meet under one short
// lock; neither allocates in steady state.
//
// Levels: a voice's gain is the source's volume (0..1), times the distance
// attenuation for its spatial part (minDistance / distance, zero beyond
// maxDistance), panned by the listener's right direction; everything is
// scaled by AudioListener::volume. While AudioListener::pause is set Mix
// outputs silence and no voice advances. Sources whose rate differs from the
// output rate are resampled linearly; pitch scales the playback speed.
namespace furrow {

class AudioSource;

class AudioMixer {
public:
    static constexpr int kVoices = 64;

    // Main thread: brings the voices in line with the sources.
    static void Sync();
    // Any thread: renders `frames` stereo frames (2 * frames floats) at
    // `sampleRate`, overwriting `out`.
    static void Mix(float* out, int frames, int sampleRate);
    // Voices in use (for tests and stats).
    static int activeVoices();
    // Stops every voice (a new engine starts silent).
    static void Reset();

private:
    friend class AudioSource;
    static void Attach(AudioSource* s);
    // Frees the source's voices at once (a disabled or destroyed source).
    static void Detach(AudioSource* s);
};

} // namespace furrow
