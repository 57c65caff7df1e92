// The stage select over the sample game's three challenge stages.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/app_globals.h"
#include "app/game_main.h"
#include "app/save_data.h"
#include "app/stage_select.h"
#include "data/stage/stage_file.h"
#include "data/system/system_data.h"
#include "host/window/input.h"
#include "platform/display/menu_cursor.h"
#include "support/files.h"
#include "support/scene_fixture.h"

namespace {

using host::VK_DOWN;
// The virtual-key code of a letter key equals its upper-case ASCII code.
constexpr int kDecide = 'Z', kCancel = 'X';

class StageSelect : public scenetest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        g_GameMain.m_nPlayKind = 1;
        g_PlayData.Normalize();  // a record for each of the three stages
    }
    // Looks the scene up at each call, because Release() and StartMode() replace it. The cast is
    // unchecked, so mode 3 must have its scene by then.
    cStageSelect& Select() { return *static_cast<cStageSelect*>(g_GameMain.SceneOf(3)); }
};

TEST_F(StageSelect, TheListHoldsTheOpenStagesOrAllOfThem) {
    g_SystemData.m_bAllChallengeOpen = 0;
    ASSERT_TRUE(StartMode(3));
    EXPECT_EQ(Select().m_nStages, 1) << "nothing cleared: one stage open";
    EXPECT_EQ(Select().m_nListLines, 1);
    Tap(VK_DOWN);
    EXPECT_EQ(g_MenuCursor.m_pCurrent->nRow, 0);

    // The scene is released and started again so that a fresh list is built with the changed flag.
    g_GameMain.Release();
    g_SystemData.m_bAllChallengeOpen = 1;
    ASSERT_TRUE(StartMode(3));
    EXPECT_EQ(Select().m_nStages, g_SystemData.m_nChallengeStages) << "every stage the sample declares";
    EXPECT_GT(Select().m_nStages, 1);
    Tap(VK_DOWN);
    EXPECT_EQ(g_MenuCursor.m_pCurrent->nRow, 1);
    EXPECT_EQ(g_PlayData.m_strStage, "data\\lvl7\\c02.") << "the stage under the cursor is the play's";
}

TEST_F(StageSelect, AMissingStageFileIsRefusedAndTheListStays) {
    // Takes away the file of the second line. The line can still be reached, and the refusal comes
    // at the decide key.
    std::filesystem::remove("data/lvl7/c02-1.lvl7_000");
    ASSERT_TRUE(StartMode(3));
    Tap(VK_DOWN);
    // Drops whatever the cursor move requested, so that Sounds() holds the decide key's sound
    // alone.
    ClearRequests();
    Tap(kDecide);
    EXPECT_EQ(Sounds(), std::vector<int>{3});
    EXPECT_NE(Report().find(testfiles::U8(u8"ステージファイル data\\lvl7\\c02-1.lvl7 が読み込めません！")),
              std::string::npos)
        << Report();
    EXPECT_EQ(Select().m_nState, 1);
    EXPECT_EQ(Closes(), 0);
}

TEST_F(StageSelect, TheChosenStageStartsWithTheChallengesLivesAndKeepsItsLine) {
    ASSERT_TRUE(StartMode(3));
    Tap(VK_DOWN);
    Tap(VK_DOWN);
    ClearRequests();
    Tap(kDecide, 0);
    EXPECT_EQ(Sounds(), std::vector<int>{1});
    EXPECT_EQ(Select().m_nState, 2);
    EXPECT_EQ(g_GameMain.m_nNextMode, 4);
    EXPECT_EQ(g_GameMain.m_nPrevMode, 3);
    EXPECT_NE(Trace().find(" enter data\\lvl7\\c03-1.lvl7_000\n"), std::string::npos);
    EXPECT_EQ(g_PlayData.m_strStage, "data\\lvl7\\c03.");
    // The row counts from 0 and the stage from 1: two moves down give row 2, stage 3 and the file
    // c03-1.
    EXPECT_EQ(g_PlayData.m_nStage, 3);
    EXPECT_EQ(g_PlayData.m_nPart, 1);
    EXPECT_EQ(g_PlayData.m_bPartSequence, 1);
    EXPECT_EQ(g_PlayData.m_nStartLives, 3);
    // One life is already in play: 3 at the start leaves 2.
    EXPECT_EQ(g_PlayData.m_nLives, 2);
    EXPECT_EQ(g_GameMain.m_nListCursor, 2);

    // Back at the list, the cursor is on the same line.
    g_GameMain.Release();
    // The released scene took its cursor with it, so the row has to come from state that outlives
    // the scene, such as the m_nListCursor checked above.
    ASSERT_TRUE(StartMode(3));
    EXPECT_EQ(g_MenuCursor.m_pCurrent->nRow, 2);
}

TEST_F(StageSelect, CancelGoesBackToTheTitle) {
    ASSERT_TRUE(StartMode(3));
    Tap(kCancel, 0);
    EXPECT_EQ(g_GameMain.m_nNextMode, 0);
    // The cancel only names the next mode. The mode itself changes some frames later, and 3 is
    // then the previous one.
    ASSERT_TRUE(FramesUntil([] { return g_GameMain.m_nMode == 0; }));
    EXPECT_EQ(g_GameMain.m_nPrevMode, 3);
}

}  // namespace
