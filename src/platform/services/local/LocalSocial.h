#pragma once
// The social network of this desktop build: there is none to reach, so it
// records what the game asks (logins with the permissions asked, shares,
// invites) in the journal `services/social.jsonl` of the data directory
// and answers as the settings say: "social_login_answer" and
// "social_share_answer", "ok" or "cancel". Answers come the next frame.
//
// A share opens the setting "social_share_address" with the shared link
// appended, through the system's browser; with no address set it is
// cancelled. A login is valid for the run (nothing of it is kept: no token,
// no name, no address). The journal holds no personal data: the
// permissions' names, the links, the answers and the local time.
#include "platform/services/SocialService.h"

namespace furrow {

class LocalSocial : public SocialService {
public:
    static constexpr const char* kJournal = "social.jsonl";
    static constexpr std::size_t kJournalLines = 500;

    void Init(bool printKeyHash) override;
    bool IsLoggedIn() const override { return loggedIn_; }
    void Login(const std::vector<std::string>& permissions, bool publish) override;
    void Share(const std::map<std::string, std::string>& content) override;
    void Invite(std::string_view appLink, std::string_view previewImage) override;
    int Logins() const override { return logins_; }
    int Shares() const override { return shares_; }
    int Invites() const override { return invites_; }

private:
    static void Record(const std::string& line);
    bool loggedIn_ = false;
    bool initialised_ = false;
    int logins_ = 0, shares_ = 0, invites_ = 0, posts_ = 0;
};

} // namespace furrow
