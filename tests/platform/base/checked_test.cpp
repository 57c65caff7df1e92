/*
 * Checks element access that survives bad indices, then the vector helpers and two string
 * functions. A bad index writes the same line to the report and the error log, posts WM_CLOSE to
 * the main window and still yields an element that can be used. The fixture opens both logs and
 * holds a window probe, so the tests compare whole log files and count the close messages. Those
 * counts add up over a test, so each deliberate bad access has to be reckoned in.
 */
#include "platform/base/checked.h"

#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/base/strings.h"
#include "support/files.h"
#include "support/main_window_probe.h"

namespace {

class Checked : public ::testing::Test {
protected:
    // Clearing g_bErrLogStarted makes the first error line of each test empty the file again, so
    // lines of an earlier test do not remain.
    void SetUp() override {
        ASSERT_TRUE(InitLog("Report_Game.txt"));
        InitErrLog(1, "EC_Game.txt");
        g_bErrLogStarted = false;
    }
    void TearDown() override { InitErrLog(0, "EC_Game.txt"); }
    MainWindowProbe window;
};

TEST_F(Checked, BadVectorIndicesAreLoggedClosedAndRecovered) {
    struct Case {
        std::vector<std::int32_t> v;
        std::int32_t index;
        // The line gives the index, then the element count and the element size in bytes.
        const char* line;
        bool sharedDefault;
    };
    const Case cases[] = {
        {{7, 8, 9}, -1, "err V[-1] ( 3 , 4 )", false},
        {{7, 8, 9}, 3, "err V[3] ( 3 , 4 )", false},
        {{7}, INT32_MAX, "err V[2147483647] ( 1 , 4 )", false},
        {{}, 0, "err V[0] ( 0 , 4 )", true},
    };
    std::string expected;
    int closes = 0;
    // Taken by copy because cases is const, while VecAt hands out a reference that can be written
    // through.
    for (Case c : cases) {
        std::int32_t& got = VecAt(c.v, c.index);
        // An empty vector has no first element to fall back on, so the shared default is returned.
        // The comparison calls VecAt with a bad index itself, hence the extra "V[5]" line and the
        // second close below: 3 + 2 = 5 in all.
        if (c.sharedDefault)
            EXPECT_EQ(&got, &VecAt(c.v, 5)) << "one shared default element";
        else
            EXPECT_EQ(&got, &c.v[0]);
        expected += std::string(c.line) + "\n";
        if (c.sharedDefault) expected += "err V[5] ( 0 , 4 )\n";
        closes += c.sharedDefault ? 2 : 1;
    }
    EXPECT_EQ(testfiles::Read("Report_Game.txt"), expected);
    EXPECT_EQ(testfiles::Read("EC_Game.txt"), expected);
    EXPECT_EQ(window.Count(WM_CLOSE), closes);
}

TEST_F(Checked, ValidAccessIsSilent) {
    std::vector<std::uint8_t> flags{1, 2, 3};
    EXPECT_EQ(VecAt(flags, 2), 3);
    VecAt(flags, 0) = 9;
    EXPECT_EQ(flags[0], 9);
    EXPECT_EQ(testfiles::Read("Report_Game.txt"), "");
    EXPECT_EQ(window.Count(WM_CLOSE), 0);
}

TEST_F(Checked, ListAccessWalksAndFailsToTheSharedDefault) {
    cList<std::int32_t> list{4, 5, 6};
    EXPECT_EQ(ListAt(list, 2), 6);
    std::int32_t& fallback = ListAt(list, 3);
    // The list has elements, yet unlike a vector it does not fall back to its first one. The 77
    // therefore shows up again for index -1.
    fallback = 77;  // writes into the shared element stay in it
    EXPECT_EQ(ListAt(list, -1), 77);
    EXPECT_EQ(testfiles::Read("Report_Game.txt"), "err L[3] ( 3 , 4 )\nerr L[-1] ( 3 , 4 )\n");
    EXPECT_EQ(window.Count(WM_CLOSE), 2);
}

TEST_F(Checked, VectorHelpers) {
    int a = 1, b = 2;
    std::vector<int*> pointers{&a, &b, &b, &a, &b};
    // Removes all three matches and keeps the order of the rest; the result tells whether there
    // was a match.
    EXPECT_TRUE(VecErasePtr(pointers, &b));
    EXPECT_EQ(pointers, (std::vector<int*>{&a, &a}));
    EXPECT_FALSE(VecErasePtr(pointers, &b));
    EXPECT_EQ(pointers.size(), 2u);

    std::vector<std::int32_t> counters(4, 1);
    VecFill4(counters, -3);
    EXPECT_EQ(counters, std::vector<std::int32_t>(4, -3));
    const auto capacity = counters.capacity();
    VecClear(counters);
    EXPECT_EQ(VecSize(counters), 0u);
    EXPECT_EQ(counters.capacity(), capacity);

    std::vector<std::uint8_t> bytes;
    VecResize1(bytes, 3, 0xAB);
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0xAB, 0xAB, 0xAB}));
}

TEST(Strings, FormatAndAssign) {
    std::string s = "old";
    StrAssign(s, nullptr);
    EXPECT_EQ(s, "");
    StrFormat(s, "%s", "");
    EXPECT_EQ(s, "");
    // Far beyond any fixed buffer the original used.
    const std::string longText(20000, 'x');
    StrFormat(s, "[%s]%d", longText.c_str(), 5);
    EXPECT_EQ(s, "[" + longText + "]5");
}

// "a\ソ表" is 61 5C 83 5C 95 5C. A search by bytes would stop at 5, the right answer is 1.
TEST(Strings, FindLastCharSkipsTrailBytes) {
    // ソ is 83 5C and 表 is 95 5C: their second byte is no backslash.
    EXPECT_EQ(FindLastChar("a\\ソ表", '\\'), 1u);
    EXPECT_EQ(FindLastChar("ソ", '\\'), std::string_view::npos);
    EXPECT_EQ(FindLastChar("dir\\file", '\\'), 3u);
    // ア is 83 41: its trail byte is the letter A.
    EXPECT_EQ(FindLastChar("ア", 'A'), std::string_view::npos);
}

}  // namespace
