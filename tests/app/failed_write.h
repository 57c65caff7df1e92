// The two ways a user file's write fails on a player's machine, shared by the
// ranking and replay tests: a folder the game may not write into, and a disk
// that takes only part of the file. Either way the save reports the failure
// and the old file stays whole, with no temporary file left beside it.
#pragma once

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/files.h"

namespace failedwrite {

inline std::size_t FilesIn(const std::string& folder) {
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        (void)entry;
        ++files;
    }
    return files;
}

// save() writes something else over file (a Linux path inside folder) and
// says whether it did.
inline void ExpectBothFailuresKeepTheOldFile(const std::string& folder, const std::string& file,
                                             const std::function<bool()>& save) {
    const std::string old = testfiles::Read(file);
    ASSERT_FALSE(old.empty());
    const std::size_t files = FilesIn(folder);

    if (geteuid() != 0) {
        chmod(folder.c_str(), 0555);
        const bool saved = save();
        chmod(folder.c_str(), 0755);
        EXPECT_FALSE(saved) << "read-only folder";
        EXPECT_EQ(testfiles::Read(file), old) << "read-only folder";
    }

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 256;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool written = save();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_FALSE(written) << "full disk";
    EXPECT_EQ(testfiles::Read(file), old) << "full disk";
    EXPECT_EQ(FilesIn(folder), files) << "a temporary file was left behind";
}

}  // namespace failedwrite
