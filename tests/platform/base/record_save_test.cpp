// Saving replaces a file in one step: a save that cannot be written, flushed
// or renamed says so and leaves the old file whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/base/log.h"
#include "platform/base/record.h"
#include "platform/base/record_fixture.h"
#include "platform/base/safe_file.h"
#include "support/files.h"

namespace {

namespace fs = std::filesystem;
using recordtest::cTestRecord;

class RecordSave : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(InitLog("Report_Game.txt"));
        g_nDataVersion = 217;
        fs::create_directory("user_data");
        testfiles::Write("user_data/Option.dat", "old contents");
        recordtest::SetTestValues(m_Record);
    }
    // Only the files the test made: no temporary file is left behind.
    static std::size_t EntriesIn(const char* folder) {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }
    cTestRecord m_Record;
};

TEST_F(RecordSave, ReplacesTheOldFile) {
    ASSERT_TRUE(m_Record.Save("user_data\\Option.dat"));
    cTestRecord read;
    ASSERT_TRUE(read.Load("user_data\\Option.dat"));
    EXPECT_EQ(recordtest::Dump(read), recordtest::Dump(m_Record));
    EXPECT_EQ(EntriesIn("user_data"), 1u);
}

TEST_F(RecordSave, AFailedWriteReturnsFalseAndKeepsTheOldFile) {
    {
        // Room for the log line but not for the file, as on a full disk.
        recordtest::FileSizeLimit limit(100);
        EXPECT_FALSE(m_Record.Save("user_data\\Option.dat"));
    }
    EXPECT_EQ(testfiles::Read("user_data/Option.dat"), "old contents");
    EXPECT_EQ(EntriesIn("user_data"), 1u);
    EXPECT_NE(testfiles::Read("Report_Game.txt").find("Cannot write"), std::string::npos);
}

TEST_F(RecordSave, AFolderThatCannotHoldTheFileReturnsFalse) {
    // The folder named is a file; the target is a folder with contents.
    testfiles::Write("blocker", "a file");
    EXPECT_FALSE(m_Record.Save("blocker\\Option.dat"));
    EXPECT_EQ(testfiles::Read("blocker"), "a file");

    testfiles::Write("user_data/Busy.dat/inside", "kept");
    EXPECT_FALSE(m_Record.Save("user_data\\Busy.dat"));
    EXPECT_EQ(testfiles::Read("user_data/Busy.dat/inside"), "kept");
    EXPECT_EQ(EntriesIn("user_data"), 2u);
    EXPECT_FALSE(m_Record.Save(""));
}

TEST_F(RecordSave, WriteFileAtomicWritesExactlyTheBytes) {
    const std::uint8_t bytes[] = {0, 1, 2, 0xFF};
    ASSERT_TRUE(WriteFileAtomic("user_data\\raw.bin", bytes));
    EXPECT_EQ(testfiles::Read("user_data/raw.bin"), std::string("\0\1\2\xFF", 4));
    ASSERT_TRUE(WriteFileAtomic("user_data\\raw.bin", {}));
    EXPECT_EQ(testfiles::Read("user_data/raw.bin"), "");
}

}  // namespace
