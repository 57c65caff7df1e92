// Runs the independent MIDI reader (tests/reference/midi.py over Debian's
// python3-mido) on a file and returns what it prints.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace midiref {

// The interpreter that has mido: Debian's own first (a python3 earlier on
// the PATH may lack the Debian modules).
inline std::optional<std::string> Python() {
    for (const char* candidate : {"/usr/bin/python3", "python3"}) {
        const std::string probe = std::string(candidate) + " -c 'import mido' >/dev/null 2>&1";
        if (std::system(probe.c_str()) == 0) return std::string(candidate);
    }
    return std::nullopt;
}

// Empty when the reference cannot run (no mido, no reference folder).
inline std::optional<std::string> Read(const std::string& file) {
    const char* folder = std::getenv("QUORVEL_REFERENCE_DIR");
    const auto python = Python();
    if (folder == nullptr || !python) return std::nullopt;
    const std::string command = *python + " '" + folder + "/midi.py' '" + file + "' 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return std::nullopt;
    std::string out;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    if (::pclose(pipe) != 0) return "failed: " + out;
    return out;
}

}  // namespace midiref
