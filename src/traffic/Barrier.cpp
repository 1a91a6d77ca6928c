/*
 * Plays the clip and motor sound for each opening or closing and counts the bikes inside, so that
 * only the first entry and the last exit normally move it.
 */
#include "traffic/Barrier.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"

namespace furrow {

FURROW_COMPONENT(Barrier)

void Barrier::Configure(Config& c) {
    c.Read("anim", anim);
    c.Read("sound", sound);
    c.Read("is_gate", is_gate);
    c.Read("trailer_inside", trailer_inside);
}

void Barrier::Play(const char* clip) {
    last_clip_ = clip;
    if (Animation* a = anim.get()) a->Play(clip);
}

void Barrier::Sound() {
    if (!is_gate) return;
    // A motor sound already running is not restarted.
    if (AudioSource* s = sound.get(); s && !s->isPlaying()) s->Play();
}

void Barrier::Open() {
    open_ = true;
    Play(is_gate ? "sliding_gate" : "open fast");
    Sound();
}

void Barrier::Close() {
    if (!trailer_inside) {
        open_ = false;
        Play(is_gate ? "sliding_gate_close" : "close fast");
    }
    Sound();
}

void Barrier::CloseTrailer() {
    trailer_inside = false;
    open_ = false;
    Play(is_gate ? "closing" : "close fast");
    Sound();
}

void Barrier::BikeEntered() {
    // The count rises either way; a later bike also reopens a barrier that was closed while others
    // were inside.
    if (bikes_inside_++ == 0 || !open_) Open();
}

void Barrier::BikeLeft() {
    if (bikes_inside_ == 0) return;
    if (--bikes_inside_ == 0) Close();
}

// Bikes still inside are forgotten; their later exits meet the zero check in BikeLeft.
void Barrier::OnDisable() { bikes_inside_ = 0; }

} // namespace furrow
