/*
 * Fetches the promotion in two stages, text then picture, and keeps its stored counter. Awake
 * starts Download, which publishes the name and link first and the texture last. The counter
 * methods build their key from variabila, so while it is empty they read zero and write nothing.
 * The menu polls the same fields to decide when there is something to show.
 */
#include "menus/FutureAd.h"
#include "platform/application/Application.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/net/WebRequest.h"
#include "platform/render/scene/Texture2D.h"
#include "platform/store/KeyStore.h"
#include "save/Level.h"
#include <cstdint>

namespace furrow {

FURROW_COMPONENT(FutureAd)

namespace {
bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
std::string_view Trim(std::string_view s) {
    while (!s.empty() && Blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && Blank(s.back())) s.remove_suffix(1);
    return s;
}
} // namespace

bool FutureAd::IsCounterName(std::string_view name) {
    if (name.empty() || name.size() > 24) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

// The text is split at its first two commas and each part is trimmed: " farm , abc , def" gives
// the name "farm" and the link "abc", and the rest is ignored. Without a comma the whole text is
// the name and the link is empty.
bool FutureAd::ParseText(std::string_view text, std::string& name, std::string& link) {
    size_t comma = text.find(',');
    std::string_view first = Trim(text.substr(0, comma));
    std::string_view second;
    if (comma != std::string_view::npos) {
        std::string_view rest = text.substr(comma + 1);
        second = Trim(rest.substr(0, rest.find(',')));
    }
    if (!IsCounterName(first)) return false;
    name = std::string(first);
    link = std::string(second);
    return true;
}

std::string FutureAd::CounterKey() const { return variabila.empty() ? std::string() : "futuread" + variabila; }

int FutureAd::Count() const { return variabila.empty() ? 0 : KeyStore::GetInt(CounterKey(), 0); }

void FutureAd::Follow() {
    if (variabila.empty()) return;
    if (link_app.starts_with("https://")) Application::OpenURL(link_app);
    else Log::Warn("promotion: its link is not an https address; not opened");
    // 100 is above the limit of 4 that Download and the menu test, so one follow ends the offers.
    KeyStore::SetInt(CounterKey(), kFollowed);
}

void FutureAd::CountClosed() {
    if (variabila.empty()) return;
    // The sum is made in 64 bits so that adding one to the largest int cannot overflow before the
    // clamp.
    KeyStore::SetInt(CounterKey(), Level::ClampToInt(static_cast<std::int64_t>(Count()) + 1, CounterKey()));
}

void FutureAd::CountShown() { CountClosed(); }

void FutureAd::Awake() { StartRoutine(Download()); }

void FutureAd::OnDestroy() {
    // Either request is still null if the object goes before Download has reached it.
    if (text_) text_->Abort();
    if (picture_) picture_->Abort();
}

Routine FutureAd::Download() {
    text_ = WebRequest::GetSetting("promo_text", {.maxBytes = kMaxTextBytes});
    co_await WaitUntil{[this] { return text_->isDone(); }};
    if (!text_->succeeded()) {
        Log::Info("promotion: no text ({})", text_->error());
        co_return;
    }
    std::string body = text_->text();
    if (Trim(body).empty()) co_return;
    std::string name, link;
    if (!ParseText(body, name, link)) {
        Log::Warn("promotion: the text does not name a counter of the promotion; refused");
        co_return;
    }
    // The name must be set before Count is called below, because the counter's key is built from
    // it.
    variabila = name;
    link_app = link;
    // A promotion shown five times or followed is not offered again: its
    // picture is not fetched.
    if (Count() > 4) co_return;
    picture_ = WebRequest::GetSetting("promo_picture", {.maxBytes = kMaxPictureBytes});
    co_await WaitUntil{[this] { return picture_->isDone(); }};
    auto tex = Texture2D::Create(1, 1);
    tex->SetName("promotion");
    if (!picture_->succeeded() || !tex->LoadImage(picture_->data(), false, kMaxPictureSide)) {
        Log::Info("promotion: no picture ({})", picture_->succeeded() ? "not a PNG of at most 1024 x 1024" : picture_->error());
        // With a name but no texture the menu would keep waiting for the picture; clearing the
        // name withdraws the promotion.
        variabila.clear();
        link_app.clear();
        co_return;
    }
    textura = std::move(tex);
}

} // namespace furrow
