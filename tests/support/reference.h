// Runs the independent Python references under tests/reference/ with fixed
// arguments (names in the test's scratch folder) and gives what they print.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace testref {

// The references' folder: the one CTest names, else the source tree's.
inline std::string Folder() {
    const char* dir = std::getenv("QUORVEL_REFERENCE_DIR");
#ifdef QUORVEL_REFERENCE_DEFAULT
    return dir ? dir : QUORVEL_REFERENCE_DEFAULT;
#else
    return dir ? dir : "tests/reference";
#endif
}

// Debian's interpreter first: it has the Debian modules (mido).
inline std::string Python() { return access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3"; }

inline std::string Run(const std::string& script, const std::string& arguments) {
    const std::string command = Python() + " '" + Folder() + "/" + script + "' " + arguments;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot run " << command;
        return {};
    }
    std::string output;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
    EXPECT_EQ(pclose(pipe), 0) << command;
    return output;
}

// The offsets a reference writer prints, one a line (its count and length words).
inline std::vector<std::size_t> Offsets(const std::string& printed) {
    std::istringstream lines(printed);
    std::vector<std::size_t> offsets;
    for (std::size_t offset; lines >> offset;) offsets.push_back(offset);
    return offsets;
}

// The lines a reference's read command prints for each file, after its
// "== FILE" line; command is "read" and what comes before the files. The
// files go to the script in batches, so that no command line grows too long.
inline std::vector<std::vector<std::string>> ReadEach(const std::string& script, const std::string& command,
                                                      const std::vector<std::string>& files) {
    std::vector<std::vector<std::string>> readings;
    for (std::size_t first = 0; first < files.size(); first += 300) {
        std::string arguments = command;
        for (std::size_t i = first; i < files.size() && i < first + 300; ++i) arguments += " '" + files[i] + "'";
        std::istringstream in(Run(script, arguments));
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("== ", 0) == 0)
                readings.emplace_back();
            else if (!readings.empty())
                readings.back().push_back(line);
        }
    }
    return readings;
}

}  // namespace testref
