// The sample game played by the real binary in a test's scratch folder, on
// the virtual clock with a key script, and the lines of the trace it wrote.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/run_game.h"
#include "tools/sample_folder.h"

namespace samplerun {

// The trace of a run of `frames` frames of the stage given on the command
// line, with the keys of the script and any further seams.
inline std::string Play(const std::string& folder, const std::string& keys, const char* frames, const char* stage,
                        const std::map<std::string, std::string>& more = {}) {
    samplefolder::Copy(folder);
    testfiles::Write(folder + "/keys.txt", keys);
    std::map<std::string, std::string> env{{"QUORVEL_CLOCK", "virtual"},
                                           {"QUORVEL_KEYS", "keys.txt"},
                                           {"QUORVEL_TRACE", "trace.txt"},
                                           {"QUORVEL_FRAMES", frames}};
    env.insert(more.begin(), more.end());
    const testgame::Run run = testgame::RunGame(QUORVEL_BINARY, folder, env, {stage});
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0) << run.stderrText;
    return testfiles::Read(folder + "/trace.txt");
}

// The lines of a trace that contain a text, in order.
inline std::vector<std::string> Lines(const std::string& trace, const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = trace.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = trace.substr(start, end - start);
        if (line.find(text) != std::string::npos) lines.push_back(line);
    }
    return lines;
}

}  // namespace samplerun
