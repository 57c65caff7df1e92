/*
 * Checks start-up at two levels. The System.ini reader, the screen mode decision and the option
 * limits are called directly, mostly over tables of cases. The Startup tests run the whole program
 * in the folder "game" and judge it by exit code, error output, trace and files. Their first run
 * creates the project that later steps damage or replace, so the order of steps within a test
 * matters.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/option_data.h"
#include "app/screen_mode.h"
#include "app/system_ini.h"
#include "data/definitions/chara_data.h"
#include "data/stage/stage_data.h"
#include "platform/base/log.h"
#include "support/files.h"
#include "support/run_game.h"

namespace {

using testfiles::U8;

// The first argument is 1 for FreeStage, whose value is text, and 0 for the keys with a number.
// The third argument is the numeric default, which is how ShowFps comes to be 1 without a file.
cVector<cIniKeyData> DefaultKeys() {
    return {cIniKeyData(0, "WindowMode", 0, ""), cIniKeyData(0, "Bpp", 0, ""), cIniKeyData(0, "VSync", 0, ""),
            cIniKeyData(0, "ShowFps", 1, ""), cIniKeyData(1, "FreeStage", 0, "")};
}

TEST(SystemIni, TheFileFormat) {
    struct Case {
        const char* text;
        std::int32_t result;
        std::int32_t windowMode, bpp;
        const char* freeStage;
    };
    // A result of 0 does not undo what was read: the second row fails for want of its Exit line,
    // yet WindowMode 1 and Bpp 16 are stored. Blanks inside a key are dropped, while a blank in a
    // value ends it, so "WindowMode= 1" gives 0.
    const Case cases[] = {
        {"WindowMode=1\r\nBpp=0\r\nExit\r\n", 1, 1, 0, ""},
        {"WindowMode=1\r\nBpp=16\r\n", 0, 1, 16, ""},  // no Exit: ends while a key is read
        {"FreeStage=data\\lvl7\\a.lvl7 the first stage\r\nExit\n", 1, 0, 0, "data\\lvl7\\a.lvl7"},
        {"FreeStage=x\nExit\n", 1, 0, 0, ""},  // one character is too short
        {" Window Mode=1 /comment\nExit\n", 1, 1, 0, ""},
        {"WindowMode= 1\nExit\n", 1, 0, 0, ""},  // the value ends at its first blank
        {"windowmode=1\nExit\n", 1, 0, 0, ""},  // keys are case-sensitive
        {"Bpp=32", 0, 0, 32, ""},               // the file ends inside a value: read, then failed
        {"Bpp=8\nVSync=2\n\0WindowMode=1\n", 1, 0, 8, ""},
    };
    const cVector<cIniKeyData> keys = DefaultKeys();
    for (const Case& c : cases) {
        std::string text = c.text;
        // The copy above stops at the NUL inside the last row, so that row is rebuilt by length.
        // Its 22 characters are the 14 of the first two lines, the NUL and "WindowM"; a whole
        // WindowMode line follows. The row expects result 1 and window mode 0, so reading ends at
        // the NUL and still counts as a success.
        if (text.find("VSync=2") != std::string::npos) text = std::string(c.text, 22) + "WindowMode=1\n";
        testfiles::Write("System.ini", text);
        cSystemIni ini;
        // Each case starts from the defaults, so a key that its text leaves out is compared with 0
        // or the empty string.
        SetSystemIniDefault(&ini, keys);
        EXPECT_EQ(LoadSystemIni("System.ini", &ini, keys), c.result) << c.text;
        EXPECT_EQ(ini.nWindowMode, c.windowMode) << c.text;
        EXPECT_EQ(ini.nBpp, c.bpp) << c.text;
        EXPECT_EQ(ini.strFreeStage, c.freeStage) << c.text;
    }
    cSystemIni ini;
    EXPECT_EQ(LoadSystemIni("missing.ini", &ini, keys), 0);
    SetSystemIniDefault(&ini, keys);
    EXPECT_EQ(ini.nShowFps, 1);
}

TEST(ScreenMode, TheDecisionTable) {
    struct Case {
        std::int32_t windowMode, bpp, vsync;
        bool trueColour;
        std::int32_t desktop, osClass;
        bool windowed;
        std::int32_t bits, outVSync;
        bool accepted;
    };
    // Bpp 0 leaves the depth to the function, and any other depth is handed back as asked, even
    // when refused. The row with 8 bits in a window returns 8 with bAccepted false, so a caller
    // must test bAccepted before using nBits. The last two rows differ in osClass alone: 64 turns
    // VSync 3 into 2, and 32 turns it into 1.
    const Case cases[] = {
        {1, 0, 1, false, 32, 32, true, 32, 0, true},    // windowed at the desktop depth, no VSync
        {0, 0, 0, false, 32, 32, false, 8, 0, true},    // full screen chooses 8
        {0, 0, 0, true, 32, 32, false, 32, 0, true},    // or 32 for a true-colour project
        {1, 8, 0, false, 32, 32, true, 8, 0, false},    // 8 bits windowed is refused
        {1, 16, 0, false, 32, 32, true, 16, 0, false},  // windowed must match the desktop
        {0, 16, 0, false, 32, 32, false, 16, 0, true},
        {0, 24, 0, false, 32, 32, false, 24, 0, false},
        {0, 16, 0, true, 32, 32, false, 16, 0, false},  // true colour is 32 only
        {0, 0, 3, false, 32, 64, false, 8, 2, true},    // VSync 3 by the system
        {0, 0, 3, false, 32, 32, false, 8, 1, true},
    };
    for (const Case& c : cases) {
        cSystemIni ini;
        ini.nWindowMode = c.windowMode;
        ini.nBpp = c.bpp;
        ini.nVSync = c.vsync;
        const ScreenMode mode = DecideScreenMode(ini, c.trueColour, c.desktop, c.osClass);
        EXPECT_EQ(mode.bWindowed, c.windowed);
        EXPECT_EQ(mode.nBits, c.bits);
        EXPECT_EQ(mode.nVSync, c.outVSync);
        EXPECT_EQ(mode.bAccepted, c.accepted) << c.windowMode << " " << c.bpp;
    }
}

TEST(Options, ValuesOutOfRangeAreReset) {
    // The log must be open before Validate() runs, because the test looks for the rejected volume
    // in the report file.
    ASSERT_TRUE(InitLog("Report_Game.txt"));
    cOptionData options;
    options.m_nColorScheme = 99;
    options.m_nVolume = -1;
    options.m_nRankingMode = 4;
    options.m_bMusic = 0;
    ASSERT_TRUE(options.Save("Option.dat"));
    cOptionData read;
    ASSERT_TRUE(read.Load("Option.dat"));
    EXPECT_EQ(read.m_nColorScheme, 99) << "the file is read as it stands";
    // Each field is judged by itself: the three bad values go back to their defaults, while
    // m_bMusic keeps its valid 0.
    read.Validate();
    EXPECT_EQ(read.m_nColorScheme, 0);
    EXPECT_EQ(read.m_nVolume, 7);
    EXPECT_EQ(read.m_nRankingMode, 0);
    EXPECT_EQ(read.m_bMusic, 0);
    EXPECT_EQ(read.m_strName, "aaa");
    EXPECT_NE(testfiles::Read("Report_Game.txt").find("volume -1"), std::string::npos);
    EXPECT_EQ(OptionVolumeToDecibels(7), -150);
    EXPECT_EQ(OptionVolumeToDecibels(0), -10000);
}

// Whole-program start-ups on the smallest project.
TEST(Startup, TheFirstStartCopiesTheDefaultDataAndTheSecondFindsIt) {
    auto run = testgame::RunGame(QUORVEL_BINARY, "game", {{"QUORVEL_FRAMES", "5"}});
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_TRUE(testfiles::Exists("game/data/System.dat"));
    EXPECT_TRUE(testfiles::Exists("game/user_data/story"));
    // The text asks whether the default data should be created. It belongs to the first start, and
    // the second run below must not show it.
    EXPECT_NE(run.stderrText.find(U8(u8"デフォルトデータを作成しますか")), std::string::npos);
    EXPECT_EQ(testfiles::Read("game/Report_Game.txt").find("err "), std::string::npos);
    run = testgame::RunGame(QUORVEL_BINARY, "game", {{"QUORVEL_FRAMES", "5"}});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.stderrText.find(U8(u8"デフォルトデータを作成しますか")), std::string::npos);
}

TEST(Startup, SystemIniProblemsShowTheirMessage) {
    // Without its Exit line the file counts as failed and the defaults (full
    // screen at 8 bits) apply; the colour scheme's blend table is missing.
    testgame::RunGame(QUORVEL_BINARY, "game", {{"QUORVEL_FRAMES", "1"}});
    // The file asks for a window at 32 bits, but none of that is used once the missing Exit line
    // makes the load fail.
    testfiles::Write("game/System.ini", "WindowMode=1\r\nBpp=32\r\n");
    auto run = testgame::RunGame(QUORVEL_BINARY, "game", {{"QUORVEL_FRAMES", "5"}});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.stderrText.find(U8(u8"System.ini の読み込みに失敗しました！")), std::string::npos);
    EXPECT_NE(run.stderrText.find(U8(u8"bmp\\hbt\\hbt00.dat の読み込みに失敗！")), std::string::npos)
        << run.stderrText;
    // This file is complete, so its values do apply. A window at 8 bits is the combination that
    // the decision table refuses, and the message says that the screen mode is invalid.
    testfiles::Write("game/System.ini", "WindowMode=1\r\nBpp=8\r\nExit\r\n");
    run = testgame::RunGame(QUORVEL_BINARY, "game", {{"QUORVEL_FRAMES", "5"}});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.stderrText.find(U8(u8"画面モードが不正です！")), std::string::npos);
}

TEST(Startup, DamagedProjectFilesEndStartUpCleanly) {
    // This run is there to create the project, so that there is a System.dat to remove.
    testgame::RunGame(QUORVEL_BINARY, "game", {{"QUORVEL_FRAMES", "1"}});
    // A file that cannot be read shows its load message.
    std::filesystem::remove("game/data/System.dat");
    auto run = testgame::RunGame(QUORVEL_BINARY, "game", {{"QUORVEL_FRAMES", "5"}});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.stderrText.find(U8(u8"data\\System.dat のロードに失敗！")), std::string::npos) << run.stderrText;
    // A database cut short reads as far as it goes and ends through checked access.
    testfiles::Write("game/data/System.dat", testfiles::Read("game/default/System.dat"));
    // System.dat has just been put back from the default folder, so Effect.dat is the damaged file
    // in this run. It gets the first 7 bytes of another database and ends in the middle of its
    // data.
    const std::string anime = testfiles::Read("game/data/database/Anime.dat");
    testfiles::Write("game/data/database/Effect.dat", anime.substr(0, 7));
    run = testgame::RunGame(QUORVEL_BINARY, "game", {{"QUORVEL_FRAMES", "5"}});
    // Checked apart from the exit code, so that a start-up hanging on the short file shows up as
    // such.
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0);
}

TEST(Startup, TheStartFile) {
    // A stage file that does not exist: its message, then the title.
    auto run = testgame::RunGame(QUORVEL_BINARY, "game", {{"QUORVEL_FRAMES", "5"}, {"QUORVEL_TRACE", "t1.txt"}},
                                 {"data/lvl7/none.lvl7"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.stderrText.find(U8(u8"「data\\lvl7\\none.lvl7」の読み込みに失敗しました！")), std::string::npos)
        << run.stderrText;
    // The entry reads as frame 1, from mode 0 to mode 0: the game went on to the title despite the
    // bad name.
    EXPECT_NE(testfiles::Read("game/t1.txt").find("1 mode 0 -> 0"), std::string::npos);
    // One that exists is test-played at once, its newest numbered variant.
    {
        cStageData stage;
        // Kind 0 is the hero. A stage without one is refused, so this character is what makes the
        // file playable.
        cCharaData hero;
        hero.m_nKind = 0;
        hero.m_nImage = 1;
        stage.m_Charas.push_back(hero);
        // Variant 003 is good and 001 is damaged, so reaching mode 4 proves that the higher number
        // was picked.
        ASSERT_TRUE(stage.Save("game\\data\\lvl7\\one.lvl7_003"));
        testfiles::Write("game/data/lvl7/one.lvl7_001", "an older, damaged variant");
    }
    run = testgame::RunGame(QUORVEL_BINARY, "game", {{"QUORVEL_FRAMES", "5"}, {"QUORVEL_TRACE", "t2.txt"}},
                            {"data/lvl7/one.lvl7"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(testfiles::Read("game/t2.txt").find("1 mode 0 -> 4"), std::string::npos)
        << testfiles::Read("game/t2.txt") << run.stderrText;
    // One that exists but cannot be started closes the game.
    testfiles::Write("game/data/lvl7/bad.lvl7_000", std::string("\xD9\0\0\0no end marker", 17));
    // The limit of 500 frames leaves the failed start ample time to close the game first. The last
    // check rules out a close at frame 500.
    run = testgame::RunGame(QUORVEL_BINARY, "game", {{"QUORVEL_FRAMES", "500"}, {"QUORVEL_TRACE", "t3.txt"}},
                            {"data/lvl7/bad.lvl7"});
    EXPECT_EQ(run.exitCode, 0);
    const std::string trace = testfiles::Read("game/t3.txt");
    EXPECT_NE(trace.find("WM_CLOSE"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("500 close"), std::string::npos) << "closed by the failed start, not by the frame limit";
}

}  // namespace
