#pragma once
// Achievements, the money leaderboard and the saved-games list of the games
// service, for the pause menu's buttons and the game (a component of the
// gameplay scene, the controller's `ach_wrapper`).
//
// It unlocks each achievement the game earns (AchievementEarned: first sale,
// wood by truck, ten fields, twenty vehicles, five million), by its
// identifier from the settings, with the service's completion notice,
// whether or not the player is signed in. The screens and the score need
// the player signed in: without, they start the sign-in instead.
#include "platform/core/Behaviour.h"
#include <string_view>

namespace furrow {

struct AchievementEarned;

class AchievementsWrapper : public Behaviour {
public:
    static constexpr int kCloudSavesShown = 15;

    void ShowAchievements();
    void ShowScores();
    // The money as the score of the money leaderboard, with an empty tag.
    void SubmitScores();
    void UnlockAchievement(std::string_view ach_id);
    // The saved-games list (15 entries, add and delete allowed).
    static void ShowCloudSaves();

    void OnAchievementEarned(const AchievementEarned& e);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace furrow
