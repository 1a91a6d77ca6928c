#pragma once
// The marker of one field on the minimap: one of four looks by the field's
// status (unploughed, ploughed, sown or sprayed, ready), and a lock overlay
// until the field is bought.
//
// Configured fields: "status0".."status3", "locked".
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace furrow {

class MinimapFarm : public Component {
public:
    int state = 0;  // the field's status code
    Ref<GameObject> status0, status1, status2, status3;
    Ref<GameObject> locked;

    // The look shown for a status: 0 -> 0, 1 -> 1, 2 and 3 -> 2, 4 -> 3; -1
    // for any other status.
    static int VariantOf(int status);

    // Stores the status and shows its look alone; an unknown status is
    // stored and leaves the looks as they are.
    void ChangeState(int s);
    // The field was bought: the lock overlay goes.
    void Unlock();
    bool isLocked() const;

    void Configure(Config& cfg) override;
};

} // namespace furrow
