// The lines of a whole-program trace that contain a text, in order.
#pragma once

#include <string>
#include <vector>

namespace testtrace {

inline std::vector<std::string> Lines(const std::string& trace, const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = trace.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = trace.substr(start, end - start);
        if (line.find(text) != std::string::npos) lines.push_back(line);
    }
    return lines;
}

}  // namespace testtrace
