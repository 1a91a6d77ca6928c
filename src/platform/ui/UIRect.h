#pragma once
// The layout node of the HUD. Every widget object carries one (the drawable
// widgets derive from it). Its rectangle is placed inside the parent's
// rectangle by anchors (fractions 0..1 of the parent) and offsets in
// reference pixels (see UIRoot), like this:
//
//   anchor box = parent.min + anchorMin * parent.size .. parent.min + anchorMax * parent.size
//   rect       = anchor box grown by offsetMin (lower left) and offsetMax (upper right)
//
// The object's Transform adds an animation offset on top of the layout: its
// local position (x, y in reference pixels) moves the rectangle and its local
// scale (x, y) scales it about the pivot, children included. At rest a
// panel's local position is (0, 0, 0) and its scale 1; the panel clips of
// UIAnimation tween these and `alpha`.
//
// Screen coordinates are pixels with the origin at the lower left and y up,
// the same as Input touches.
//
// Scene file fields: "anchorMin" [x, y], "anchorMax" [x, y], "offsetMin" [x, y],
// "offsetMax" [x, y], "pivot" [x, y], "alpha", "raycastTarget" (a touch on it
// stops here instead of reaching widgets behind), "clipChildren".
#include "platform/core/Component.h"
#include "platform/math/Vector2.h"

namespace furrow {

// A rectangle in screen pixels, origin lower left.
struct UIScreenRect {
    float x = 0, y = 0, width = 0, height = 0;

    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    // The common part of two rectangles (empty, width or height 0, when none).
    static UIScreenRect Intersect(const UIScreenRect& a, const UIScreenRect& b);
    bool operator==(const UIScreenRect&) const = default;
};

// Where a rectangle sits on the screen and how much its children are scaled:
// what a parent hands down to its children during layout.
struct UIFrame {
    UIScreenRect rect;
    Vector2 scale{1, 1};  // screen pixels per reference pixel, animation scale included
    float alpha = 1;      // product of the alphas above and of this node
    float angle = 0;      // degrees, counter-clockwise, sum of the local z rotations
};

class UIRect : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 offsetMin{-50, -50};
    Vector2 offsetMax{50, 50};
    Vector2 pivot{0.5f, 0.5f};
    float alpha = 1;
    bool raycastTarget = false;
    bool clipChildren = false;

    // Sets the offsets so that the rectangle has this size (reference
    // pixels) about its pivot, keeping the pivot where it is.
    void SetSize(Vector2 size);
    Vector2 size() const { return offsetMax - offsetMin; }
    // Anchors and offsets that fill the parent.
    void Stretch();

    // The frame of this node for a parent frame.
    UIFrame Layout(const UIFrame& parent) const;
    // The frame of this node on a screen of that size, walking up the parents.
    UIFrame ComputeFrame(int screenWidth, int screenHeight) const;
    // The same on the current screen (Input::screenWidth/Height).
    UIFrame frame() const;
    UIScreenRect screenRect() const { return frame().rect; }
    // Whether the screen point lies on the rectangle (and inside every
    // clipping parent).
    bool HitTest(Vector2 screenPoint) const;

    // The nearest UIRect above this one (skipping objects without one).
    UIRect* parentRect() const;

    // Root rects (UIRoot) place themselves on the whole screen instead of
    // inside a parent.
    virtual bool isRoot() const { return false; }
    virtual UIFrame RootFrame(int screenWidth, int screenHeight) const;

    void Configure(Config& cfg) override;
};

} // namespace furrow
