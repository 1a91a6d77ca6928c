#pragma once
// Lines an object up with an anchor once, before its first frame: its x
// becomes the anchor's, its y stays and its z becomes 0; in local
// coordinates (need_local) or in world coordinates.
//
// Scene file: { "type": "InitPosLevels", "anchor_left_point": "Path/To/Anchor", "need_local": true }
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace furrow {

class InitPosLevels : public Behaviour {
public:
    Ref<Transform> anchor_left_point;
    bool need_local = true;

    void Configure(Config& cfg) override;
    void Start() override;
};

} // namespace furrow
