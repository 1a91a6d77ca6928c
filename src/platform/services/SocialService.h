#pragma once
// The social network: the player's login (with the permissions the game
// asks for), the share dialog and app invitations. Answers come as
// PlatformServices signals on the main thread: SocialLoginOpened or
// SocialLoginCancelled, SocialShareSucceeded (with the post's id) or
// SocialShareCancelled.
//
// Nothing of what a login hands over (names, mail, friends, birthday,
// tokens) is kept or logged by the game, and no signing material is ever
// printed.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

class SocialService {
public:
    virtual ~SocialService() = default;

    // Starts the service; `printKeyHash` asks a phone's service to print the
    // app's signing key hash for its console (never done into the log here).
    virtual void Init(bool printKeyHash) = 0;
    virtual bool IsLoggedIn() const = 0;
    virtual void Login(const std::vector<std::string>& permissions, bool publish) = 0;
    // The share dialog with its content ("contentURL", "title", "imageURL",
    // "description").
    virtual void Share(const std::map<std::string, std::string>& content) = 0;
    virtual void Invite(std::string_view appLink, std::string_view previewImage) = 0;

    // What was asked so far (logins, shares, invites), for the probes.
    virtual int Logins() const = 0;
    virtual int Shares() const = 0;
    virtual int Invites() const = 0;
};

} // namespace furrow
