/*
 * Stands in for a social network by counting each request, writing it to a journal and, for logins
 * and shares, posting an event with the outcome. The journal line is written during the call and
 * the event is raised later from the posted callback, so a request is on record before the game
 * hears its answer. Invitations are only counted and recorded.
 */
#include "platform/services/local/LocalSocial.h"
#include "platform/application/AppSettings.h"
#include "platform/application/Application.h"
#include "platform/core/Log.h"
#include "platform/services/LocalClock.h"
#include "platform/services/PlatformServices.h"
#include "platform/services/WebAddress.h"
#include "platform/services/local/LocalFiles.h"
#include <nlohmann/json.hpp>

namespace furrow {
namespace {

using json = nlohmann::json;

json Entry(const char* what) {
    return json{{"time", LocalClock::Format(LocalClock::Now())}, {"what", what}};
}

// The negative indent keeps the object on one line, as a journal of lines needs. Invalid UTF-8 is
// replaced, where the library's default handler would throw.
std::string Dump(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

// Any value but "cancel" counts as consent.
bool Answer(const char* setting) { return AppSettings::Get(setting) != "cancel"; }

} // namespace

// The result of the write is dropped, so a journal that cannot be written does not change the
// answer the game gets.
void LocalSocial::Record(const std::string& line) {
    LocalFiles::AppendLine(LocalFiles::ServicesFolder(), kJournal, line, kJournalLines);
}

void LocalSocial::Init(bool printKeyHash) {
    if (!initialised_) Log::Info("social: the local social network is ready");
    initialised_ = true;
    // A phone's service prints the app's signing key hash for its console;
    // signing material never goes into this game's log.
    if (printKeyHash) Log::Debug("social: no key hash is printed");
}

void LocalSocial::Login(const std::vector<std::string>& permissions, bool publish) {
    ++logins_;
    const bool ok = Answer("social_login_answer");
    json e = Entry("login");
    e["permissions"] = permissions;
    e["publish"] = publish;
    e["answer"] = ok ? "ok" : "cancel";
    Record(Dump(e));
    Log::Info("social: login asked ({} permissions{})", permissions.size(), publish ? ", to publish" : "");
    // A cancelled login leaves `loggedIn_` alone, so an earlier successful one stays valid.
    PlatformServices::Post([this, ok] {
        if (ok) {
            loggedIn_ = true;
            PlatformServices::SocialLoginOpened().Raise(logins_);
        } else {
            PlatformServices::SocialLoginCancelled().Raise(logins_);
        }
    });
}

void LocalSocial::Share(const std::map<std::string, std::string>& content) {
    ++shares_;
    const std::string address = AppSettings::Get("social_share_address");
    auto link = content.find("contentURL");
    // Content without a "contentURL" is still shared, with an empty link.
    const std::string shared = link == content.end() ? std::string() : link->second;
    bool ok = Answer("social_share_answer");
    if (address.empty()) {
        Log::Info("social: no share address is set; the share is cancelled");
        // The browser is tried only when an address is set and the setting allows the share; a
        // failed opening turns the share into a cancelled one, in the journal as well as in the
        // event.
        ok = false;
    } else if (ok && !Application::OpenURL(AppendEncoded(address, shared))) {
        ok = false;
    }
    json e = Entry("share");
    e["link"] = shared;
    e["answer"] = ok ? "ok" : "cancel";
    Record(Dump(e));
    // The number moves on only for successful shares: a success, a cancel and a success give
    // "local-post-1", no identifier, then "local-post-2".
    const std::string post = ok ? "local-post-" + std::to_string(++posts_) : std::string();
    PlatformServices::Post([post, ok] {
        if (ok) PlatformServices::SocialShareSucceeded().Raise(post);
        else PlatformServices::SocialShareCancelled().Raise(0);
    });
}

void LocalSocial::Invite(std::string_view appLink, std::string_view previewImage) {
    ++invites_;
    json e = Entry("invite");
    e["app_link"] = std::string(appLink);
    e["preview"] = std::string(previewImage);
    Record(Dump(e));
    Log::Info("social: invitation to the game's app link recorded");
}

} // namespace furrow
