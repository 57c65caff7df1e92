// Finding, testing and loading stage files: the newest numbered variant,
// the end-marker test, every failure with its message and close request,
// and a load that a quit or the close path stops while the reader is held.
#include "data/stage/stage_file.h"

#include <gtest/gtest.h>

#include "support/files.h"

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "data/stage/stage_read_cancel.h"
#include "host/messages.h"
#include "host/paths.h"
#include "host/thread.h"
#include "platform/base/log.h"
#include "platform/base/path.h"
#include "stage_fixture.h"
#include "support/main_window_probe.h"

namespace {

using stagetest::WriteFixture;

using testfiles::U8;

const char* const kHero = R"("m_Charas": [{"m_nImage": 1, "m_nKind": 0}])";

std::string StageOfWidth(int width) {
    return "{\"m_nMapWidth\": " + std::to_string(width) + ", " + kHero + "}";
}

class StageFileTest : public stagetest::StageTest {
protected:
    void SetUp() override {
        flowtest::FlowTest::SetUp();
        g_StageData.SetDefault();
        g_StageData.m_bLoaded = 0;
    }
    void TearDown() override {
        SetStageReadHook(nullptr);
        InitErrLog(0, "EC_Game.txt");
        flowtest::FlowTest::TearDown();
    }

    static std::string Log() { return testfiles::Read("Report_Game.txt"); }
    static bool Boxed(const char8_t* text) { return Log().find(U8(u8"[エラー] ") + U8(text)) != std::string::npos; }
    static int Boxes() {
        int count = 0;
        const std::string log = Log();
        for (std::size_t at = log.find(U8(u8"[エラー]")); at != std::string::npos;
             at = log.find(U8(u8"[エラー]"), at + 1))
            ++count;
        return count;
    }

    MainWindowProbe m_Window;
};

TEST_F(StageFileTest, TheNewestNumberedVariantIsRead) {
    // files on disk, name asked for, file read
    const std::vector<std::tuple<std::vector<std::string>, std::string, std::string>> cases = {
        {{"data/lvl7/x.lvl7_003", "data/lvl7/x.lvl7_012", "data/lvl7/x.lvl7_5", "data/lvl7/xy.lvl7_099",
          "data/lvl7/x.lvl7_0999", "data/lvl7/x.hue7_500"},
         "data\\lvl7\\x.dat",
         "data\\lvl7\\x.lvl7_012"},
        // Project folders come from Windows: names match without regard to case.
        {{"data/lvl7/Y.LVL7_009", "data/lvl7/y.lvl7_004", "data/lvl7/y.lvl7_100"}, "data\\lvl7\\y.lvl7",
         "data\\lvl7\\y.lvl7_100"},
        {{"z.lvl7_000"}, "z.lvl7_123", "z.lvl7_000"},
    };
    for (const auto& [files, name, expected] : cases) {
        for (std::size_t i = 0; i < files.size(); ++i) WriteFixture(StageOfWidth(static_cast<int>(20 + i)), files[i]);
        ASSERT_TRUE(LoadStageFile(name, 1)) << name;
        EXPECT_TRUE(host::EqualsNoCase(g_strStageFileName, expected)) << g_strStageFileName;
        const std::string disk = expected.substr(expected.rfind('\\') + 1);
        std::size_t index = 0;
        for (std::size_t i = 0; i < files.size(); ++i)
            if (host::EqualsNoCase(files[i].substr(files[i].rfind('/') + 1), disk)) index = i;
        EXPECT_EQ(g_StageData.m_nMapWidth, static_cast<std::int32_t>(20 + index)) << name;
        EXPECT_EQ(g_StageData.m_bLoaded, 1);
    }
    EXPECT_EQ(Boxes(), 0);
    EXPECT_EQ(m_Window.Count(WM_CLOSE), 0);
}

TEST_F(StageFileTest, AnExactPathIsReadAndKeptRelative) {
    WriteFixture(StageOfWidth(33), "data/lvl7/s.lvl7_001");
    std::string full = "data\\lvl7\\s.lvl7_001";
    ASSERT_TRUE(PathToFull(full));
    ASSERT_TRUE(LoadStageFile(full, 0));
    EXPECT_EQ(g_StageData.m_nMapWidth, 33);
    EXPECT_EQ(g_strStageFileName, ".\\data\\lvl7\\s.lvl7_001");
}

TEST_F(StageFileTest, NoVariantFailsSilently) {
    WriteFixture(StageOfWidth(20), "data/lvl7/other.lvl7_001");
    g_StageData.m_nMapWidth = 77;
    EXPECT_FALSE(LoadStageFile("data\\lvl7\\x.dat", 1));
    EXPECT_FALSE(LoadStageFile("data\\none\\x.dat", 1));
    EXPECT_EQ(g_StageData.m_nMapWidth, 77);
    EXPECT_EQ(Boxes(), 0);
    EXPECT_EQ(m_Window.Count(WM_CLOSE), 0);
}

// From version 174 on a stage file must end with 15 CD 5B 07 after its
// version word; a file that cannot be opened passes, and fails to load.
TEST_F(StageFileTest, TheEndMarkerIsTestedFrom174) {
    const std::string marker("\x15\xCD\x5B\x07", 4);
    const auto version = [](std::uint8_t v) { return std::string{static_cast<char>(v), 0, 0, 0}; };
    // bytes, passes
    const std::vector<std::pair<std::string, bool>> files = {
        {version(173) + "body", true},
        {version(173), true},
        {version(174) + "body" + marker, true},
        {version(174) + marker, true},
        {version(174) + "body" + "\x15\xCD\x5B\x08", false},
        {version(217) + std::string("\x15\xCD"), false},
        {version(217), false},  // the marker would lie over the version word
        {std::string("\xD9\x00", 2), true},  // no version word: version 0
        {std::string(), true},
    };
    int closes = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string name = "check" + std::to_string(i) + ".lvl7_000";
        testfiles::Write(name, files[i].first);
        EXPECT_EQ(CheckStageFile(name), files[i].second) << i;
        if (!files[i].second) ++closes;
    }
    EXPECT_EQ(m_Window.Count(WM_CLOSE), closes);
    EXPECT_TRUE(Boxed(u8"ステージファイル check4.lvl7_000 が破損しています！")) << Log();
    EXPECT_EQ(Boxes(), closes);
    EXPECT_TRUE(CheckStageFile("missing.lvl7_000"));
    testfiles::Write("v180.lvl7_000", version(180) + marker);
    EXPECT_TRUE(CheckStageFile("v180.lvl7_000"));
    EXPECT_EQ(g_nFileVersion.load(), 180);
}

// Which failures show which message and ask the program to close.
TEST_F(StageFileTest, FailuresShowTheirMessageAndCloseWhereTheyMust) {
    WriteFixture(StageOfWidth(50), "good.lvl7_000");
    testfiles::Write("marker.lvl7_000", testfiles::Read("good.lvl7_000") + "x");
    WriteFixture(R"({"m_Charas": [{"m_nImage": 0, "m_nKind": 0}, {"m_nImage": 3, "m_nKind": 1}]})",
                 "nohero.lvl7_000");
    WriteFixture(std::string(R"({"m_nMapWidth": -5, )") + kHero + "}", "size.lvl7_000");
    std::filesystem::create_directories("folder.lvl7_000");

    // name, message, close request
    const std::vector<std::tuple<std::string, std::u8string, int>> cases = {
        {"marker.lvl7_000", u8"ステージファイル marker.lvl7_000 が破損しています！", 1},
        {"nohero.lvl7_000", u8"主人公が配置されていないのでプレイできません！", 1},
        {"size.lvl7_000", u8"ステージファイル size.lvl7_000 の読み込みに失敗しました！", 0},
        {"folder.lvl7_000", u8"ステージファイル folder.lvl7_000 の読み込みに失敗しました！", 0},
        {"missing.lvl7_000", u8"ステージファイル missing.lvl7_000 の読み込みに失敗しました！", 0},
    };
    for (const auto& [name, message, close] : cases) {
        ASSERT_TRUE(LoadStageFile("good.lvl7_000", 0));
        const int boxes = Boxes();
        const int closes = m_Window.Count(WM_CLOSE);
        EXPECT_FALSE(LoadStageFile(name, 0)) << name;
        EXPECT_TRUE(Boxed(message.c_str())) << name << "\n" << Log();
        EXPECT_EQ(Boxes(), boxes + 1) << name;
        EXPECT_EQ(m_Window.Count(WM_CLOSE) - closes, close) << name;
        // A stage without a hero is read whole, then refused; a damaged
        // marker stops before anything is read.
        if (name == "nohero.lvl7_000") {
            EXPECT_EQ(g_StageData.m_bLoaded, 1);
            EXPECT_EQ(g_StageData.m_Charas.size(), 2u);
            EXPECT_EQ(g_StageData.FindHero(), -1);
        } else if (name == "marker.lvl7_000") {
            EXPECT_EQ(g_StageData.m_bLoaded, 1) << "the stage read before stays";
        } else {
            EXPECT_EQ(g_StageData.m_bLoaded, 0) << name;
        }
    }
}

// ---------------------------------------------------------------------------
// Stopping a load while the reader is held

std::atomic<int> g_nHookCalls{0};

// Holds the reader until the load is asked to stop (a safety limit keeps a
// broken loader from hanging the test).
void HoldUntilCancelled() {
    ++g_nHookCalls;
    for (int i = 0; i < 5000 && !StageReadCancelRequested() && !host::QuitRequested(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST_F(StageFileTest, AQuitDuringALoadEndsItAndIsPostedAgain) {
    WriteFixture(StageOfWidth(40), "long.lvl7_000");
    InitErrLog(1, "EC_Game.txt");
    g_nHookCalls = 0;
    SetStageReadHook(&HoldUntilCancelled);

    std::atomic<bool> loaded{true}, quitAgain{false}, loaderGone{false};
    std::atomic<WPARAM> exitCode{0};
    auto caller = host::Thread::Start([&] {
        loaded = LoadStageFile("long.lvl7_000", 0);
        loaderGone = !thStageLoad.IsRunning();
        MSG msg;
        if (host::PeekMessage(&msg, nullptr, 0, 0, host::PM_REMOVE) && msg.message == WM_QUIT) {
            quitAgain = true;
            exitCode = msg.wParam;
        }
        return 0u;
    });
    ASSERT_TRUE(caller);
    // The quit arrives while the reader is held.
    for (int i = 0; i < 5000 && g_nHookCalls == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_GT(g_nHookCalls.load(), 0);
    ASSERT_TRUE(host::PostThreadMessage(caller->Id(), WM_QUIT, 7, 0));
    ASSERT_TRUE(caller->Join(10000));
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(loaderGone);
    EXPECT_TRUE(quitAgain);
    EXPECT_EQ(exitCode.load(), 7u);
    EXPECT_EQ(g_StageData.m_bLoaded, 0);
    EXPECT_NE(testfiles::Read("EC_Game.txt").find("msg.message == WM_QUIT"), std::string::npos);
    EXPECT_EQ(Boxes(), 0) << "an abandoned load is no read failure";
    EXPECT_EQ(m_Window.Count(WM_CLOSE), 0);
}

// The close path stops the loader thread itself (cThread::Exit) while the
// caller waits: the reader stops at its next look, the thread ends, and the
// caller returns false without a message.
TEST_F(StageFileTest, TheClosePathStopsTheLoaderWithoutKillingIt) {
    WriteFixture(StageOfWidth(40), "long.lvl7_000");
    g_nHookCalls = 0;
    SetStageReadHook(&HoldUntilCancelled);

    std::atomic<bool> loaded{true}, done{false};
    auto caller = host::Thread::Start([&] {
        loaded = LoadStageFile("long.lvl7_000", 0);
        done = true;
        return 0u;
    });
    ASSERT_TRUE(caller);
    for (int i = 0; i < 5000 && g_nHookCalls == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_GT(g_nHookCalls.load(), 0);
    thStageLoad.Exit();
    ASSERT_TRUE(caller->Join(10000));
    EXPECT_TRUE(done);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(g_StageData.m_bLoaded, 0);
    EXPECT_EQ(Boxes(), 0);
    EXPECT_NE(Log().find("was abandoned"), std::string::npos) << Log();

    // The next load reads the stage whole.
    SetStageReadHook(nullptr);
    EXPECT_TRUE(LoadStageFile("long.lvl7_000", 0));
    EXPECT_EQ(g_StageData.m_nMapWidth, 40);
}

}  // namespace
