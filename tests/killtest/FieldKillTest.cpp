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

TEST(FieldKill, EveryOpeningAfterAKillFindsTheFieldsInAgreement) {
    KeyStore::ResetInMemory();  // nothing of a store may cross a fork
    std::string tmpl = (fs::temp_directory_path() / "furrow-kill-XXXXXX").string();
    const fs::path dir = mkdtemp(tmpl.data());
    killtest::Figures fig = killtest::Run(dir / "data", 36, 20261224, 6);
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
    EXPECT_GE(fig.randomKills + fig.completionKills, 30) << problems;
    EXPECT_GE(fig.completionKills, 5) << problems;
    EXPECT_GE(fig.openingKills, 5) << problems;
    std::cout << "kills: " << fig.randomKills << " at random moments, " << fig.completionKills
              << " at step completions, " << fig.openingKills
              << " while opening; openings checked: " << fig.openingsChecked
              << ", disagreeing: " << fig.disagreeing << ", finished: " << fig.finished
              << "; temporary files left by kills: " << fig.leftoversFound << ", kept: " << fig.leftoversKept << "\n";
}

} // namespace
} // namespace furrow
