/*
 * Turns anchors, offsets and the Transform into screen rectangles. ComputeFrame climbs to the root
 * or the topmost rect, then Layout is applied on the way back down, each parent's frame feeding
 * its child. Nothing is cached, so a change to a field or Transform shows in the next query, and
 * hit tests use the same path as layout.
 */
#include "platform/ui/UIRect.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include <algorithm>

namespace furrow {

FURROW_COMPONENT(UIRect)

UIScreenRect UIScreenRect::Intersect(const UIScreenRect& a, const UIScreenRect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Rectangles that do not meet give x1 < x0 or y1 < y0; the clamp turns that negative extent
    // into 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Size (200, 40) with pivot (0.5, 0.5) gives offsets (-100, -20) and (100, 20). This is the final
// size only where the anchors coincide; anchors set apart add their share of the parent.
void UIRect::SetSize(Vector2 s) {
    offsetMin = {-s.x * pivot.x, -s.y * pivot.y};
    offsetMax = {s.x * (1 - pivot.x), s.y * (1 - pivot.y)};
}

void UIRect::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    offsetMin = offsetMax = {0, 0};
}

UIFrame UIRect::Layout(const UIFrame& parent) const {
    const UIScreenRect& p = parent.rect;
    const Vector2 s = parent.scale;
    // With a parent 1280 wide at x 0, scale 1, both anchors 0.5 and offsets -50 and 50, the edges
    // land at 590 and 690.
    float x0 = p.x + anchorMin.x * p.width + offsetMin.x * s.x;
    float y0 = p.y + anchorMin.y * p.height + offsetMin.y * s.y;
    float x1 = p.x + anchorMax.x * p.width + offsetMax.x * s.x;
    float y1 = p.y + anchorMax.y * p.height + offsetMax.y * s.y;

    UIFrame f;
    f.scale = s;
    f.angle = parent.angle;
    if (const Transform* t = transform()) {
        const Vector3& lp = t->localPosition();
        x0 += lp.x * s.x; x1 += lp.x * s.x;
        y0 += lp.y * s.y; y1 += lp.y * s.y;
        const Vector3& ls = t->localScale();
        if (ls.x != 1 || ls.y != 1) {
            // The pivot is taken after the move, so it stays put while the edges scale about it:
            // edges 100 and 200 with pivot 0.5 and scale 2 become 50 and 250.
            float px = x0 + pivot.x * (x1 - x0), py = y0 + pivot.y * (y1 - y0);
            x0 = px + (x0 - px) * ls.x; x1 = px + (x1 - px) * ls.x;
            y0 = py + (y0 - py) * ls.y; y1 = py + (y1 - py) * ls.y;
            // A negative scale mirrors the edges, which are put back in order below, while the
            // scale handed to children stays positive.
            f.scale = {s.x * std::fabs(ls.x), s.y * std::fabs(ls.y)};
        }
        const Quaternion& q = t->localRotation();
        if (q.x != 0 || q.y != 0 || q.z != 0) {
            float z = t->localEulerAngles().z;
            // Brings the angle to a signed value before summing: 350 degrees counts as -10.
            f.angle += z > 180 ? z - 360 : z;
        }
    }
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    f.rect = {x0, y0, x1 - x0, y1 - y0};
    f.alpha = parent.alpha * alpha;
    return f;
}

UIFrame UIRect::RootFrame(int w, int h) const {
    // A tree without a UIRoot lays out on the whole screen at the default
    // reference resolution.
    UIFrame f;
    f.rect = {0, 0, static_cast<float>(w), static_cast<float>(h)};
    float s = std::min(w / 1280.0f, h / 720.0f);
    f.scale = {s, s};
    return f;
}

UIFrame UIRect::ComputeFrame(int w, int h) const {
    if (isRoot()) return RootFrame(w, h);
    const UIRect* p = parentRect();
    // The qualified call uses the default whole-screen frame even if a subclass overrides
    // RootFrame.
    return Layout(p ? p->ComputeFrame(w, h) : UIRect::RootFrame(w, h));
}

UIFrame UIRect::frame() const { return ComputeFrame(Input::screenWidth(), Input::screenHeight()); }

bool UIRect::HitTest(Vector2 point) const {
    int w = Input::screenWidth(), h = Input::screenHeight();
    if (!ComputeFrame(w, h).rect.Contains(point)) return false;
    // A point on this rectangle still misses when a clipping ancestor does not contain it.
    for (const UIRect* p = parentRect(); p; p = p->parentRect())
        if (p->clipChildren && !p->ComputeFrame(w, h).rect.Contains(point)) return false;
    return true;
}

UIRect* UIRect::parentRect() const {
    if (isRoot()) return nullptr;
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (UIRect* r = t->GetComponent<UIRect>()) return r;
    return nullptr;
}

void UIRect::Configure(Config& cfg) {
    cfg.Read("anchorMin", anchorMin);
    cfg.Read("anchorMax", anchorMax);
    cfg.Read("offsetMin", offsetMin);
    cfg.Read("offsetMax", offsetMax);
    cfg.Read("pivot", pivot);
    cfg.Read("alpha", alpha);
    cfg.Read("raycastTarget", raycastTarget);
    cfg.Read("clipChildren", clipChildren);
}

} // namespace furrow
