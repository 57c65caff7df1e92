/*
 * Checks the report log, the error log, the system and video reports and the message boxes, mostly
 * by reading back the files they leave. The report needs InitLog before it takes lines, while the
 * error log has its own switch and empties its file at the first line written. Much of this state
 * is global, so the fixture resets the logs before each test, and tests that change the display
 * flags put them back themselves. Text goes in as CP932 and is read back as UTF-8.
 */
#include "platform/base/log.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "host/log_sink.h"
#include "platform/base/display_mode.h"
#include "support/files.h"
#include "support/main_window_probe.h"

namespace {

using testfiles::U8;

class Logs : public ::testing::Test {
protected:
    // An empty path stands for a report that was not opened. The error log is off and counts as
    // not yet started, so a test that wants it calls InitErrLog(1, ...) itself.
    void SetUp() override {
        g_szLogPath.clear();
        InitErrLog(0, "EC_Game.txt");
        g_bErrLogStarted = false;
    }
};

TEST_F(Logs, LogBeforeInitLogFailsAndCreatesNothing) {
    EXPECT_FALSE(Log("App : ver %s", "217"));
    EXPECT_FALSE(testfiles::Exists("Report_Game.txt"));
}

TEST_F(Logs, InitLogEmptiesTheReportAndLinesAppendInUtf8) {
    testfiles::Write("Report_Game.txt", "old run\r\n");
    ASSERT_TRUE(InitLog("Report_Game.txt"));
    EXPECT_EQ(testfiles::Read("Report_Game.txt"), "");
    EXPECT_TRUE(Log("App : ver %s", "217"));
    // The text goes through "%s" so that its own per cent sign is not taken for a format.
    EXPECT_TRUE(Log("%s", "エラー 100%"));
    EXPECT_EQ(testfiles::Read("Report_Game.txt"), "App : ver 217\n" + U8(u8"エラー 100%") + "\n");
}

TEST_F(Logs, AfterCloseLogNothingIsWrittenAnyMore) {
    ASSERT_TRUE(InitLog("Report_Game.txt"));
    // InitLog also leads the host's log lines into the report, and CloseLog has to stop both ways
    // in.
    host::LogLine("host line");
    CloseLog();
    EXPECT_FALSE(Log("after the close"));
    host::LogLine("host line after the close");
    EXPECT_EQ(testfiles::Read("Report_Game.txt"), "host line\n");
    host::SetLogSink(nullptr);
}

TEST_F(Logs, InitLogFailsWhereTheFileCannotBeMade) {
    EXPECT_FALSE(InitLog("no_such_folder\\Report_Game.txt"));
}

TEST_F(Logs, ErrorLogIsSilentWhenSwitchedOff) {
    EXPECT_EQ(ErrLog("Exit A"), 0);
    ErrLogF("Dead %d", 1);
    DebugErrorBoxF("never %s", "shown");
    EXPECT_FALSE(testfiles::Exists("EC_Game.txt"));
}

TEST_F(Logs, ErrorLogEmptiesOnItsFirstLineAndKeepsPerCentSigns) {
    testfiles::Write("EC_Game.txt", "earlier run\n");
    InitErrLog(1, "EC_Game.txt");
    // ErrLog writes its text as it stands, so "%d %s" needs no arguments; ErrLogF is the one that
    // formats. "earlier run" goes with this first line, and the two after it append.
    ErrLog("In SetStage %d %s");
    ErrLogF("Dead %d", 1);
    ErrLogMsg("GameLoop WM_QUIT!");
    EXPECT_EQ(testfiles::Read("EC_Game.txt"), "In SetStage %d %s\nDead 1\nGameLoop WM_QUIT!\n");
}

TEST_F(Logs, LogBothWritesTheSameTextToBothLogs) {
    ASSERT_TRUE(InitLog("Report_Game.txt"));
    InitErrLog(1, "EC_Game.txt");
    EXPECT_TRUE(LogBoth("midi %s %d%%", "err", 5));
    EXPECT_EQ(testfiles::Read("Report_Game.txt"), "midi err 5%\n");
    EXPECT_EQ(testfiles::Read("EC_Game.txt"), "midi err 5%\n");
}

// The switch governs the file only: the close is posted in any case.
TEST_F(Logs, ErrLogAndClosePostsCloseEvenWhenTheLogIsOff) {
    MainWindowProbe window;
    ErrLogAndClose(window.Handle(), "%s", "bad 100% text");
    EXPECT_EQ(window.Count(WM_CLOSE), 1);
    EXPECT_FALSE(testfiles::Exists("EC_Game.txt"));
}

TEST_F(Logs, SystemReportHasTheEightLinesInOrder) {
    ASSERT_TRUE(InitLog("Report_Game.txt"));
    ASSERT_TRUE(WriteSystemReport());
    std::istringstream report(testfiles::Read("Report_Game.txt"));
    // Each pattern must match a whole line. The totals carry three decimals, while the free
    // amounts are whole numbers with at least one blank before them.
    const char* patterns[] = {
        R"(OS : .* PID \d+ Build \d+)",    R"(DirectX : 0)",          R"(CPU : .* .* \d+)",
        R"(Mem Total : \d+\.\d{3}MB)",     R"(Mem Free : +\d+MB)",    R"(Vir Total : \d+\.\d{3}MB)",
        R"(Vir Free : +\d+MB)",            R"(HD Free : +\d+MB)",
    };
    std::string line;
    for (const char* pattern : patterns) {
        ASSERT_TRUE(std::getline(report, line)) << pattern;
        EXPECT_TRUE(std::regex_match(line, std::regex(pattern))) << line;
    }
    // Nothing may follow the eighth line.
    EXPECT_FALSE(std::getline(report, line));
}

// Without a display the report is skipped but still counts as success, so only the log shows the
// difference.
TEST_F(Logs, VideoReportOnlyOnceTheDisplayIsSetUp) {
    ASSERT_TRUE(InitLog("Report_Game.txt"));
    EXPECT_TRUE(WriteVideoReport());
    EXPECT_EQ(testfiles::Read("Report_Game.txt"), "");
    g_bDDInit = true;
    EXPECT_TRUE(WriteVideoReport());
    g_bDDInit = false;
    EXPECT_EQ(testfiles::Read("Report_Game.txt"), "VRAM Total : 0.000MB\nVRAM Free : 0.000MB\nRR : 0\n");
}

TEST(SystemReport, OsNameTable) {
    struct Case {
        std::uint32_t id, major, minor;
        const char* name;
        std::int32_t code;
    };
    const Case cases[] = {
        {0, 3, 1, "Windows 3.1", 16},       {1, 4, 0, "Windows 95", 32},
        {1, 4, 10, "Windows 98", 32},       {1, 4, 90, "Windows Me", 32},
        {2, 3, 51, "Windows NT 3.51", 16},  {2, 4, 0, "Windows NT 4.0", 32},
        {2, 5, 0, "Windows 2000", 32},      {2, 5, 1, "Windows XP", 32},
        {2, 5, 2, "Windows XP Professional x64 Edition ?", 32},
        {2, 6, 0, "Windows Vista", 64},     {2, 6, 1, "", 32},
        {3, 1, 0, "", 32},
    };
    for (const Case& c : cases) {
        // Starts as "x" to prove that an unknown version clears the name rather than leaving it
        // alone.
        std::string name = "x";
        EXPECT_EQ(OsNameFromVersion(c.id, c.major, c.minor, &name), c.code);
        EXPECT_EQ(name, c.name);
    }
    // The name may be left out when just the code is wanted.
    EXPECT_EQ(GetOSName(nullptr), 32);
}

// The second and third parts make the high and low byte: "4.08.01" gives 0x801. The fourth is not
// needed, but with fewer than three the answer is 0.
TEST(SystemReport, DirectXVersionText) {
    EXPECT_EQ(ParseDirectXVersion("4.09.00.0904"), 0x900);
    EXPECT_EQ(ParseDirectXVersion("4.08.01.0881"), 0x801);
    EXPECT_EQ(ParseDirectXVersion("4.09.00"), 0x900);
    EXPECT_EQ(ParseDirectXVersion("4.09"), 0);
    EXPECT_EQ(ParseDirectXVersion(""), 0);
}

TEST(MessageBoxes, HeadlessBoxesAreLoggedAndAnsweredWithTheirDefault) {
    ASSERT_TRUE(InitLog("Report_Game.txt"));
    EXPECT_EQ(MsgBox("question", "caption", MB_YESNO), IDYES);
    EXPECT_EQ(MsgBox("question", "caption", MB_YESNO | MB_DEFBUTTON2), IDNO);
    // Full screen means both that the display is set up and that the mode is 0. The box then
    // answers 1 whatever its buttons, neither IDYES nor IDNO.
    g_bDDInit = true;
    g_nScreenMode = 0;
    EXPECT_EQ(MsgBox("full screen", "caption", MB_YESNO | MB_DEFBUTTON2), 1) << "full screen answers 1";
    g_bDDInit = false;
    g_nScreenMode = 1;
    ErrorBoxF("file %s %d%%", "a.bmp", 3);
    const std::string log = testfiles::Read("Report_Game.txt");
    EXPECT_NE(log.find(U8(u8"[エラー] file a.bmp 3%")), std::string::npos) << log;
}

TEST(MessageBoxes, OutOfMemoryShowsItsTextAndCloses) {
    ASSERT_TRUE(InitLog("Report_Game.txt"));
    MainWindowProbe window;
    OutOfMemory();
    EXPECT_EQ(window.Count(WM_CLOSE), 1);
    EXPECT_NE(testfiles::Read("Report_Game.txt").find(U8(u8"メモリが不足しています！")), std::string::npos);
}

}  // namespace
