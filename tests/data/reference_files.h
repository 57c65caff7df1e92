// The bridge to the Python references of the project files, and the ways a
// test compares a reading: both sides read the same file and write what they
// read at version 217, so any difference in a value shows as different
// bytes.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/base/record.h"
#include "support/files.h"
#include "support/reference.h"

namespace reference {

// Runs a reference script with fixed arguments (names of the test's scratch
// folder) and gives its standard output.
inline std::string Run(const std::string& script, const std::string& arguments) { return testref::Run(script, arguments); }

// Values files are written in the program's code page, as its literals are.
inline void WriteValues(const std::string& name, const char* json) { testfiles::Write(name, json); }

inline std::string Join(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) out += " " + item;
    return out;
}

inline std::string Bytes(const cRecordWriter& out) {
    const std::vector<std::uint8_t>& bytes = out.Bytes();
    return std::string(bytes.begin(), bytes.end());
}

// A record written at the current version, as bytes.
inline std::string Written(cRecord& record) {
    cRecordWriter out("written");
    record.Write(out);
    return Bytes(out);
}

// Every prefix of a file, as files named prefix + size + ".dat".
inline std::vector<std::string> CutEverywhere(const std::string& whole, const std::string& prefix) {
    std::vector<std::string> files;
    for (std::size_t size = 0; size <= whole.size(); ++size) {
        files.push_back(prefix + std::to_string(size) + ".dat");
        testfiles::Write(files.back(), whole.substr(0, size));
    }
    return files;
}

// The offsets printed by a reference's write command.
inline std::vector<std::size_t> Offsets(const std::string& output) { return testref::Offsets(output); }

// The file with each count and length word replaced by the values that
// break them the most: a huge count, the largest signed one, and the
// smallest, which reads as negative.
inline std::vector<std::string> DamageCounts(const std::string& whole, const std::vector<std::size_t>& offsets,
                                             const std::string& prefix) {
    std::vector<std::string> files;
    for (const std::uint32_t value : {0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u}) {
        for (const std::size_t offset : offsets) {
            if (offset + 4 > whole.size()) continue;
            std::string damaged = whole;
            for (int i = 0; i < 4; ++i) damaged[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
            files.push_back(prefix + std::to_string(value) + "_" + std::to_string(offset) + ".dat");
            testfiles::Write(files.back(), damaged);
        }
    }
    return files;
}

}  // namespace reference
