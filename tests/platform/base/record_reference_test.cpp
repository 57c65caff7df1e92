// The record reader and writer held against the independent Python reference:
// the same bytes for the same values, and the same values from every damaged
// file.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/base/record.h"
#include "platform/base/record_fixture.h"
#include "support/files.h"

namespace {

using recordtest::cTestRecord;

class RecordReference : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(InitLog("Report_Game.txt"));
        g_nDataVersion = 217;
        g_bStripCR = 0;
        testfiles::Write("schema.json", recordtest::kTestSchema);
    }

    // Reads every file with the reference and with our reader (into a fresh
    // record each) and compares the two, file by file.
    static void ExpectSameReading(const std::vector<std::string>& files, bool stripCR) {
        std::string arguments = "read schema.json";
        for (const std::string& file : files) arguments += " " + file;
        if (stripCR) arguments += " --strip-cr";
        const std::string reference = recordtest::RunReference(arguments);

        g_bStripCR = stripCR ? 1 : 0;
        std::string ours;
        for (const std::string& file : files) {
            cTestRecord record;
            EXPECT_TRUE(record.Load(file)) << file;
            // Nothing is made beyond what the file can hold.
            EXPECT_LE(record.m_Items.size() * 8, testfiles::Read(file).size()) << file;
            ours += "== " + file + "\nversion " + std::to_string(g_nFileVersion.load()) + "\n" +
                    recordtest::Dump(record);
        }
        g_bStripCR = 0;
        // Compared per file, so that a difference names its file.
        std::istringstream a(reference), b(ours);
        std::string lineA, lineB, file;
        while (true) {
            const bool moreA = static_cast<bool>(std::getline(a, lineA));
            const bool moreB = static_cast<bool>(std::getline(b, lineB));
            ASSERT_EQ(moreA, moreB) << "after " << file;
            if (!moreA) break;
            if (lineA.rfind("== ", 0) == 0) file = lineA;
            ASSERT_EQ(lineB, lineA) << file;
        }
    }
};

TEST_F(RecordReference, TheReferenceWritesTheFormatsOwnExample) {
    EXPECT_EQ(recordtest::RunReference("selftest"), "ok\n");
}

TEST_F(RecordReference, OurWriterWritesTheReferencesBytes) {
    recordtest::ReferenceWrite("reference.dat");
    cTestRecord record;
    recordtest::SetTestValues(record);
    ASSERT_TRUE(record.Save("ours.dat"));
    EXPECT_EQ(testfiles::Read("ours.dat"), testfiles::Read("reference.dat"));

    // Defaults alone, and no list elements.
    recordtest::ReferenceWrite("reference0.dat", "{}");
    ASSERT_TRUE(cTestRecord().Save("ours0.dat"));
    EXPECT_EQ(testfiles::Read("ours0.dat"), testfiles::Read("reference0.dat"));
}

TEST_F(RecordReference, FilesCutAtEveryOffsetReadAlike) {
    recordtest::ReferenceWrite("whole.dat");
    const std::string whole = testfiles::Read("whole.dat");
    ASSERT_GT(whole.size(), 100u);
    std::vector<std::string> files;
    for (std::size_t size = 0; size <= whole.size(); ++size) {
        files.push_back("cut" + std::to_string(size) + ".dat");
        testfiles::Write(files.back(), whole.substr(0, size));
    }
    ExpectSameReading(files, false);
    ExpectSameReading(files, true);
}

TEST_F(RecordReference, HugeAndNegativeCountsReadAlike) {
    const std::vector<std::size_t> offsets = recordtest::ReferenceWrite("whole.dat");
    const std::string whole = testfiles::Read("whole.dat");
    // N, M, two string lengths, the list count and each element's N, M and length.
    ASSERT_EQ(offsets.size(), 5u + 3 * 3);
    std::vector<std::string> files;
    for (const std::uint32_t value : {0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 2u}) {
        for (const std::size_t offset : offsets) {
            std::string damaged = whole;
            std::memcpy(damaged.data() + offset, &value, 4);
            files.push_back("count" + std::to_string(value) + "_" + std::to_string(offset) + ".dat");
            testfiles::Write(files.back(), damaged);
        }
    }
    ExpectSameReading(files, false);
}

TEST_F(RecordReference, OlderVersionsReadAlike) {
    std::vector<std::string> files;
    for (const int version : {0, 150, 151, 217, 300}) {
        files.push_back("v" + std::to_string(version) + ".dat");
        recordtest::ReferenceWrite(files.back(), recordtest::kTestValues, version);
    }
    ExpectSameReading(files, false);
}

}  // namespace
