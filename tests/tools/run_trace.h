// The trace of a whole-program run (QUORVEL_TRACE) as its tests read it, and
// the key scripts they write.
#pragma once

#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/files.h"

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

// A key script of taps: each key held for one frame.
inline std::string Taps(std::initializer_list<std::pair<int, const char*>> taps) {
    std::string script;
    for (const auto& [frame, key] : taps) script += std::to_string(frame) + " " + key + "\n" + std::to_string(frame + 1) + "\n";
    return script;
}

}  // namespace runtrace
