// The generated sample game as the tests see it: the folder the build wrote,
// and copies of it in a test's scratch folder, so that a test may change
// what it reads (or let the game make "data\") without touching the build's.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "data/common_palette/common_palette.h"
#include "data/data_path.h"
#include "data/database/database.h"
#include "data/project_read_context.h"
#include "data/system/system_data.h"
#include "platform/base/log.h"
#include "support/files.h"

namespace samplefolder {

inline std::filesystem::path Built() { return QUORVEL_SAMPLE_DIR; }

// Copies the built folder (or the parts named, e.g. "bmp") into to.
inline void Copy(const std::filesystem::path& to, const std::vector<std::string>& parts = {}) {
    std::filesystem::create_directories(to);
    const auto options = std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing;
    if (parts.empty()) {
        std::filesystem::copy(Built(), to, options);
        return;
    }
    for (const std::string& part : parts) {
        if (std::filesystem::is_directory(Built() / part)) {
            std::filesystem::create_directories(to / part);
            std::filesystem::copy(Built() / part, to / part, options);
        } else {
            std::filesystem::copy_file(Built() / part, to / part, std::filesystem::copy_options::overwrite_existing);
        }
    }
}

// The project in the current folder as the game's first start makes it:
// "default\" copied to "data\".
inline void CopyProjectAsData() {
    const auto options = std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing;
    std::filesystem::create_directories("data");
    std::filesystem::copy(Built() / "default", "data", options);
}

// Every regular file under folder, as paths relative to it, sorted.
inline std::vector<std::string> Files(const std::filesystem::path& folder) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(std::filesystem::relative(entry.path(), folder).string());
    std::sort(files.begin(), files.end());
    return files;
}

// The generated project as the game's start-up reads it: "default\" copied
// to "data\", the report log, the databases, the system data and the common
// palette; all set back afterwards.
class ProjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        Copy(".", {"default"});
        CopyProjectAsData();
        ASSERT_TRUE(InitLog("Report_Game.txt"));
        ASSERT_TRUE(g_Database.Load());
        ASSERT_TRUE(g_SystemData.Load(VecAt(g_DataPath, 35)));
        InstallProjectReadContext(false);
        ASSERT_TRUE(g_CommonPalette.Load(VecAt(g_DataPath, 7)));
    }
    void TearDown() override {
        g_Database.SetDefault();
        g_SystemData.SetDefault();
        g_CommonPalette = cCommonPalette();
        SetReadContext(nullptr);
    }
};

}  // namespace samplefolder
