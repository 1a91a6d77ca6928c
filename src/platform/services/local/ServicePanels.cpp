/*
 * Draws one reusable window and one notice bar, and lets callers fill the window with rows of text
 * and callbacks. The widgets are built once and kept apart from the state they show: Show and
 * Replace change the state, and ShowPage copies the current page of it into a fixed set of row
 * slots. Button listeners look the state up again when pressed, so they act on the rows present at
 * that moment. The Tap functions press the same buttons a player would, which puts them under the
 * same visibility rules. The notice has its own timer and does not depend on the window being
 * open.
 */
#include "platform/services/local/ServicePanels.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"
#include "platform/ui/Localization.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"
#include <algorithm>
#include <array>

namespace furrow {
namespace {

constexpr int kRows = ServicePanels::kRowsPerPage;
constexpr Color kShade{0, 0, 0, 0.6f};
constexpr Color kWindow{0.12f, 0.16f, 0.12f, 1};
// The window, below the notice across the top of the screen.
constexpr float kWindowHeight = 600, kWindowY = -40;
constexpr Color kRowColor{0.22f, 0.3f, 0.22f, 1};
constexpr Color kRowStill{0.16f, 0.2f, 0.16f, 1};
constexpr Color kButton{0.25f, 0.45f, 0.75f, 1};
constexpr Color kDelete{0.7f, 0.22f, 0.18f, 1};
constexpr Color kNotice{0.95f, 0.75f, 0.15f, 0.97f};

// The overlay's own behaviour: it takes the notice down after its time.
class ServicesOverlay : public Behaviour {
public:
    // Negative means no notice is being timed.
    float noticeUntil = -1;
    Ref<GameObject> notice;
    void Update() override {
        // Unscaled time keeps the notice's length the same when game time is slowed or stopped.
        if (noticeUntil >= 0 && Time::unscaledTime >= noticeUntil) {
            noticeUntil = -1;
            if (GameObject* n = notice.get()) n->SetActive(false);
        }
    }
};

// The arrays are indexed by slot on the page, not by row. The references can go empty when their
// objects are destroyed, so users test them first.
struct Widgets {
    Ref<GameObject> root, screen, notice, prev, next, add, close;
    Ref<UILabel> title, page, noticeText;
    std::array<Ref<GameObject>, kRows> rows, deletes;
    std::array<Ref<UILabel>, kRows> rowText;
    std::array<Ref<UISprite>, kRows> rowSprite;
    Ref<ServicesOverlay> overlay;
};

// `page` counts from zero. The row in slot i is page * kRows + i, so slot 2 of page 1 is rows[10].
struct State {
    ServicePanels::Screen shown = ServicePanels::Screen::None;
    std::vector<ServicePanels::Row> rows;
    std::function<void()> onAdd;
    int page = 0;
    std::string noticeText;
};

Widgets& W() {
    static Widgets w;
    return w;
}
State& S() {
    static State s;
    return s;
}

// Both are reset together: without a root the next Build makes new widgets, and no rows or
// callbacks are left over to appear in them.
FURROW_STATIC_RESET([] {
    W() = Widgets{};
    S() = State{};
})

GameObject* Make(std::string name, GameObject* parent) {
    return Engine::Get().CreateObject(std::move(name), parent ? parent->transform() : nullptr, false);
}

// With both anchors at one point the size is fixed and the offsets lie half of it to each side.
// For the notice, center {0, -60} and size {640, 72} give offsets {-320, -96} and {320, -24} from
// the top middle.
void Place(UIRect* r, Vector2 anchor, Vector2 center, Vector2 size) {
    r->anchorMin = r->anchorMax = anchor;
    r->offsetMin = center - size * 0.5f;
    r->offsetMax = center + size * 0.5f;
}

UISprite* Sprite(GameObject* go, Color c, float radius = 8) {
    UISprite* s = go->AddComponent<UISprite>();
    s->color = c;
    s->cornerRadius = radius;
    return s;
}

UILabel* Label(GameObject* parent, std::string name, float size, TextAnchor align = TextAnchor::MiddleCenter) {
    GameObject* go = Make(std::move(name), parent);
    UILabel* l = go->AddComponent<UILabel>();
    // Stretch comes first so that the side margins set after it are the ones that stand.
    l->Stretch();
    l->offsetMin = {12, 0};
    l->offsetMax = {-12, 0};
    l->fontSize = size;
    l->alignment = align;
    return l;
}

// A button acts on the release of a press that began on it while it is
// shown (a button hidden while pressed is released without acting).
GameObject* Button(GameObject* parent, std::string name, std::string_view key, Color c, Vector2 at, Vector2 size,
                   std::function<void()> act) {
    GameObject* go = Make(name, parent);
    UISprite* s = Sprite(go, c);
    Place(s, {0.5f, 0.5f}, at, size);
    s->raycastTarget = true;
    UIButton* b = go->AddComponent<UIButton>();
    // The listener keeps a Ref and tests it on release, rather than relying on a raw pointer to
    // the button.
    Ref<GameObject> self = go;
    b->AddPressListener([self, act](bool down) {
        if (down || !act) return;
        if (GameObject* g = self.get(); g && g->activeInHierarchy()) act();
    });
    // An empty key makes no label; the delete buttons use this and add their own "X", which is not
    // localised.
    if (!key.empty()) Label(go, name + "_text", 22)->SetKey(key);
    return go;
}

void ShowPage();

void Build() {
    Widgets& w = W();
    // Does nothing while the root exists, so it can be called before each showing. Once the root
    // is gone, all references are cleared and the whole tree is made again.
    if (w.root) return;
    w = Widgets{};
    GameObject* root = Make("ServicesOverlay", nullptr);
    UIRoot* ui = root->AddComponent<UIRoot>();
    ui->sortingOrder = 900;
    w.overlay = root->AddComponent<ServicesOverlay>();
    w.root = root;

    GameObject* screen = Make("services_screen", root);
    UISprite* shade = Sprite(screen, kShade, 0);
    shade->Stretch();
    shade->raycastTarget = true;  // nothing behind the screen takes a touch
    w.screen = screen;
    GameObject* window = Make("services_window", screen);
    Place(Sprite(window, kWindow, 14), {0.5f, 0.5f}, {0, kWindowY}, {760, kWindowHeight});
    GameObject* titleBar = Make("services_title_bar", window);
    Place(Sprite(titleBar, kRowStill, 10), {0.5f, 1}, {0, -40}, {720, 56});
    UILabel* title = Label(titleBar, "services_title", 30);
    w.title = title;
    for (int i = 0; i < kRows; ++i) {
        GameObject* row = Make("services_row" + std::to_string(i), window);
        UISprite* s = Sprite(row, kRowColor);
        // Rows are 48 high and 56 apart, leaving gaps of 8: slot 0 is centred 110 below the
        // window's top edge, slot 1 at 166.
        Place(s, {0.5f, 1}, {-30, -110.0f - 56.0f * static_cast<float>(i)}, {660, 48});
        s->raycastTarget = true;
        UIButton* b = row->AddComponent<UIButton>();
        Ref<GameObject> self = row;
        b->AddPressListener([self, i](bool down) {
            if (down || !self || !self->activeInHierarchy()) return;
            State& st = S();
            // Worked out at the time of the press, because the same slot stands for another row
            // after paging or Replace.
            size_t at = static_cast<size_t>(st.page * kRows + i);
            if (at < st.rows.size() && st.rows[at].onPick) {
                auto pick = st.rows[at].onPick;  // the screen may close inside
                pick();
            }
        });
        w.rows[static_cast<size_t>(i)] = row;
        w.rowSprite[static_cast<size_t>(i)] = s;
        w.rowText[static_cast<size_t>(i)] = Label(row, "services_row_text" + std::to_string(i), 22, TextAnchor::MiddleLeft);
        // This button is anchored to the window's middle and the row to its top edge, so half the
        // window height is added to line them up: for slot 0, 300 - 110 = 190 above the middle is
        // the same height as 110 below the top. A change to the row spacing has to be made in both
        // places.
        GameObject* del = Button(window, "services_delete" + std::to_string(i), "", kDelete,
                                 {335, kWindowHeight / 2 - 110.0f - 56.0f * static_cast<float>(i)}, {48, 48}, [i] {
                                     State& st = S();
                                     size_t at = static_cast<size_t>(st.page * kRows + i);
                                     if (at < st.rows.size() && st.rows[at].onDelete) {
                                         // Copied before the call, since a callback that calls
                                         // Replace or Close destroys the stored function while it
                                         // is running.
                                         auto del = st.rows[at].onDelete;
                                         del();
                                     }
                                 });
        Label(del, "services_delete_text" + std::to_string(i), 24)->SetText("X");
        w.deletes[static_cast<size_t>(i)] = del;
    }
    w.prev = Button(window, "services_prev", "services_previous", kButton, {-300, -250}, {120, 56}, [] {
        if (S().page > 0) --S().page;
        ShowPage();
    });
    w.next = Button(window, "services_next", "services_next", kButton, {-160, -250}, {120, 56}, [] {
        if (S().page + 1 < ServicePanels::Pages()) ++S().page;
        ShowPage();
    });
    GameObject* page = Make("services_page_holder", window);
    Place(page->AddComponent<UIRect>(), {0.5f, 0.5f}, {-20, -250}, {120, 56});
    w.page = Label(page, "services_page", 22);
    w.add = Button(window, "services_add", "services_add", kButton, {140, -250}, {150, 56}, [] {
        // Also called through a copy, because Show and Close both overwrite the stored callback.
        if (auto add = S().onAdd) add();
    });
    w.close = Button(window, "services_close", "services_close", kButton, {290, -250}, {130, 56},
                     [] { ServicePanels::Close(); });

    // A child of the root, not of the screen, so closing the window does not take the notice away.
    GameObject* notice = Make("services_notice", root);
    Place(Sprite(notice, kNotice, 12), {0.5f, 1}, {0, -60}, {640, 72});
    w.noticeText = Label(notice, "services_notice_text", 26);
    w.noticeText->color = Color::black();
    w.notice = notice;
    w.overlay->notice = notice;

    Engine::Get().DontDestroyOnLoad(root);
    // Both parts start hidden before the root is activated, so building for a notice does not
    // flash an empty window, or the reverse.
    screen->SetActive(false);
    notice->SetActive(false);
    Engine::Get().Activate(root);
}

void ShowPage() {
    Widgets& w = W();
    State& st = S();
    if (!w.root) return;
    const int pages = ServicePanels::Pages();
    // Keeps the page valid after rows have gone: with 17 rows the last page is index 2, and
    // deleting one leaves 16 rows on two pages, so the view falls back to index 1.
    st.page = std::clamp(st.page, 0, pages - 1);
    for (int i = 0; i < kRows; ++i) {
        const size_t at = static_cast<size_t>(st.page * kRows + i);
        const bool has = at < st.rows.size();
        if (GameObject* row = w.rows[static_cast<size_t>(i)].get()) row->SetActive(has);
        // `has` must be tested first, as it guards the index into the rows.
        if (GameObject* del = w.deletes[static_cast<size_t>(i)].get()) del->SetActive(has && st.rows[at].onDelete);
        // An unused slot keeps its old text and colour, which do not show because the slot is
        // hidden.
        if (!has) continue;
        if (UILabel* l = w.rowText[static_cast<size_t>(i)].get()) l->SetText(st.rows[at].text);
        // Rows without a pick callback get the duller colour, so the player can see that they do
        // not respond.
        if (UISprite* s = w.rowSprite[static_cast<size_t>(i)].get()) s->color = st.rows[at].onPick ? kRowColor : kRowStill;
    }
    if (GameObject* g = w.prev.get()) g->SetActive(st.page > 0);
    if (GameObject* g = w.next.get()) g->SetActive(st.page + 1 < pages);
    if (UILabel* l = w.page.get()) l->SetText(std::to_string(st.page + 1) + " / " + std::to_string(pages));
    if (GameObject* g = w.add.get()) g->SetActive(static_cast<bool>(st.onAdd));
}

// Goes through the button's own press and release, so its listeners run as for a real tap. False
// means the button is missing or hidden; true says only that it was pressed, not that a callback
// was set.
bool Tap(const Ref<GameObject>& go) {
    GameObject* g = go.get();
    UIButton* b = g ? g->GetComponent<UIButton>() : nullptr;
    if (!b || !g->activeInHierarchy()) return false;
    b->Press();
    b->Release();
    return true;
}

// The index of a row by id, or -1.
int RowOf(std::string_view id) {
    // When ids repeat, the first row with the id is the one found.
    const auto& rows = S().rows;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].id == id) return static_cast<int>(i);
    return -1;
}

// Pages to the row as a player would, with the page buttons.
bool PageTo(int row) {
    // Row 19 is on page 19 / 8 = 2, so from page 0 this takes two taps on the next button.
    const int want = row / kRows;
    // The guard bounds the loop at 100 taps; a row further away than that gives false.
    for (int guard = 0; guard < 100 && S().page != want; ++guard)
        if (!(S().page < want ? ServicePanels::TapNext() : ServicePanels::TapPrevious())) return false;
    return S().page == want;
}

} // namespace

void ServicePanels::Show(Screen s, std::string_view title, std::string_view titleKey, std::vector<Row> rows,
                         std::function<void()> onAdd) {
    // Must come first, as the title and the screen set below are widgets that Build creates.
    Build();
    State& st = S();
    st.shown = s;
    st.rows = std::move(rows);
    st.onAdd = std::move(onAdd);
    st.page = 0;
    Widgets& w = W();
    if (UILabel* l = w.title.get()) {
        if (!titleKey.empty()) l->SetKey(titleKey);
        else l->SetText(title);
    }
    // Passing Screen::None hides the window while still storing the rows given.
    if (GameObject* g = w.screen.get()) g->SetActive(s != Screen::None);
    ShowPage();
}

// Title, add button callback and shown screen stay as they are. Before anything has been built,
// only the stored rows change.
void ServicePanels::Replace(std::vector<Row> rows) {
    S().rows = std::move(rows);
    ShowPage();
}

void ServicePanels::Close() {
    State& st = S();
    st.shown = Screen::None;
    // Dropping the rows and the add callback also releases whatever their functions captured.
    st.rows.clear();
    st.onAdd = nullptr;
    if (GameObject* g = W().screen.get()) g->SetActive(false);
}

ServicePanels::Screen ServicePanels::Shown() {
    // Gone with its engine: nothing is shown.
    if (!W().screen) return Screen::None;
    return S().shown;
}
int ServicePanels::Page() { return S().page; }
// Rounds up, with at least one page: 0 rows give 1, 8 give 1 and 9 give 2. ShowPage needs that
// minimum, since its clamp would otherwise have an upper bound of -1.
int ServicePanels::Pages() { return std::max(1, static_cast<int>((S().rows.size() + kRows - 1) / kRows)); }
const std::vector<ServicePanels::Row>& ServicePanels::Rows() { return S().rows; }

// A second notice replaces the text of the first and starts the full time again; notices are not
// queued.
void ServicePanels::ShowNotice(std::string_view text) {
    Build();
    Widgets& w = W();
    S().noticeText = std::string(text);
    if (UILabel* l = w.noticeText.get()) l->SetText(text);
    if (GameObject* n = w.notice.get()) n->SetActive(true);
    if (ServicesOverlay* o = w.overlay.get()) o->noticeUntil = Time::unscaledTime + kNoticeSeconds;
}

std::string ServicePanels::Notice() {
    GameObject* n = W().notice.get();
    // The stored text outlives the notice, so visibility decides whether it is returned.
    return n && n->activeInHierarchy() ? S().noticeText : std::string();
}

bool ServicePanels::TapRow(std::string_view id) {
    const int row = RowOf(id);
    // Paging comes before the tap because the slot shows this row only once its page is up. A
    // failed call may therefore still have changed the page.
    if (Shown() == Screen::None || row < 0 || !PageTo(row)) return false;
    return Tap(W().rows[static_cast<size_t>(row % kRows)]);
}

bool ServicePanels::TapDelete(std::string_view id) {
    const int row = RowOf(id);
    if (Shown() == Screen::None || row < 0 || !PageTo(row)) return false;
    // A row without a delete callback has its button hidden, so the tap returns false.
    return Tap(W().deletes[static_cast<size_t>(row % kRows)]);
}

bool ServicePanels::TapAdd() { return Shown() != Screen::None && Tap(W().add); }
bool ServicePanels::TapClose() { return Shown() != Screen::None && Tap(W().close); }
// On the last page the next button is hidden and this returns false, as TapPrevious does on the
// first.
bool ServicePanels::TapNext() { return Shown() != Screen::None && Tap(W().next); }
bool ServicePanels::TapPrevious() { return Shown() != Screen::None && Tap(W().prev); }

} // namespace furrow
