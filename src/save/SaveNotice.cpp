/*
 * Polls the key store every frame and turns its state into one notice key, touching the label and
 * band only when that key changes.
 */
#include "save/SaveNotice.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/store/KeyStore.h"
#include "platform/ui/UILabel.h"

namespace furrow {

FURROW_COMPONENT(SaveNotice)

void SaveNotice::Configure(Config& cfg) {
    cfg.Read("text", text);
    cfg.Read("band", band);
}

std::string_view SaveNotice::Due(float seconds) {
    // Failed saving outranks the news: five seconds after a damaged opening, this key still wins.
    if (!KeyStore::Saving()) return "save_not_saving";
    const KeyStore::Opening& o = KeyStore::LastOpening();
    if (o.damaged && seconds < kNewsSeconds) return o.backup.empty() ? "save_damaged" : "save_restored";
    return {};
}

void SaveNotice::Start() { Show(Due(0)); }

void SaveNotice::Update() {
    // Counted in real time: the notice stays while the game is paused.
    seconds_ += Time::unscaledDeltaTime;
    Show(Due(seconds_));
}

void SaveNotice::Show(std::string_view key) {
    // Since shown_ starts as "-", which Due does not return, the first call passes and hides the
    // band even with nothing due.
    if (key == shown_) return;
    shown_ = key;
    UILabel* label = text.get();
    if (label && !key.empty()) label->SetKey(key);
    GameObject* shownPart = band ? band.get() : label ? label->gameObject() : nullptr;
    if (shownPart) shownPart->SetActive(!key.empty());
}

} // namespace furrow
