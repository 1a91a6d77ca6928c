// Asked to end from outside (a termination signal), the game in play pauses
// and saves first: the store holds the vehicle where it stood, the run ends
// with 143, and nothing was lost to the signal.
#include "platform/store/KeyStore.h"
#include "support/TempFolder.h"
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using namespace furrow;

TEST(Termination, ASignalInPlayPausesAndSavesFirst) {
    test::TempFolder tmp("sigterm");
    const auto data = tmp / "data";
    const auto scenario = tmp / "play.txt";
    {
        std::ofstream s(scenario);
        s << "set tutorial int 12\n"
             "start Gameplay\n"
             "until current.engine_on == 1 timeout 5\n"
             "wait 1\n"
             "hold PedalGasPress\n"
             "wait 3\n"
             "release PedalGasPress\n"
             // Brought to a stop, so that the vehicle stands where it is
             // printed however late the signal arrives on a busy machine.
             "hold PedalBrakePress\n"
             "until current.speed_kmh < 0.05 timeout 20\n"
             "wait 1\n"
             "expect savedonce == 0\n"
             "print current.x\n"
             "wait 200000\n";
    }
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        close(fds[0]);
        close(fds[1]);
        std::string bin = FURROW_BINARY, d = data.string(), sc = scenario.string();
        execl(bin.c_str(), bin.c_str(), "--headless", "--data-dir", d.c_str(), "--seed", "1", "--scenario", sc.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    // Read until the game says where the vehicle stands, then ask it to end.
    std::string out;
    char buf[512];
    while (out.find('\n', out.find("current.x=") == std::string::npos ? out.size() : out.find("current.x=")) ==
           std::string::npos) {
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    ASSERT_NE(out.find("current.x="), std::string::npos) << out;
    kill(pid, SIGTERM);
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << out;
    EXPECT_EQ(WEXITSTATUS(status), 143) << out;
    const float x = std::stof(out.substr(out.find("current.x=") + 10));
    ASSERT_TRUE(KeyStore::Open(data / "prefs.sqlite"));
    EXPECT_EQ(KeyStore::GetInt("savedonce", 0), 1);
    EXPECT_EQ(KeyStore::GetInt("ownedvehicle0", 0), 1);
    EXPECT_NEAR(KeyStore::GetFloat("vehicle_pos_x0", 1e9f), x, 0.5f) << "saved where it stood";
    EXPECT_GT(KeyStore::GetInt("vehiclefuel0", 0), 0);
    KeyStore::Close();
}
