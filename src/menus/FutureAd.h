#pragma once
// The cross-promotion of the main menu: when the menu is made it downloads
// a short text from the address in the setting "promo_text", the counter's
// name and the promotion's link separated by a comma ("tractorpro,https://
// ..."), and then the picture from "promo_picture".
//
// The counter of a promotion (how often it was shown; 100 once its link was
// followed) lives in its own key space: "futuread" + the name, the name 1 to
// 24 lower-case letters and digits. A text whose name is anything else is
// refused and nothing is written. The link is opened only when it is an
// https address. The text is at most 4 KiB; the picture a PNG of at most
// 1 MiB and 1024 x 1024. Any failure leaves the promotion empty, and the
// menu never shows it.
#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"
#include <memory>
#include <string>
#include <string_view>

namespace furrow {

class Texture2D;
class WebRequest;

class FutureAd : public Behaviour {
public:
    std::string variabila;  // the counter's name ("" until the text arrived)
    std::string link_app;
    std::shared_ptr<Texture2D> textura;

    static constexpr std::size_t kMaxTextBytes = 4096;
    static constexpr std::size_t kMaxPictureBytes = 1 << 20;
    static constexpr int kMaxPictureSide = 1024;
    static constexpr int kFollowed = 100;

    // True for a counter name the promotion may use.
    static bool IsCounterName(std::string_view name);
    // Reads a promotion text into name and link; false (nothing set) when
    // the name is not a counter name.
    static bool ParseText(std::string_view text, std::string& name, std::string& link);

    // The counter's key ("futuread" + name), "" without a promotion.
    std::string CounterKey() const;
    int Count() const;
    // The player followed the link: it opens (https only) and the counter
    // becomes 100, so the promotion is never offered again.
    void Follow();
    // The player closed it: the counter grows by one.
    void CountClosed();
    // Seen once more (the menu showed it).
    void CountShown();

    void Awake() override;
    void OnDestroy() override;

private:
    Routine Download();
    std::shared_ptr<WebRequest> text_, picture_;
};

} // namespace furrow
