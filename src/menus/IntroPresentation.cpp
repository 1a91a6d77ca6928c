/*
 * Plays the logo sequence and reports its end once. Start launches the timed routine while Update
 * watches for a skip, and both end in Finish, which runs the callbacks.
 */
#include "menus/IntroPresentation.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/ui/UIRect.h"

namespace furrow {

FURROW_COMPONENT(IntroPresentation)

void IntroPresentation::Configure(Config& cfg) {
    cfg.Read("logo", logo);
    cfg.Read("fade_in", fade_in);
    cfg.Read("hold", hold);
    cfg.Read("fade_out", fade_out);
    onFinished.Configure(cfg, "onFinished");
}

void IntroPresentation::Start() {
    if (UIRect* l = logo.get()) l->alpha = 0;
    StartRoutine(Play());
}

void IntroPresentation::Update() {
    bool skip = Input::GetKeyDown(Key::Return) || Input::GetKeyDown(Key::Escape) || Input::GetButtonDown("Submit");
    for (int i = 0; i < Input::touchCount(); ++i) skip = skip || Input::GetTouch(i).phase == TouchPhase::Began;
    if (skip) Finish();
}

Routine IntroPresentation::Play() {
    float t = 0;
    auto fade = [this](float a) {
        if (UIRect* l = logo.get()) l->alpha = a;
    };
    // Unscaled time keeps the fade independent of the game's time scale. At 0.1 s of a 0.4 s fade
    // the opacity is 0.25; a length of zero skips the loop, and so the division.
    for (t = 0; t < fade_in; t += Time::unscaledDeltaTime) {
        fade(Mathf::Clamp01(t / fade_in));
        co_await NextFrame{};
    }
    fade(1);
    co_await WaitSecondsRealtime{hold};
    for (t = 0; t < fade_out; t += Time::unscaledDeltaTime) {
        fade(1 - Mathf::Clamp01(t / fade_out));
        co_await NextFrame{};
    }
    fade(0);
    Finish();
}

void IntroPresentation::Finish() {
    if (finished_) return;
    // A skip does not stop Play, which later calls Finish again; the flag, set before the
    // callbacks run, makes that call do nothing.
    finished_ = true;
    onFinished.Invoke();
}

} // namespace furrow
