#pragma once
// The first scene's presentation: the logo fades in, stays, fades out, and
// then the scene's callbacks run (the intro's LoadMainMenu). A tap, Return,
// Escape or the pad's Submit skips to the end.
//
// Scene file: { "type": "IntroPresentation", "logo": "Path/To/Logo",
//   "fade_in": 0.4, "hold": 1.0, "fade_out": 0.4, "onFinished": [ UIEvent entries ] }
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/ui/UIEvent.h"

namespace furrow {

class UIRect;

class IntroPresentation : public Behaviour {
public:
    Ref<UIRect> logo;
    float fade_in = 0.4f, hold = 1.0f, fade_out = 0.4f;
    UIEvent onFinished;

    bool finished() const { return finished_; }

    void Configure(Config& cfg) override;
    void Start() override;
    void Update() override;

private:
    Routine Play();
    void Finish();
    bool finished_ = false;
};

} // namespace furrow
