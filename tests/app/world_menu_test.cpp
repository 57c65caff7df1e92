// The world-map menu over the sample game: saving into a slot, the
// auto-save switch, and the way back to the map or to the title.
#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

#include "app/app_globals.h"
#include "app/game_main.h"
#include "app/save_data.h"
#include "app/world_menu.h"
#include "data/system/system_menu.h"
#include "host/window/input.h"
#include "platform/display/menu_cursor.h"
#include "support/files.h"
#include "support/scene_fixture.h"

namespace {

using host::VK_DOWN, host::VK_UP;
constexpr int kDecide = 'Z', kCancel = 'X';
enum Row { kSave = 0, kAutoSave, kBack, kToTitle };

class WorldMenu : public scenetest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        g_PlayData.m_nMapX = 6;
        g_GameMain.m_nPrevMode = 1;
        ASSERT_TRUE(StartMode(2));
    }
    cWorldMenu& Menu() { return *static_cast<cWorldMenu*>(g_GameMain.SceneOf(2)); }
    void Choose(int row) {
        for (int i = 0; i < row; ++i) Tap(VK_DOWN);
        Tap(kDecide);
    }
    // Save into the slot under the list's cursor: yes to the question.
    void SaveHere() {
        Tap(kDecide);
        Tap(VK_UP);
        ClearRequests();
        Tap(kDecide);
    }
    static bool FrameAt(int x, int y) { return PixelOf(g_sdBack, x, y) == DDColorIndexToPixel(240); }
};

TEST_F(WorldMenu, SavingIntoASlotMakesItThePlaysSlot) {
    Choose(kSave);
    EXPECT_EQ(Menu().m_nState, 2);
    EXPECT_EQ(g_MenuCursor.m_pCurrent->nRow, 0) << "no slot yet: the list opens on slot 1";
    EXPECT_EQ(Menu().m_nListLines, 10);
    Tap(VK_DOWN);
    SaveHere();
    EXPECT_EQ(Sounds(), std::vector<int>{5});
    EXPECT_EQ(g_PlayData.m_nSlot, 1);
    EXPECT_NE(Trace().find(" save 2 ok\n"), std::string::npos);
    ASSERT_TRUE(testfiles::Exists("user_data/story/Story02.dat"));
    cSaveData saved;
    ASSERT_TRUE(saved.Load("user_data\\story\\Story02.dat"));
    EXPECT_EQ(saved.m_nSlot, 1);
    EXPECT_EQ(saved.m_nMapX, 6);
    EXPECT_EQ(VecAt(g_SaveSlots, 1).m_bUsed, 1);
    EXPECT_EQ(g_MenuCursor.m_Levels.size(), 2u) << "back on the list";

    // Opened again, the list stands on that slot.
    Tap(kCancel);
    Choose(kSave);
    EXPECT_EQ(g_MenuCursor.m_pCurrent->nRow, 1);
    EXPECT_EQ(Menu().m_nListTop, 1);
}

// The slot's folder cannot take the file: the box, a failed trace, the error
// sound, and the play keeps the slot it had.
TEST_F(WorldMenu, ASaveThatCannotBeWrittenIsShownAndChangesNothing) {
    // A file where the folder should be: no one, the superuser neither, writes there.
    std::filesystem::remove_all("user_data/story");
    testfiles::Write("user_data/story", "not a folder");
    Choose(kSave);
    SaveHere();
    EXPECT_EQ(Sounds(), std::vector<int>{3});
    EXPECT_EQ(g_PlayData.m_nSlot, -1);
    EXPECT_NE(Trace().find(" save 1 failed\n"), std::string::npos);
    EXPECT_NE(Report().find(testfiles::U8(u8"user_data\\story\\Story01.dat の書き込みに失敗！")), std::string::npos)
        << Report();
    EXPECT_EQ(VecAt(g_SaveSlots, 0).m_bUsed, 0);
}

TEST_F(WorldMenu, ASaveIntoAReadOnlyFolderKeepsTheOldFile) {
    if (geteuid() == 0) GTEST_SKIP() << "the superuser writes into any folder";
    g_PlayData.m_nMapX = 3;
    ASSERT_TRUE(g_PlayData.SaveSlot(0));
    const std::string before = testfiles::Read("user_data/story/Story01.dat");
    g_PlayData.m_nMapX = 6;
    ASSERT_EQ(chmod("user_data/story", 0555), 0);
    Choose(kSave);
    SaveHere();
    chmod("user_data/story", 0755);
    EXPECT_NE(Trace().find(" save 1 failed\n"), std::string::npos);
    EXPECT_EQ(testfiles::Read("user_data/story/Story01.dat"), before);
}

TEST_F(WorldMenu, AutoSaveBeforeAnySaveShowsTheMessageAndChangesNothing) {
    Choose(kAutoSave);
    EXPECT_EQ(Menu().m_nStep, 2);
    // The message: text 16 alone, in its window at y 232.
    const int x = GetMenuX(320, 16, 1, 0);
    EXPECT_TRUE(FrameAt(x - 1, 240));
    EXPECT_FALSE(FrameAt(x - 1, 226));
    Tap(kDecide);
    EXPECT_EQ(Menu().m_nState, 1);
    EXPECT_EQ(g_PlayData.m_bAutoSave, 0);
    EXPECT_EQ(g_MenuCursor.m_Levels.size(), 1u);
    EXPECT_TRUE(std::filesystem::is_empty("user_data/story"));
}

TEST_F(WorldMenu, YesToAutoSaveSwitchesItOnAndSavesWithItOn) {
    g_PlayData.m_nSlot = 2;
    Choose(kAutoSave);
    EXPECT_EQ(g_MenuCursor.m_pCurrent->nRow, 1) << "auto-save is off: the question stands on off";
    Tap(VK_UP);
    Tap(kDecide);
    EXPECT_EQ(g_PlayData.m_bAutoSave, 1);
    cSaveData saved;
    ASSERT_TRUE(saved.Load("user_data\\story\\Story03.dat"));
    EXPECT_EQ(saved.m_bAutoSave, 1) << "the slot keeps the switch it was saved with";

    // And off again: nothing is saved.
    std::filesystem::remove("user_data/story/Story03.dat");
    EXPECT_EQ(g_MenuCursor.m_pCurrent->nRow, kAutoSave) << "the menu's cursor stays on its item";
    Tap(kDecide);
    EXPECT_EQ(g_MenuCursor.m_pCurrent->nRow, 0);
    Tap(VK_DOWN);
    Tap(kDecide);
    EXPECT_EQ(g_PlayData.m_bAutoSave, 0);
    EXPECT_FALSE(testfiles::Exists("user_data/story/Story03.dat"));
}

TEST_F(WorldMenu, CancellingTheTitleQuestionThenSaveShowsTheLoadedList) {
    g_PlayData.SaveSlot(0);
    InitSaveSlots(kSaveSlotCount);
    Choose(kToTitle);
    EXPECT_EQ(Menu().m_nState, 5);
    EXPECT_EQ(g_MenuCursor.m_pCurrent->nRow, 1) << "the question starts on no";
    Tap(kCancel);
    EXPECT_EQ(Menu().m_nState, 1);
    Tap(VK_UP);
    Tap(VK_UP);
    Tap(VK_UP);
    Choose(kSave);
    EXPECT_EQ(Menu().m_nListLines, 10);
    EXPECT_EQ(VecAt(g_SaveSlots, 0).m_bUsed, 1) << "the slots were read";
    // The list's ten rows, each with its line but the last.
    for (int row = 0; row < 9; ++row) EXPECT_TRUE(FrameAt(200, 160 + 16 * row + 15)) << row;
}

TEST_F(WorldMenu, YesOnTheTitleQuestionGoesToTheTitle) {
    Choose(kToTitle);
    Tap(VK_UP);
    Tap(kDecide);
    EXPECT_EQ(Menu().m_nState, 6);
    ASSERT_TRUE(FramesUntil([] { return g_GameMain.m_nMode == 0; }));
    EXPECT_EQ(g_GameMain.m_nPrevMode, 2);
}

TEST_F(WorldMenu, CancelReturnsToTheMapWithoutAQuestion) {
    Tap(kCancel);
    EXPECT_EQ(Menu().m_nState, 6);
    ASSERT_TRUE(FramesUntil([] { return g_GameMain.m_nMode == 1; }));
    EXPECT_EQ(g_GameMain.m_nPrevMode, 2);
}

}  // namespace
