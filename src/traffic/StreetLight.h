#pragma once
// A street lamp's halos, shown exactly while it is night by the gameplay
// controller's clock (found by the object name "MainGameplay", or the game
// being played). Looked at once before the first frame, again as the game
// becomes ready (the saved hour is set while it opens), then at most every
// 10 s of game time.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include <vector>

namespace furrow {

class GameObject;
class Session;

class StreetLight : public Behaviour {
public:
    Ref<Session> main;
    float last_update = -1000;
    std::vector<Ref<GameObject>> halos;

    bool Lit() const { return lit_; }
    // Looks at the clock now and shows or hides the halos.
    void Check();

    void Configure(Config& c) override;
    void Start() override;
    void FixedUpdate() override;

private:
    bool lit_ = false;
    bool was_ready_ = false;
};

} // namespace furrow
