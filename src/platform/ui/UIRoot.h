#pragma once
// The top of a HUD tree. Its rectangle is the whole screen; widgets below it
// are laid out in reference pixels (referenceWidth x referenceHeight, 1280 x
// 720 by default) scaled to the screen keeping their aspect: one reference
// pixel is min(screenWidth / referenceWidth, screenHeight / referenceHeight)
// screen pixels, and anchors take up the rest of a wider or taller screen.
//
// Roots draw and take touches in ascending `sortingOrder` (later on top);
// within a root, later siblings are on top of earlier ones, children on top
// of their parent.
//
// Scene file: { "type": "UIRoot", "referenceWidth": 1280, "referenceHeight": 720, "sortingOrder": 0 }
#include "platform/ui/UIRect.h"
#include <vector>

namespace furrow {

class UIRoot : public UIRect {
public:
    float referenceWidth = 1280;
    float referenceHeight = 720;
    int sortingOrder = 0;

    UIRoot();

    // Changes the drawing order of an active root at once.
    void SetSortingOrder(int order);

    // Screen pixels per reference pixel on a screen of that size.
    float ScaleFor(int screenWidth, int screenHeight) const;

    // The active roots in drawing order (ascending sortingOrder, then the
    // order they became active).
    static const std::vector<UIRoot*>& ActiveRoots();

    void Configure(Config& cfg) override;
    void OnEnable() override;
    void OnDisable() override;

    bool isRoot() const override { return true; }
    UIFrame RootFrame(int screenWidth, int screenHeight) const override;
};

} // namespace furrow
