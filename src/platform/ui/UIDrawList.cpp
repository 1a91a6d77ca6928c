/*
 * Flattens the object trees of the active roots into a list of items to paint. Visit works out an
 * object's frame from its parent's, has Emit add the widget's items and then descends to the
 * children, so list order is paint order and later items cover earlier ones. The frame hands
 * scale, angle and alpha down the tree, while the clip pointer hands down the area left by the
 * clipping ancestors. Items point to textures and label texts instead of owning them, so they must
 * not be used after those are gone.
 */
#include "platform/ui/UIDrawList.h"
#include "platform/ui/UIKeyNavigation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIProgressBar.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/UITexture.h"

namespace furrow {

namespace {
// Only alpha is scaled: a colour with alpha 0.5 in a frame with alpha 0.5 comes out at 0.25.
Color Faded(const Color& c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }
Color Tinted(const Color& c, const Color& t, float alpha) { return {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a * alpha}; }
} // namespace

void UIDrawList::Build() { Build(Input::screenWidth(), Input::screenHeight()); }

void UIDrawList::Build(int w, int h) {
    items_.clear();
    width_ = w;
    height_ = h;
    for (UIRoot* root : UIRoot::ActiveRoots()) {
        const GameObject* go = root->gameObject();
        if (go->activeInHierarchy()) Visit(go, UIFrame{}, nullptr);
    }
}

UIDrawItem& UIDrawList::Add(UIDrawItem::Kind kind, const UIScreenRect& rect, const Color& color,
                            const UIFrame& f, const UIScreenRect* clip) {
    // The reference points into items_, so the next Add may invalidate it; finish filling one item
    // before adding another.
    UIDrawItem& it = items_.emplace_back();
    it.kind = kind;
    it.rect = rect;
    it.color = color;
    it.angle = f.angle;
    // Copied by value, because the pointer may lead to a local variable of a Visit call that ends
    // before the list is drawn.
    if (clip) { it.clip = *clip; it.clipped = true; }
    return it;
}

void UIDrawList::Visit(const GameObject* go, const UIFrame& parent, const UIScreenRect* clip) {
    UIRect* r = go->GetComponent<UIRect>();
    // A disabled rect counts as none: it draws nothing, does not clip, and its children are laid
    // out in the frame of the nearest enabled ancestor.
    if (r && !r->isActiveAndEnabled()) r = nullptr;
    UIFrame f = parent;
    if (r) f = r->isRoot() ? r->RootFrame(width_, height_) : r->Layout(parent);
    if (r && f.alpha > 0) Emit(*r, f, clip);

    UIScreenRect childClip;
    if (r && r->clipChildren) {
        // Nested clips can only shrink: an outer clip spanning x 0 to 100 and a rect spanning 50
        // to 150 leave 50 to 100 for the children. childClip stays alive until the loop over the
        // children is done.
        childClip = clip ? UIScreenRect::Intersect(*clip, f.rect) : f.rect;
        clip = &childClip;
    }
    Transform* t = go->transform();
    for (int i = 0, n = t->childCount(); i < n; ++i) {
        const GameObject* c = t->GetChild(i)->gameObject();
        if (c->activeInHierarchy()) Visit(c, f, clip);
    }
    // The object keys and the game controller reach is framed, on top.
    if (r && go == UIKeyNavigation::hovered() && f.alpha > 0) {
        const float px = f.scale.y;
        // Grows the rect by 3 reference pixels on each side. At scale 2 a 100 by 40 rect becomes
        // 112 by 52, moved 6 pixels left and down. The fill is fully transparent, so only the
        // border shows.
        UIScreenRect frame{f.rect.x - 3 * px, f.rect.y - 3 * px, f.rect.width + 6 * px, f.rect.height + 6 * px};
        UIDrawItem& it = Add(UIDrawItem::Kind::Rect, frame, Color(0, 0, 0, 0), f, clip);
        it.cornerRadius = 12 * px;
        it.borderWidth = 4 * px;
        it.borderColor = Faded(Color(1.0f, 0.8f, 0.1f, 1), f.alpha);
    }
}

void UIDrawList::Emit(const UIRect& r, const UIFrame& f, const UIScreenRect* clip) {
    const float a = f.alpha;
    // Radii, borders and font sizes are in reference pixels and follow the vertical scale: a font
    // size of 20 at scale 1.5 gives 30 screen pixels.
    const float px = f.scale.y;
    if (auto* s = dynamic_cast<const UISprite*>(&r)) {
        UIDrawItem& it = Add(UIDrawItem::Kind::Rect, f.rect, Tinted(s->color, s->tintColor, a), f, clip);
        it.cornerRadius = s->cornerRadius * px;
        it.borderWidth = s->borderWidth * px;
        it.borderColor = Tinted(s->borderColor, s->tintColor, a);
    } else if (auto* l = dynamic_cast<const UILabel*>(&r)) {
        const std::string& text = l->text();
        if (text.empty()) return;
        UIDrawItem& it = Add(UIDrawItem::Kind::Text, f.rect, Faded(l->color, a), f, clip);
        it.text = &text;
        it.fontSize = l->fontSize * px;
        it.alignment = l->alignment;
        it.wrap = l->wrap;
    } else if (auto* tx = dynamic_cast<const UITexture*>(&r)) {
        const Texture* tex = tx->texture();
        if (!tex) return;
        UIDrawItem& it = Add(UIDrawItem::Kind::Texture, f.rect, Faded(tx->color, a), f, clip);
        it.texture = tex;
        it.uv[0] = tx->uvX; it.uv[1] = tx->uvY; it.uv[2] = tx->uvWidth; it.uv[3] = tx->uvHeight;
    } else if (auto* bar = dynamic_cast<const UIProgressBar*>(&r)) {
        Add(UIDrawItem::Kind::Rect, f.rect, Faded(bar->backgroundColor, a), f, clip).cornerRadius = bar->cornerRadius * px;
        // The fill comes after the background so that it lies on top; at value 0 it is left out
        // altogether.
        if (bar->value() > 0)
            Add(UIDrawItem::Kind::Rect, bar->FillRect(f.rect), Faded(bar->fillColor, a), f, clip).cornerRadius = bar->cornerRadius * px;
    } else if (auto* sl = dynamic_cast<const UISlider*>(&r)) {
        Add(UIDrawItem::Kind::Rect, f.rect, Faded(sl->trackColor, a), f, clip);
        if (sl->value() > 0) Add(UIDrawItem::Kind::Rect, sl->FillRect(f.rect), Faded(sl->fillColor, a), f, clip);
        UIScreenRect thumb = sl->ThumbRect(f.rect, px);
        // A radius of half the width makes a square thumb round.
        Add(UIDrawItem::Kind::Rect, thumb, Faded(sl->thumbColor, a), f, clip).cornerRadius = thumb.width * 0.5f;
    }
}

} // namespace furrow
