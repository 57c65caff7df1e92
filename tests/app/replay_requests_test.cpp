// The replay requests the main window serves: the name proposed for a new
// replay, the save dialog, and messages 0x403 (open a replay) and 0x404 (save
// the current or the previous stage's log).
#include <gtest/gtest.h>

#include <string>

#include "app/app_globals.h"
#include "app/main_window.h"
#include "host/dialogs.h"
#include "failed_write.h"
#include "host/messages.h"
#include "platform/base/main_window.h"
#include "replay_fixture.h"

namespace {

using replaytest::kValues;
using replaytest::ReplayTest;
using replaytest::WriteReference;

// The name starts as "old", so the empty result for an empty default shows that MakeReplaySaveName
// clears its output and does not merely leave it alone.
std::string Proposed(const std::string& defaultName) {
    std::string name = "old";
    MakeReplaySaveName(name, defaultName);
    return name;
}

// Takes the number made of the digits i and j. One byte is enough, because the numbering goes by a
// file being there and not by its being a readable replay.
void Touch(int i, int j) {
    testfiles::Write("user_data/kyl7/Stage01_" + std::to_string(i) + std::to_string(j) + ".kyl7_217", "x");
}

TEST_F(ReplayTest, TheProposedNameIsTheFirstFreeNumberWithoutADigitNine) {
    // Any folder and extension: the stage's base name in the replay folder.
    EXPECT_EQ(Proposed("data\\lvl7\\Stage01."), "Stage01_00.kyl7_217");
    EXPECT_EQ(Proposed("x\\y\\Stage01.lvl7_005"), "Stage01_00.kyl7_217");
    EXPECT_EQ(Proposed(""), "");
    // In Shift-JIS the second byte of ソ is 0x5C, the backslash, so a split at that byte would cut
    // the name in two.
    EXPECT_EQ(Proposed("data\\ソ\\ソ."), "ソ_00.kyl7_217");
    Touch(0, 0);
    EXPECT_EQ(Proposed("data\\lvl7\\Stage01."), "Stage01_01.kyl7_217");
    // 00 to 08 are now taken. 09 is passed over, so the next proposal is 10.
    for (int j = 1; j <= 8; ++j) Touch(0, j);
    EXPECT_EQ(Proposed("Stage01."), "Stage01_10.kyl7_217");
    // Two digits of 0 to 8 give 81 names; all but 53 are taken here, so the search has to go on
    // past the gaps at 09, 19, 29 and 39.
    for (int i = 0; i <= 8; ++i)
        for (int j = 0; j <= 8; ++j)
            if (i != 5 || j != 3) Touch(i, j);
    EXPECT_EQ(Proposed("Stage01."), "Stage01_53.kyl7_217");
    // With nothing free the last number comes back, though its file exists: a proposed name is no
    // promise that saving replaces nothing.
    Touch(5, 3);
    EXPECT_EQ(Proposed("Stage01."), "Stage01_88.kyl7_217") << "all 81 are taken";
}

TEST_F(ReplayTest, TheSaveDialogGivesTheChosenPath) {
    // The answers are used up in order, one for each dialog. The second has forward slashes and no
    // extension, and comes back with backslashes and the extension.
    host::SetDialogAnswers({"cancel", "user_data/kyl7/mine"});
    std::string path;
    EXPECT_FALSE(SelectReplaySaveFile(path, "Stage01."));
    ASSERT_TRUE(SelectReplaySaveFile(path, "Stage01."));
    const std::string tail = "user_data\\kyl7\\mine.kyl7_217";
    // Without this check a shorter path would make the unsigned difference wrap and substr throw.
    ASSERT_GE(path.size(), tail.size());
    EXPECT_EQ(path.substr(path.size() - tail.size()), tail) << "the default extension is added";
}

// Sends requests straight to WndProc, so that their results can be checked as soon as the call
// returns.
class ReplayRequests : public ReplayTest {
protected:
    void SetUp() override {
        ReplayTest::SetUp();
        m_hWnd = host::CreateWindowHandle(&WndProc);
        g_hMainWnd = m_hWnd;
        g_hWnd = m_hWnd;
    }
    void TearDown() override {
        host::SetDialogAnswers({});
        g_hMainWnd = nullptr;
        g_hWnd = nullptr;
        host::DestroyWindowHandle(m_hWnd);
        ReplayTest::TearDown();
    }
    // Both flags are set to values the handler must replace: done to 0, and chosen to 7, which is
    // neither of the answers 0 and 1 that the tests expect.
    void Request(UINT message, WPARAM wParam) {
        g_bDialogDone = 0;
        g_bDialogChosen = 7;
        WndProc(m_hWnd, message, wParam, 0);
        EXPECT_EQ(g_bDialogDone.load(), 1);
    }
    // Empties the queue instead of stopping at the first WM_CLOSE, so that a later call reports
    // only what was posted since.
    bool CloseAsked() {
        MSG msg;
        bool close = false;
        while (host::PeekMessage(&msg, nullptr, 0, 0, host::PM_REMOVE)) close |= msg.message == WM_CLOSE;
        return close;
    }
    HWND m_hWnd = nullptr;
};

// wParam 0 saves the current stage's log with the play data at its start,
// any other the previous stage's; a cancelled dialog writes nothing.
TEST_F(ReplayRequests, SavingWritesTheLogOfTheStageAsked) {
    WriteReference(kValues, "whole.dat");
    // The play data go into g_StageStartData, not g_PlayData: the 4500 expected below has to come
    // from the stage's start.
    ASSERT_EQ(LoadReplayFile(g_Replay, "whole.dat", g_StageData, g_StageStartData), 1);
    g_PrevReplay.AddFrame(8, 8);
    g_PrevReplay.m_nSeed = 99;
    g_PrevStageStartData.m_nTotalScore = 55;
    // The previous log goes with the stage it was recorded on.
    g_PrevRecordedStage = g_StageData;
    // The raised hit level tells the two stages apart, so a previous log saved with the current
    // stage would show.
    g_PrevRecordedStage.m_nHitLevel = g_StageData.m_nHitLevel + 3;
    g_PlayData.m_strStage = "data\\lvl7\\Stage01.";
    host::SetDialogAnswers({"user_data/kyl7/now.kyl7_217", "user_data/kyl7/before.kyl7_217", "cancel"});

    Request(WM_SAVE_REPLAY, 0);
    EXPECT_EQ(g_bDialogChosen.load(), 1);
    Request(WM_SAVE_REPLAY, 1);
    EXPECT_EQ(g_bDialogChosen.load(), 1);
    Request(WM_SAVE_REPLAY, 0);
    EXPECT_EQ(g_bDialogChosen.load(), 0);
    EXPECT_FALSE(CloseAsked());

    cReplayData log;
    cSaveData start;
    ASSERT_EQ(LoadReplayFile(log, "user_data\\kyl7\\now.kyl7_217", g_StageData, start), 1);
    EXPECT_EQ(replaytest::Dump(log), replaytest::Dump(g_Replay));
    EXPECT_EQ(start.m_nTotalScore, 4500);
    ASSERT_EQ(LoadReplayFile(log, "user_data\\kyl7\\before.kyl7_217", g_StageData, start), 1);
    EXPECT_EQ(log.m_nSeed, 99);
    EXPECT_EQ(log.m_DirWords, std::vector<std::uint16_t>{8});
    EXPECT_EQ(start.m_nTotalScore, 55);
    // Holds only after the second load, which has replaced g_StageData with the stage in
    // before.kyl7_217.
    EXPECT_EQ(g_StageData.m_nHitLevel, g_PrevRecordedStage.m_nHitLevel);
    EXPECT_EQ(failedwrite::FilesIn("user_data/kyl7"), 2u);
    g_PrevRecordedStage.SetDefault();
}

TEST_F(ReplayRequests, OpeningLoadsTheReplayIntoThePlayAndADamagedOneCloses) {
    WriteReference(kValues, "user_data/kyl7/good.kyl7_217");
    // The file must stay longer than 900 bytes, or substr would keep it whole and nothing would be
    // damaged.
    testfiles::Write("user_data/kyl7/bad.kyl7_217", testfiles::Read("user_data/kyl7/good.kyl7_217").substr(0, 900));
    host::SetDialogAnswers({"user_data/kyl7/good.kyl7_217", "user_data/kyl7/bad.kyl7_217", "cancel"});

    Request(WM_REPLAY_DIALOG, 0);
    EXPECT_EQ(g_bDialogChosen.load(), 1);
    EXPECT_FALSE(CloseAsked());
    EXPECT_EQ(g_Replay.m_nSeed, -123456);
    EXPECT_EQ(g_PlayData.m_nTotalScore, 4500);
    EXPECT_EQ(g_StageData.m_strName, "ステージ1");
    const std::string good = g_strStageFileName;
    EXPECT_NE(good.find("good.kyl7_217"), std::string::npos);

    // A replay that does not load is no choice: the game closes and must not
    // play it meanwhile.
    Request(WM_REPLAY_DIALOG, 0);
    // Chosen is 0 for a damaged file and for a cancelled dialog alike; only the WM_CLOSE tells
    // them apart.
    EXPECT_EQ(g_bDialogChosen.load(), 0);
    EXPECT_TRUE(CloseAsked());
    EXPECT_EQ(g_PlayData.m_nTotalScore, 4500) << "nothing of the damaged file is taken";

    Request(WM_REPLAY_DIALOG, 0);
    EXPECT_EQ(g_bDialogChosen.load(), 0);
    EXPECT_FALSE(CloseAsked());
}

}  // namespace
