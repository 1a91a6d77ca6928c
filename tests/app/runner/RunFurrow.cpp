/*
 * Forks a child whose stdout and stderr share one pipe and becomes the game binary, while the
 * parent reads that pipe to its end before waiting, so a long output cannot fill it and stall
 * both.
 */
#include "RunFurrow.h"
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>

RunResult RunFurrow(const std::vector<std::string>& args, const std::vector<std::string>& env, bool keepPermissions) {
    int fds[2];
    RunResult r;
    if (pipe(fds) != 0) return r;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        dup2(fds[1], 2);
        close(fds[0]);
        close(fds[1]);
        for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
        // Run as root, the game could write wherever the file modes say no.
        if (keepPermissions)
            for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) prctl(PR_CAPBSET_DROP, cap, 0, 0, 0);
        std::vector<char*> argv;
        std::string bin = FURROW_BINARY;
        argv.push_back(bin.data());
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(bin.c_str(), argv.data());
        _exit(127);
    }
    // While the parent held its own write end, read would never report the end of output.
    close(fds[1]);
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) r.output.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // Death by signal becomes 128 plus its number: SIGTERM (15) gives 143.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}
