#pragma once
// The screens of the local services, drawn in the game over whatever is on
// screen (the pause menu, the main menu): a window with a title, up to eight
// rows a page (previous and next pages), a close button and, where a screen
// offers them, a button on each row, a delete button beside it and an add
// button; and the completion notice of an achievement across the top for
// three seconds. They live on a UI root of their own that outlasts scene
// changes, made the first time something is shown.
//
// Object names (for the probes `shown.NAME`): "services_screen",
// "services_title", "services_row0".."services_row7" (a row's label is
// "services_row_text0".., its delete button "services_delete0"..),
// "services_prev", "services_next", "services_page", "services_add",
// "services_close", "services_notice" with "services_notice_text".
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

class ServicePanels {
public:
    enum class Screen { None, Achievements, Leaderboard, Snapshots };
    static constexpr int kRowsPerPage = 8;
    static constexpr float kNoticeSeconds = 3.0f;

    struct Row {
        std::string id;    // what the row stands for (a snapshot's name)
        std::string text;  // what it shows
        std::function<void()> onPick;    // null: the row is only shown
        std::function<void()> onDelete;  // null: no delete button
    };

    // Shows a screen (replacing the one shown) on its first page. `title` is
    // shown as given; `titleKey`, when set, is localised instead.
    static void Show(Screen s, std::string_view title, std::string_view titleKey, std::vector<Row> rows,
                     std::function<void()> onAdd = nullptr);
    // The rows of the screen shown change (a snapshot was deleted); the page
    // stays where it can.
    static void Replace(std::vector<Row> rows);
    static void Close();
    static Screen Shown();
    static int Page();
    static int Pages();
    static const std::vector<Row>& Rows();

    // The completion notice, shown for kNoticeSeconds of real time.
    static void ShowNotice(std::string_view text);
    // The notice shown, "" when none.
    static std::string Notice();

    // What a player's tap does, for scenarios: on the row of that id (paging
    // to it first), its delete button, the add, close and page buttons.
    // False when there is no such button on screen.
    static bool TapRow(std::string_view id);
    static bool TapDelete(std::string_view id);
    static bool TapAdd();
    static bool TapClose();
    static bool TapNext();
    static bool TapPrevious();
};

} // namespace furrow
