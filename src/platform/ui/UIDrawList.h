#pragma once
// What the renderer draws for the HUD, collected from the active UIRoots in
// drawing order (roots by sortingOrder, then depth first: a parent before
// its children, siblings in order). Rectangles are in screen pixels with the
// origin at the lower left (flip y for a top-left drawing API:
// top = screenHeight - rect.yMax()). Colours already include the alpha of
// the widget and of every parent. The list keeps its storage between
// frames, so building it every frame does not allocate once it has grown.
#include "platform/math/Color.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIRect.h"
#include <string>
#include <vector>

namespace furrow {

class GameObject;
class Texture;

struct UIDrawItem {
    enum class Kind { Rect, Texture, Text };
    Kind kind = Kind::Rect;
    UIScreenRect rect;
    // Drawing is limited to this rectangle when `clipped`.
    UIScreenRect clip;
    bool clipped = false;
    Color color;
    // Rect: rounded corners and border, in screen pixels.
    float cornerRadius = 0;
    float borderWidth = 0;
    Color borderColor;
    // Texture: the texture and the part of it shown (x, y, w, h in 0..1).
    const Texture* texture = nullptr;
    float uv[4] = {0, 0, 1, 1};
    // Text: points at the label's text, valid until the next engine frame.
    const std::string* text = nullptr;
    float fontSize = 0;  // screen pixels
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = false;  // broken into lines as wide as the rect, smaller where they would not fit
    // Rotation of the item about the centre of its rect, degrees counter-clockwise.
    float angle = 0;
};

class UIDrawList {
public:
    // Rebuilds the list for a screen of that size (the current screen when
    // omitted).
    void Build();
    void Build(int screenWidth, int screenHeight);
    const std::vector<UIDrawItem>& items() const { return items_; }

private:
    void Visit(const GameObject* go, const UIFrame& parent, const UIScreenRect* clip);
    void Emit(const UIRect& r, const UIFrame& f, const UIScreenRect* clip);
    UIDrawItem& Add(UIDrawItem::Kind kind, const UIScreenRect& rect, const Color& color, const UIFrame& f,
                    const UIScreenRect* clip);
    std::vector<UIDrawItem> items_;
    int width_ = 0, height_ = 0;
};

} // namespace furrow
