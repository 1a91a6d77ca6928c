#pragma once
// A barrier across a way: a sliding gate (the yards') or a boom (a level
// crossing's), moved by the clips of its clip player: "sliding_gate",
// "sliding_gate_close" and "closing" for a gate, "open fast" and
// "close fast" for a boom. A gate's motor sound plays while it moves.
// Bikes open a gate as they ride into its trigger (tag "barrier") and close
// it as they leave; with several inside, it closes behind the last one. A
// trailer held in it keeps it from closing until CloseTrailer.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace furrow {

class Animation;
class AudioSource;

class Barrier : public Behaviour {
public:
    Ref<Animation> anim;
    bool trailer_inside = false;
    Ref<AudioSource> sound;
    bool is_gate = true;  // a sliding gate; false: a boom

    void Open();
    // Closes unless a trailer is held in it (the gate's sound plays either way).
    void Close();
    void HoldTrailer() { trailer_inside = true; }
    void CloseTrailer();

    // A bike rode into the trigger / out of it: the gate opens for the
    // first one in and closes behind the last one out.
    void BikeEntered();
    void BikeLeft();
    int BikesInside() const { return bikes_inside_; }

    // The last clip it played ("" before any).
    const char* LastClip() const { return last_clip_; }
    bool IsOpen() const { return open_; }

    void Configure(Config& c) override;
    void OnDisable() override;

private:
    void Play(const char* clip);
    void Sound();
    const char* last_clip_ = "";
    int bikes_inside_ = 0;
    bool open_ = false;
};

} // namespace furrow
