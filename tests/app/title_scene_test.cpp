// The title scene over the sample game: its entries, the picture menu's
// geometry, the continue list and the starts of a play.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/app_globals.h"
#include "app/game_main.h"
#include "app/replay.h"
#include "app/save_data.h"
#include "app/scene_surfaces.h"
#include "app/title.h"
#include "data/stage/stage_data.h"
#include "data/stage/stage_file.h"
#include "data/system/system_data.h"
#include "data/world_map/world_map_data.h"
#include "host/dialogs.h"
#include "host/window/input.h"
#include "platform/display/menu_cursor.h"
#include "platform/display/surface_table.h"
#include "support/files.h"
#include "support/scene_fixture.h"

namespace {

using host::VK_DOWN, host::VK_LEFT, host::VK_RIGHT, host::VK_UP;
constexpr int kDecide = 'Z', kCancel = 'X';

class TitleScene : public scenetest::SceneTest {
protected:
    // Valid only while the title scene exists: the cast is unchecked and SceneOf(0) is null in
    // other modes. It is called anew after each change of scene.
    cTitle& Title() { return *static_cast<cTitle*>(g_GameMain.SceneOf(0)); }
    // Gives the level that is current at the call: the menu's, or the continue list's while that
    // is open.
    static const CursorLevel& Cursor() { return *g_MenuCursor.m_pCurrent; }
    // Moves the menu's cursor to a row from the top and decides.
    void Choose(int row) {
        // The moves count from where the cursor stands, so the argument is the row itself only
        // when the cursor starts on row 0.
        for (int i = 0; i < row; ++i) Tap(VK_DOWN);
        Tap(kDecide, 0);
    }
};

TEST_F(TitleScene, WithEveryEntryOffTheMenuIsOneNewGame) {
    for (cMenuItemData& item : g_SystemData.m_TitleMenu) item.m_bEnabled = 0;
    ASSERT_TRUE(StartMode(0));
    // With nothing enabled the menu falls back to kind 0, a new game, so it is never empty.
    EXPECT_EQ(Title().m_nEntries, 1);
    EXPECT_EQ(Title().m_Kinds[0], 0);
    Tap(VK_DOWN);
    EXPECT_EQ(Cursor().nRow, 0) << "one row: a move wraps onto it";
    Tap(kDecide, 0);
    ASSERT_TRUE(FramesUntil([] { return g_GameMain.m_nMode == 1; }));
    EXPECT_NE(Trace().find(" title 0\n"), std::string::npos);
    EXPECT_EQ(g_GameMain.m_nPlayKind, 0);
    // A new story: the world map's start cell and the story's lives.
    EXPECT_EQ(g_PlayData.m_nMapX, g_WorldMapData.m_nStartX);
    EXPECT_EQ(g_PlayData.m_nStartLives, 3);
    EXPECT_EQ(g_PlayData.m_nLives, 2);
}

TEST_F(TitleScene, BackFromTheOptionsTheCursorStandsOnTheOptionsEntry) {
    VecAt(g_SystemData.m_TitleMenu, 4).m_bEnabled = 0;  // no replay: options is row 4
    ASSERT_TRUE(StartMode(0));
    Choose(4);
    ASSERT_TRUE(FramesUntil([] { return g_GameMain.m_nMode == 5; }));
    // The trace names the entry's kind, not its row. With kind 4 off, kinds 0 to 3 fill rows 0 to
    // 3 and the options, kind 5, move up to row 4.
    EXPECT_NE(Trace().find(" title 5\n"), std::string::npos);
    // The mode changes a frame before its scene exists, so the pointer is tested before the state
    // is read.
    ASSERT_TRUE(FramesUntil([] { return g_GameMain.SceneOf(5) && g_GameMain.SceneOf(5)->m_nState == 1; }));
    Tap(kCancel, 0);
    ASSERT_TRUE(FramesUntil([] { return g_GameMain.m_nMode == 0 && g_GameMain.SceneOf(0); }));
    ASSERT_TRUE(FramesUntil([this] { return Title().m_nState == 1; }));
    Frames(1);
    EXPECT_EQ(Cursor().nRow, 4);
    // Rows are 32 pixels high, so row 4 stands 128 pixels below the top of the menu.
    EXPECT_EQ(Cursor().nY, g_nTitleMenuY + 32 * 4);

    // A kind that is not listed stays the row, which the first move wraps.
    for (std::size_t kind = 4; kind < 7; ++kind) VecAt(g_SystemData.m_TitleMenu, kind).m_bEnabled = 0;
    // Kinds 4 to 6 are off, which leaves rows 0 to 3. Entry 3 is found on row 3; entry 5 is not
    // listed and lies past the last row, so it ends on row 0.
    for (const auto& [entry, row] : {std::pair{3, 3}, std::pair{5, 0}}) {
        g_GameMain.Release();
        g_GameMain.m_nTitleEntry = entry;
        ASSERT_TRUE(StartMode(0));
        Frames(1);
        EXPECT_EQ(Title().m_nEntries, 4);
        EXPECT_EQ(Cursor().nRow, row) << entry;
    }
}

// The sample's GameMode.bmp is 256 pixels wide: the menu is 288 wide at
// x 160, and each picture row starts 32 pixels in, at 192.
TEST_F(TitleScene, APictureMenuIsCentredWithItsPicturesRightOfTheCursor) {
    ASSERT_TRUE(StartMode(0));
    SurfaceData& pictures = VecAt(g_SurfaceTable, 48);
    ASSERT_EQ(pictures.nWidth, 256);
    // The pictures are what is centred, not the menu with its cursor column: 192 + 256 / 2 is 320,
    // while the middle of the whole menu is 160 + 288 / 2, or 304.
    EXPECT_EQ(g_nTitleMenuX, 160);
    SurfaceData& menu = SceneSurface();
    EXPECT_EQ(menu.nWidth, 288);
    EXPECT_EQ(menu.nHeight, 7 * 32 + 2);
    Frames(1);
    EXPECT_EQ(Cursor().nX, 160);
    EXPECT_EQ(Cursor().nY, 240);

    SurfaceData& title = VecAt(g_SurfaceTable, 47);
    for (int kind = 0; kind < 7; ++kind) {
        SCOPED_TRACE(kind);
        // The first pixel of the row's lettering, and the cursor's column,
        // which shows the title picture through the menu.
        int px = -1, py = -1;
        // Both loops test px, so the search stops at the first pixel that is not the colour key,
        // going line by line from the top.
        for (int y = 0; y < 32 && px < 0; ++y)
            for (int x = 0; x < 256 && px < 0; ++x)
                if (PixelOf(pictures, x, 32 * kind + y) != g_dwColorKey) px = x, py = y;
        ASSERT_GE(px, 0);
        const std::uint32_t letter = PixelOf(pictures, px, 32 * kind + py);
        // A picture pixel lands 32 further right in the menu, behind the cursor column. Column 31
        // is the last of that column and must keep the colour key to stay see-through.
        EXPECT_EQ(PixelOf(menu, 32 + px, 32 * kind + py), letter);
        EXPECT_EQ(PixelOf(menu, 31, 32 * kind + py), g_dwColorKey);
        // The mask drops the top byte, so that the colours are compared without it.
        EXPECT_EQ(Shown(192 + px, 240 + 32 * kind + py), letter & 0xFFFFFF);
        // Twenty pixels into the row, at x 170, lies inside the cursor column, which covers 160 to
        // 191. For kind 1 the point is y 292. Row 0 is left out because the cursor covers it
        // there.
        const int y = 240 + 32 * kind + 20;
        if (kind > 0) {
            EXPECT_EQ(Shown(170, y), PixelOf(title, 170, y) & 0xFFFFFF) << "the cursor is on row 0 only";
        }
    }
}

TEST_F(TitleScene, TheContinueListPagesAndRefusesAnEmptySlot) {
    // Slots 2 and 3 hold a play; slot 3's file goes before it is chosen.
    g_PlayData.m_nMapX = 6;
    // SaveSlot() counts from 0 and the file names from 1: index 1 is slot 2, and index 2 is slot 3
    // in Story03.dat.
    ASSERT_TRUE(g_PlayData.SaveSlot(1));
    ASSERT_TRUE(g_PlayData.SaveSlot(2));
    // Forgets the play in memory, so the map position 6 at the end has to come from the slot's
    // file.
    g_PlayData = cSaveData();
    ASSERT_TRUE(StartMode(0));
    Choose(1);
    EXPECT_EQ(Title().m_nState, 2);
    // The list puts a second cursor level over the menu's, which keeps its own row underneath.
    EXPECT_EQ(g_MenuCursor.m_Levels.size(), 2u);
    Frames(1);
    EXPECT_EQ(Title().m_nListLines, 10);
    EXPECT_EQ(Cursor().nRow, 0);
    EXPECT_EQ(Cursor().nX, 152);
    EXPECT_EQ(Cursor().nY, 160);

    Tap(VK_RIGHT);
    EXPECT_EQ(Cursor().nRow, 9) << "right on the first page moves 9 lines down";
    EXPECT_EQ(Title().m_nListTop, 9);
    Tap(VK_LEFT);
    EXPECT_EQ(Cursor().nRow, 0);
    Tap(VK_DOWN);
    Tap(VK_DOWN);
    Tap(VK_LEFT);
    EXPECT_EQ(Cursor().nRow, 0) << "left on the first page goes to line 0";

    ClearRequests();
    Tap(kDecide);
    EXPECT_EQ(Sounds(), std::vector<int>{3}) << "slot 1 is empty";
    EXPECT_EQ(Title().m_nState, 2);
    Tap(VK_DOWN);
    Tap(VK_DOWN);
    // The file goes after the list has been opened, so the refusal shows that the slot is read
    // when it is chosen.
    std::filesystem::remove("user_data/story/Story03.dat");
    ClearRequests();
    Tap(kDecide);
    EXPECT_EQ(Sounds(), std::vector<int>{3}) << "a slot that cannot be read counts as empty";
    EXPECT_EQ(Title().m_nState, 2);

    // Up one line is slot 2, whose file is still there.
    Tap(VK_UP);
    ClearRequests();
    Tap(kDecide, 0);
    EXPECT_EQ(Sounds(), std::vector<int>{1});
    ASSERT_TRUE(FramesUntil([] { return g_GameMain.m_nMode == 1; }));
    EXPECT_EQ(g_PlayData.m_nMapX, 6);
}

TEST_F(TitleScene, CancelInTheContinueListReturnsToTheContinueEntry) {
    ASSERT_TRUE(StartMode(0));
    Choose(1);
    Frames(1);
    Tap(VK_DOWN);
    Tap(kCancel);
    EXPECT_EQ(Title().m_nState, 1);
    // Cancel drops the list's level, and the menu's level returns with the row that opened the
    // list.
    EXPECT_EQ(g_MenuCursor.m_Levels.size(), 1u);
    EXPECT_EQ(Cursor().nRow, 1);
}

TEST_F(TitleScene, TheChallengeStartsWithARecordForEveryStage) {
    // A challenge file of one record: brought to the stages the sample declares.
    cSaveData saved;
    saved.m_ChallengeRecords.resize(1);
    saved.m_ChallengeRecords[0].m_bCleared = 1;
    ASSERT_TRUE(saved.Save("user_data\\challenge\\Challenge.dat"));
    ASSERT_TRUE(StartMode(0));
    Choose(2);
    EXPECT_EQ(g_GameMain.m_nPlayKind, 1);
    // With a single declared stage the saved record would already be enough, and the growth would
    // go unchecked.
    ASSERT_GT(g_SystemData.m_nChallengeStages, 1);
    ASSERT_EQ(g_PlayData.m_ChallengeRecords.size(), static_cast<std::size_t>(g_SystemData.m_nChallengeStages));
    // The record from the file survives the resize; the added ones come after it.
    EXPECT_EQ(g_PlayData.m_ChallengeRecords[0].m_bCleared, 1);
    EXPECT_TRUE(FramesUntil([] { return g_GameMain.m_nMode == 3; }));
}

TEST_F(TitleScene, FreePlayStartsTheChosenFileAndACancelKeepsTheMenu) {
    ASSERT_TRUE(StartMode(0));
    // The answers are used up in order, one for each dialog: the first choice is cancelled and the
    // second gets the file.
    host::SetDialogAnswers({"cancel", "data/lvl7/Stage02-1.lvl7_000"});
    Choose(3);
    EXPECT_EQ(Title().m_nState, 1) << "cancelled: the menu stays";
    Frames(2);
    // The cursor is still on the free play row, so deciding again needs no moves.
    Tap(kDecide, 0);
    EXPECT_EQ(Title().m_nState, 3);
    EXPECT_EQ(g_GameMain.m_nNextMode, 4);
    EXPECT_EQ(g_GameMain.m_nPlayKind, 2);
    // The dialog's file, relative to the game's folder.
    EXPECT_NE(Trace().find(" enter .\\data\\lvl7\\Stage02-1.lvl7_000\n"), std::string::npos) << Trace();
    EXPECT_EQ(g_PlayData.m_strStage, ".\\data\\lvl7\\Stage02.");
    EXPECT_EQ(Closes(), 0);
}

TEST_F(TitleScene, ADamagedFreePlayFileClosesWithoutPlaying) {
    const std::string file = "data/lvl7/Stage01-1.lvl7_000";
    std::string bytes = testfiles::Read(file);
    // Two bytes off the end are enough for the loader to report the file as damaged.
    bytes.resize(bytes.size() - 2);
    testfiles::Write(file, bytes);
    ASSERT_TRUE(StartMode(0));
    host::SetDialogAnswers({file});
    Choose(3);
    Frames(20);
    // The loader's close for the damaged file, and the dialog's for a stage
    // that was chosen and not started.
    EXPECT_EQ(Closes(), 2);
    EXPECT_NE(Report().find(testfiles::U8(u8"が破損しています！")), std::string::npos) << Report();
    EXPECT_EQ(g_GameMain.m_nMode, 0);
    EXPECT_EQ(g_GameMain.m_nNextMode, 0);
    // A play that starts writes an "enter" entry to the trace, so its absence shows that the
    // damaged stage was never entered.
    EXPECT_EQ(Trace().find(" enter "), std::string::npos);
}

TEST_F(TitleScene, AReplayChosenAndLoadedIsPlayedBack) {
    // The replay is saved together with the stage data, so a stage has to be loaded first.
    ASSERT_TRUE(LoadStageFile("data\\lvl7\\Stage01-1.lvl7", 1));
    ASSERT_EQ(SaveReplayFile(g_Replay, "user_data\\kyl7\\run.kyl7_217", g_StageData, g_PlayData), 1);
    ASSERT_TRUE(StartMode(0));
    host::SetDialogAnswers({"cancel", "user_data/kyl7/run.kyl7_217"});
    Choose(4);
    EXPECT_EQ(Title().m_nState, 1) << "cancelled: the menu stays";
    // The play kind is already 3 after a cancelled dialog, so it does not by itself mean that a
    // replay is loaded.
    EXPECT_EQ(g_GameMain.m_nPlayKind, 3);
    Frames(2);
    Tap(kDecide, 0);
    EXPECT_EQ(Title().m_nState, 3);
    EXPECT_EQ(g_GameMain.m_nNextMode, 4);
    EXPECT_NE(Trace().find("run.kyl7_217\n"), std::string::npos) << Trace();
    EXPECT_EQ(Closes(), 0);
}

TEST_F(TitleScene, QuitAsksTheWindowToClose) {
    ASSERT_TRUE(StartMode(0));
    Choose(6);
    EXPECT_EQ(Closes(), 1);
    EXPECT_NE(Trace().find(" title 6\n"), std::string::npos);
}

}  // namespace
