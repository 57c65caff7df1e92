// The whole-program trace of a test, written to its scratch folder while the
// object lives.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/window/frame_seams.h"
#include "support/files.h"

namespace testfiles {

class Traced {
public:
    Traced() {
        std::filesystem::remove("trace.txt");
        setenv("QUORVEL_TRACE", "trace.txt", 1);
        host::ResetFrameSeams();
    }
    ~Traced() {
        unsetenv("QUORVEL_TRACE");
        host::ResetFrameSeams();
    }
    Traced(const Traced&) = delete;
    Traced& operator=(const Traced&) = delete;
    static std::string Text() { return Read("trace.txt"); }
    static std::size_t Count(const std::string& line) {
        const std::string text = Text();
        std::size_t n = 0;
        for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
        return n;
    }
};

}  // namespace testfiles
