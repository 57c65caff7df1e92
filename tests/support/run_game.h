// Runs the game binary headless in a folder of its own, as a player's machine
// would, with the test seams as environment variables.
#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace testgame {

struct Run {
    int exitCode = -1;
    bool timedOut = false;
    std::string stderrText;
};

// Runs binary in folder (made if missing, with the smallest project of
// tests/reference/game_folder.py when it has none) with the given extra environment
// and arguments; every run gets its own runtime folder unless env names one.
// Gives up (and kills the run) after timeoutMs.
Run RunGame(const std::string& binary, const std::string& folder, std::map<std::string, std::string> env,
            const std::vector<std::string>& args = {}, int timeoutMs = 30000);

// A key script (QUORVEL_KEYS) of taps: each key held for one frame.
//   Write("keys.txt", Taps({{20, "Z"}, {60, "X"}}))
inline std::string Taps(std::initializer_list<std::pair<int, const char*>> taps) {
    std::string script;
    for (const auto& [frame, key] : taps)
        script += std::to_string(frame) + " " + key + "\n" + std::to_string(frame + 1) + "\n";
    return script;
}

}  // namespace testgame
