// The trace of a whole-program run (QUORVEL_TRACE) as its tests read it:
// parsed into lines, or searched as the text the run wrote.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/run_game.h"

namespace runtrace {

struct TraceLine {
    int frame;
    std::string text;
};

inline std::vector<TraceLine> ReadTrace(const std::string& path) {
    std::vector<TraceLine> lines;
    std::istringstream in(testfiles::Read(path));
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t space = line.find(' ');
        if (space == std::string::npos) continue;
        lines.push_back({std::stoi(line.substr(0, space)), line.substr(space + 1)});
    }
    return lines;
}

// The frame of the first line after frame after that is text; -1 none.
inline int FrameOf(const std::vector<TraceLine>& trace, const std::string& text, int after = -1) {
    for (const TraceLine& line : trace)
        if (line.frame > after && line.text == text) return line.frame;
    return -1;
}

// The line that starts with prefix, first after frame after; empty when none.
inline std::string LineOf(const std::vector<TraceLine>& trace, const std::string& prefix, int after = -1) {
    for (const TraceLine& line : trace)
        if (line.frame > after && line.text.rfind(prefix, 0) == 0) return line.text;
    return "";
}

// The frame of the first line after frame after that starts with prefix; -1 none.
inline int FrameOfPrefix(const std::vector<TraceLine>& trace, const std::string& prefix, int after = -1) {
    for (const TraceLine& line : trace)
        if (line.frame > after && line.text.rfind(prefix, 0) == 0) return line.frame;
    return -1;
}

// How many lines of frames from to to (both in) start with prefix.
inline int CountBetween(const std::vector<TraceLine>& trace, const std::string& prefix, int from, int to) {
    return static_cast<int>(std::count_if(trace.begin(), trace.end(), [&](const TraceLine& line) {
        return line.frame >= from && line.frame <= to && line.text.rfind(prefix, 0) == 0;
    }));
}

// The first line that starts with prefix and ends with suffix; -1 none.
inline int FrameOfPath(const std::vector<TraceLine>& trace, const std::string& prefix, const std::string& suffix) {
    for (const TraceLine& line : trace)
        if (line.text.rfind(prefix, 0) == 0 && line.text.size() >= suffix.size() &&
            line.text.compare(line.text.size() - suffix.size(), suffix.size(), suffix) == 0)
            return line.frame;
    return -1;
}

// The digest lines of each attempt: from a stage set-up's replay line to the
// next miss, or to the end.
inline std::vector<std::vector<std::string>> Attempts(const std::vector<TraceLine>& trace) {
    std::vector<std::vector<std::string>> attempts;
    bool open = false;
    for (const TraceLine& line : trace) {
        if (line.text.rfind("replay ", 0) == 0 && line.text != "replay end" &&
            line.text.rfind("replay saved", 0) != 0) {
            attempts.emplace_back();
            open = true;
        } else if (line.text == "miss") {
            open = false;
        } else if (open && line.text.rfind("digest ", 0) == 0) {
            attempts.back().push_back(line.text);
        }
    }
    return attempts;
}

// The frame of the line of the trace's text that holds position at.
inline int FrameAt(const std::string& trace, std::size_t at) {
    return std::stoi(trace.substr(trace.rfind('\n', at) + 1));
}

// The frame of each line of the trace's text that ends with text, in order.
inline std::vector<int> FramesOf(const std::string& trace, const std::string& text) {
    std::vector<int> frames;
    for (std::size_t at = trace.find(" " + text + "\n"); at != std::string::npos;
         at = trace.find(" " + text + "\n", at + 1))
        frames.push_back(FrameAt(trace, at));
    return frames;
}

// A run of the game in the folder "game" (made ready by the test) with a key
// script and the dialog answers, with screenshots at the frames of shots when
// it names any; its trace.
inline std::vector<TraceLine> Play(const std::string& keys, const std::string& answers, int frames,
                                   const std::string& shots = "", const std::vector<std::string>& args = {}) {
    testfiles::Write("game/keys.txt", keys);
    testfiles::Write("game/answers.txt", answers);
    std::filesystem::remove("game/trace.txt");
    std::map<std::string, std::string> env = {{"QUORVEL_KEYS", "keys.txt"},
                                              {"QUORVEL_DIALOG", "answers.txt"},
                                              {"QUORVEL_TRACE", "trace.txt"},
                                              {"QUORVEL_FRAMES", std::to_string(frames)}};
    if (!shots.empty()) {
        env["QUORVEL_SHOTS"] = "shots";
        env["QUORVEL_SHOT_AT"] = shots;
    }
    const testgame::Run run = testgame::RunGame(QUORVEL_BINARY, "game", env, args);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0) << run.stderrText;
    return ReadTrace("game/trace.txt");
}

}  // namespace runtrace
