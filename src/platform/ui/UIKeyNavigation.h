#pragma once
// Reaching widgets without touching the screen: with a keyboard or a game
// controller. Every object that carries this component can become the
// toolkit's hovered object; once a frame (before any Update) the arrow keys
// or the pad's D-pad (named buttons "NavUp", "NavDown", "NavLeft",
// "NavRight") move the hover to the nearest such widget in that direction,
// and Return or the pad's "Submit" presses the hovered object's button while
// held. The hovered widget is drawn with a frame around it.
//
// A menu puts the hover where it wants it (SetHovered); an arrow with
// nothing hovered picks the highest widget on screen, leftmost first.
//
// Scene file: { "type": "UIKeyNavigation" }
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"

namespace furrow {

class GameObject;

class UIKeyNavigation : public Component {
public:
    // The toolkit's hovered object, or null.
    static GameObject* hovered();
    static void SetHovered(GameObject* go);
    // One step of the keys and buttons of this frame (the engine runs it).
    static void Navigate();
    // Moves the hover one step in a direction ((0, 1) up, (1, 0) right).
    static void Move(Vector2 direction);

    void Configure(Config& cfg) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

} // namespace furrow
