// The kill test at length: hundreds of rounds of a game killed at random
// moments while it works a field and at its step completions (see
// tests/support/FieldKill.h), each opening checked for fields whose status,
// painted count and ground picture disagree and for saves that came back in
// part, and a last round that finishes a step. Not a timing: it prints the
// figures and exits 1 when anything disagreed.
//
//     bench_killtest [kills (300)] [seed] [kills while opening (kills / 6)]
#include "support/FieldKill.h"

#include <chrono>
#include <cstdlib>
#include <iostream>

int main(int argc, char** argv) {
    using namespace furrow;
    namespace fs = std::filesystem;
    const int kills = argc > 1 ? std::atoi(argv[1]) : 300;
    const std::uint32_t seed = argc > 2 ? static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10)) : 1847u;
    const int openingKills = argc > 3 ? std::atoi(argv[3]) : kills / 6;
    KeyStore::ResetInMemory();
    std::string tmpl = (fs::temp_directory_path() / "furrow-killbench-XXXXXX").string();
    const fs::path dir = mkdtemp(tmpl.data());
    const auto t0 = std::chrono::steady_clock::now();
    killtest::Figures fig = killtest::Run(dir / "data", kills, seed, openingKills);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::error_code ec;
    fs::remove_all(dir, ec);

    std::cout << "rounds " << fig.rounds << " (seed " << seed << ", " << s << " s)\n"
              << "kills at random moments    " << fig.randomKills << "\n"
              << "kills at step completions  " << fig.completionKills << "\n"
              << "kills while opening        " << fig.openingKills << "\n"
              << "openings checked           " << fig.openingsChecked << "\n"
              << "disagreeing openings       " << fig.disagreeing << "\n"
              << "children stuck             " << fig.stuck << "\n"
              << "final step finished        " << (fig.finished == 1 ? "yes" : "no") << "\n"
              << "temporary files left by kills " << fig.leftoversFound << ", still there after the next opening "
              << fig.leftoversKept << ", after the final quit " << fig.leftoversAtEnd << "\n";
    for (const std::string& p : fig.problems) std::cout << "  " << p << "\n";
    return fig.disagreeing == 0 && fig.stuck == 0 && fig.finished == 1 && fig.leftoversKept == 0 &&
                   fig.leftoversAtEnd == 0
               ? 0
               : 1;
}
