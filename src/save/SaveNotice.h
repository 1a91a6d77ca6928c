#pragma once
// What the player is told about saving, on top of everything on screen:
// while the store cannot be written (a read-only store, or writes that fail)
// that progress is not being saved, for as long as it lasts; for a while
// after the opening, that a damaged saved game was restored from its backup
// or, with no good backup, replaced by a new game (the damaged file is kept).
// Shows its band (a child object with the label) only while there is
// something to say.
//
// Scene file: { "type": "SaveNotice", "text": "SaveNotice/SaveNoticeText/SaveNoticeLabel",
//              "band": "SaveNotice/SaveNoticeText" }
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include <string_view>

namespace furrow {

class UILabel;

class SaveNotice : public Behaviour {
public:
    // How long the news of a restored or replaced save stays (real seconds).
    static constexpr float kNewsSeconds = 12;

    Ref<UILabel> text;     // the words
    Ref<GameObject> band;  // what is shown or hidden (the label, when not set)

    // The localisation key of the notice due after `seconds` since the
    // opening; empty for none.
    static std::string_view Due(float seconds);

    void Configure(Config& cfg) override;
    void Start() override;
    void Update() override;

private:
    void Show(std::string_view key);
    float seconds_ = 0;
    std::string_view shown_ = "-";
};

} // namespace furrow
