/*
 * Gives a HUD tree its screen-sized frame and keeps the list of active roots sorted by
 * sortingOrder. Enabling inserts a root at its place and disabling takes it out, so the order must
 * be changed through SetSortingOrder while a root is active.
 */
#include "platform/ui/UIRoot.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Engine.h"
#include <algorithm>

namespace furrow {

FURROW_COMPONENT(UIRoot)

namespace {
std::vector<UIRoot*>& Roots() {
    static std::vector<UIRoot*> roots;
    return roots;
}
FURROW_STATIC_RESET([] { Roots().clear(); })
} // namespace

UIRoot::UIRoot() { Stretch(); }

float UIRoot::ScaleFor(int w, int h) const {
    // Keeps a zero or negative reference size out of the division.
    if (referenceWidth <= 0 || referenceHeight <= 0) return 1;
    // On 1920 x 1200 with the default reference this is min(1.5, 1.67) = 1.5.
    return std::min(w / referenceWidth, h / referenceHeight);
}

UIFrame UIRoot::RootFrame(int w, int h) const {
    UIFrame f;
    f.rect = {0, 0, static_cast<float>(w), static_cast<float>(h)};
    float s = ScaleFor(w, h);
    f.scale = {s, s};
    f.alpha = alpha;
    return f;
}

const std::vector<UIRoot*>& UIRoot::ActiveRoots() { return Roots(); }

void UIRoot::OnEnable() {
    auto& roots = Roots();
    if (std::find(roots.begin(), roots.end(), this) != roots.end()) return;
    // Keep ascending sortingOrder; equal orders in the order they arrived.
    auto at = std::upper_bound(roots.begin(), roots.end(), sortingOrder,
                               [](int order, const UIRoot* r) { return order < r->sortingOrder; });
    roots.insert(at, this);
}

void UIRoot::OnDisable() { std::erase(Roots(), this); }

void UIRoot::SetSortingOrder(int order) {
    sortingOrder = order;
    // An inactive root just stores the order; OnEnable sorts it in later.
    if (!isActiveAndEnabled()) return;
    // Removal must come first, as OnEnable leaves a listed root where it is. The root ends up
    // behind others of equal order in the list.
    OnDisable();
    OnEnable();
}

void UIRoot::Configure(Config& cfg) {
    UIRect::Configure(cfg);
    cfg.Read("referenceWidth", referenceWidth);
    cfg.Read("referenceHeight", referenceHeight);
    cfg.Read("sortingOrder", sortingOrder);
}

} // namespace furrow
