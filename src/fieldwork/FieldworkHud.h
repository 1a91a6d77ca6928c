#pragma once
// What fieldwork asks of the HUD, the minimap and the animations, in one
// place: tutorial and job panels, minimap destinations, the trailer's
// tipping animation and the first-sale achievement. Every call accepts
// absent parts (no controller, no panel) and then does nothing.
#include "platform/math/Vector3.h"
#include <string_view>

namespace furrow {

class Animator;
class FlyPanel;
class MainGameplay;

class FieldworkHud {
public:
    // Shows tutorial panel `index` of the gameplay controller, animated.
    static void ShowTutorialPanel(MainGameplay* mg, int index);
    // Shows a panel, animated.
    static void ShowPanel(FlyPanel* panel);
    // Whether a panel is up.
    static bool PanelShown(const FlyPanel* panel);
    static void NewDestination(MainGameplay* mg, const Vector3& p);
    static void DestroyLine(MainGameplay* mg);
    // Cross-fades an animator to a state over 0.1 s.
    static void CrossFade(Animator* animator, std::string_view state);
    static void UnlockFirstSale(MainGameplay* mg);
};

} // namespace furrow
