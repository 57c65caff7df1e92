/*
 * Starts the game as a child process in a prepared folder, waits for it up to a time limit, and
 * returns how it ended with what it wrote to stderr. The child enters the folder, takes its
 * environment and streams, and then becomes the binary, while the parent only polls. Stderr
 * travels through a file in that folder, which is read once the child is gone.
 */
#include "support/run_game.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testgame {

Run RunGame(const std::string& binary, const std::string& folder, std::map<std::string, std::string> env,
            const std::vector<std::string>& args, int timeoutMs) {
    std::filesystem::create_directories(folder);
    // The child changes folder before it opens .stderr, so paths built from this one must not be
    // relative.
    const std::string absolute = std::filesystem::absolute(folder).string();
    // The smallest project, unless the test brought a folder of its own.
    if (!std::filesystem::exists(absolute + "/default") && !std::filesystem::exists(absolute + "/data")) {
        const char* reference = std::getenv("QUORVEL_REFERENCE_DIR");
        const std::string command = std::string("/usr/bin/python3 ") + (reference ? reference : QUORVEL_REFERENCE_DEFAULT) +
                                    "/game_folder.py '" + absolute + "'";
        if (std::system(command.c_str()) != 0) return Run{};
    }
    if (!env.count("XDG_RUNTIME_DIR")) {
        const std::string runtime = absolute + "/.runtime";
        std::filesystem::create_directories(runtime);
        env["XDG_RUNTIME_DIR"] = runtime;
    }
    // emplace keeps a value already in env, so a test can override either default.
    env.emplace("QUORVEL_HEADLESS", "1");
    env.emplace("QUORVEL_CLOCK", "virtual");
    const std::string errPath = absolute + "/.stderr";

    Run run;
    const pid_t pid = fork();
    if (pid == 0) {
        // _exit skips the exit handlers and buffered output that fork copied from the test
        // process. Code 120 means the folder could not be entered, 121 that the binary could not
        // be started.
        if (chdir(absolute.c_str()) != 0) _exit(120);
        for (const auto& [key, value] : env) setenv(key.c_str(), value.c_str(), 1);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (err >= 0) dup2(err, 2);
        const int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, 0);
            dup2(null, 1);
        }
        std::vector<char*> argv{const_cast<char*>(binary.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execve(binary.c_str(), argv.data(), environ);
        _exit(121);
    }
    int status = 0;
    for (int waited = 0;; ++waited) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (waited >= timeoutMs) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            run.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A game ended by a signal keeps exitCode -1 with timedOut false.
    if (!run.timedOut && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    std::ifstream in(errPath);
    run.stderrText.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return run;
}

}  // namespace testgame
