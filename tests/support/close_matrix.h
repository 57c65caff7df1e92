// The whole-program close matrix: each row makes a game folder ready, runs
// the real binary on it with its seams and arguments, and the run must close
// cleanly: exit code 0, no thread left running ("did not end" in the report
// log), no sanitizer report, within two seconds (six in the sanitizer build,
// which runs the program several times slower). A row that names no frame
// closes at frame 60 should nothing else close it first; a row that closes on
// a trace line must reach that line before its last frame.
//
// A row is one line: a name, a folder (the sample game or the smallest
// project, with changes), the seams and the arguments:
//   {"title_frame_5", Sample(), {{"QUORVEL_FRAMES", "5"}}},
//   {"no_debug_bitmap", Sample({Remove("bmp/Debug.bmp")})},
// The user needs QUORVEL_BINARY and QUORVEL_SAMPLE_DIR.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/files.h"
#include "support/run_game.h"
#include "tools/sample_folder.h"

namespace closematrix {

// Changes a game folder (the current folder while it runs).
using Change = std::function<void()>;

struct Row {
    std::string name;  // letters, digits and '_': the test's name
    std::function<void(const std::filesystem::path&)> folder;
    std::map<std::string, std::string> env = {};
    std::vector<std::string> args = {};
};

inline void ApplyIn(const std::filesystem::path& folder, const std::vector<Change>& changes) {
    const auto back = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    for (const Change& change : changes) change();
    std::filesystem::current_path(back);
}

// The sample game as a second start finds it ("data\" made), then changes.
inline auto Sample(std::initializer_list<Change> changes = {}) {
    return [list = std::vector<Change>(changes)](const std::filesystem::path& folder) {
        samplefolder::Copy(folder);
        ApplyIn(folder, {[] { samplefolder::CopyProjectAsData(); }});
        ApplyIn(folder, list);
    };
}

// The smallest project; its first start asks to make "data\" (answered yes).
inline auto Smallest(std::initializer_list<Change> changes = {}) {
    return [list = std::vector<Change>(changes)](const std::filesystem::path& folder) {
        const auto run = testgame::RunGame(QUORVEL_BINARY, folder.string(), {{"QUORVEL_FRAMES", "1"}});
        ASSERT_EQ(run.exitCode, 0) << "the smallest project's first start";
        ApplyIn(folder, list);
    };
}

inline Change Remove(std::string path) {
    return [path] { std::filesystem::remove_all(path); };
}
inline Change Write(std::string path, std::string bytes) {
    return [path, bytes] { testfiles::Write(path, bytes); };
}
// The file's first bytes only.
inline Change Cut(std::string path, std::size_t keep) {
    return [path, keep] { testfiles::Write(path, testfiles::Read(path).substr(0, keep)); };
}

using testgame::Taps;

// A sanitizer's report on standard error.
inline bool SanitizerReported(const std::string& text) {
    return text.find("Sanitizer") != std::string::npos || text.find("runtime error:") != std::string::npos;
}

// Two seconds; the sanitizer build runs the program several times slower.
#ifdef __SANITIZE_ADDRESS__
inline constexpr int kCloseWithinMs = 6000;
#else
inline constexpr int kCloseWithinMs = 2000;
#endif
// A row that names no frame closes at this one (a moment on the virtual
// clock), should nothing close it before.
inline constexpr const char* kLastFrame = "60";

inline void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

// Whether the trace's close line follows a line that begins with text.
inline bool ClosedOn(const std::string& trace, const std::string& text) {
    std::istringstream in(trace);
    std::string line, before;
    while (std::getline(in, line)) {
        const std::string event = line.substr(std::min(line.find(' '), line.size() - 1) + 1);
        if (event == "close") return before.rfind(text, 0) == 0;
        before = event;
    }
    return false;
}

inline void ExpectCleanClose(const Row& row) {
    const std::filesystem::path folder = std::filesystem::absolute(row.name);
    row.folder(folder);
    if (::testing::Test::HasFatalFailure()) return;
    std::filesystem::remove(folder / "Report_Game.txt");
    auto env = row.env;
    env.emplace("QUORVEL_FRAMES", kLastFrame);
    const auto closeOn = row.env.find("QUORVEL_CLOSE_ON");
    if (closeOn != row.env.end()) env.emplace("QUORVEL_TRACE", "close_trace.txt");
    const auto run = testgame::RunGame(QUORVEL_BINARY, folder.string(), env, row.args, kCloseWithinMs);
    EXPECT_FALSE(run.timedOut) << "still running after " << kCloseWithinMs << " ms";
    EXPECT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_FALSE(SanitizerReported(run.stderrText)) << run.stderrText;
    const std::string report = testfiles::Read(folder / "Report_Game.txt");
    EXPECT_EQ(report.rfind("App : ver 217\n", 0), 0u) << report;
    EXPECT_EQ(report.find("did not end"), std::string::npos) << report;
    if (closeOn != row.env.end()) {
        // The close came from the line, not from the last frame: the seam
        // traces its close right after the line that made it.
        const std::string trace = testfiles::Read(folder / env["QUORVEL_TRACE"]);
        EXPECT_TRUE(ClosedOn(trace, closeOn->second)) << "no close on \"" << closeOn->second << "\" in\n" << trace;
    }
}

}  // namespace closematrix
