// The flow lines of a trace ("FRAME flow SERIAL FLOW start TRIGGER",
// "FRAME flow SERIAL FLOW end"), gathered per flow of one character.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace testtrace {

using FlowFrames = std::map<int, std::set<std::uint32_t>>;

// The frames in which each flow of the character with this serial started
// (or ended, with ends).
inline FlowFrames FlowLines(const std::string& trace, int serial, bool ends = false) {
    FlowFrames frames;
    std::istringstream lines(trace);
    std::string line;
    while (std::getline(lines, line)) {
        std::uint32_t frame = 0;
        int who = 0, flow = 0, consumed = 0;
        if (std::sscanf(line.c_str(), "%u flow %d %d %n", &frame, &who, &flow, &consumed) != 3 || who != serial) continue;
        const std::string rest = line.substr(static_cast<std::size_t>(consumed));
        if (rest.rfind(ends ? "end" : "start", 0) == 0) frames[flow].insert(frame);
    }
    return frames;
}

inline std::set<std::uint32_t> Within(const std::set<std::uint32_t>& frames, std::uint32_t from, std::uint32_t to) {
    return {frames.lower_bound(from), frames.upper_bound(to)};
}

}  // namespace testtrace
