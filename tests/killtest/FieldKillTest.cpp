// The game killed at random moments while it works a field and at its step
// completions: every opening after a kill finds each field's status, painted
// count and ground picture in agreement and a save's keys whole, and the
// field can still be finished. (bench/bench_killtest runs hundreds of kills.)
#include "support/FieldKill.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

namespace furrow {
namespace {

namespace fs = std::filesystem;

// Under the sanitizers a round costs some five times as much; a third of the
// kills keeps the test within its time on a two-core machine and still kills
// at both kinds of moment.
#if defined(__SANITIZE_ADDRESS__)
#define FURROW_KILL_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FURROW_KILL_SANITIZED 1
#endif
#endif
#ifdef FURROW_KILL_SANITIZED
constexpr int kKills = 12, kMinKills = 10, kMinCompletionKills = 2;
constexpr int kOpeningKills = 3, kMinOpeningKills = 2;
#else
constexpr int kKills = 36, kMinKills = 30, kMinCompletionKills = 5;
constexpr int kOpeningKills = 6, kMinOpeningKills = 5;
#endif

TEST(FieldKill, EveryOpeningAfterAKillFindsTheFieldsInAgreement) {
    KeyStore::ResetInMemory();  // nothing of a store may cross a fork
    std::string tmpl = (fs::temp_directory_path() / "furrow-kill-XXXXXX").string();
    const fs::path dir = mkdtemp(tmpl.data());
    killtest::Figures fig = killtest::Run(dir / "data", kKills, 20261224, kOpeningKills);
    std::error_code ec;
    fs::remove_all(dir, ec);

    std::string problems;
    for (const std::string& p : fig.problems) problems += p + "\n";
    EXPECT_EQ(fig.disagreeing, 0) << problems;
    EXPECT_EQ(fig.stuck, 0) << problems;
    EXPECT_EQ(fig.finished, 1) << problems;
    // Every round but those killed while opening checked its opening.
    EXPECT_GE(fig.openingsChecked, fig.rounds - fig.openingKills) << problems;
    EXPECT_EQ(fig.leftoversKept, 0) << problems;
    EXPECT_EQ(fig.leftoversAtEnd, 0) << problems;
    // The kills did happen, at both kinds of moment.
    EXPECT_GE(fig.randomKills + fig.completionKills, kMinKills) << problems;
    EXPECT_GE(fig.completionKills, kMinCompletionKills) << problems;
    EXPECT_GE(fig.openingKills, kMinOpeningKills) << problems;
    std::cout << "kills: " << fig.randomKills << " at random moments, " << fig.completionKills
              << " at step completions, " << fig.openingKills
              << " while opening; openings checked: " << fig.openingsChecked
              << ", disagreeing: " << fig.disagreeing << ", finished: " << fig.finished
              << "; temporary files left by kills: " << fig.leftoversFound << ", kept: " << fig.leftoversKept << "\n";
}

} // namespace
} // namespace furrow
