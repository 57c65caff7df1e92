// The world map scene on a map built in code over the sample's pictures: a
// row of stages to walk onto, the question, giving up, the auto-save, the
// marker's animation and the lives.
#include <gtest/gtest.h>

#include "app/app_globals.h"
#include "app/game_main.h"
#include "app/save_data.h"
#include "app/world_map.h"
#include "data/system/system_data.h"
#include "data/world_map/world_map_data.h"
#include "host/window/input.h"
#include "platform/display/font.h"
#include "platform/display/menu_cursor.h"
#include "platform/display/surface_table.h"
#include <filesystem>
#include <tuple>

#include "platform/display/recording_text.h"
#include "support/files.h"
#include "support/scene_fixture.h"

namespace {

using host::VK_DOWN, host::VK_LEFT, host::VK_RIGHT, host::VK_UP;
// The key code of a letter is its upper-case character.
constexpr int kDecide = 'Z', kCancel = 'X', kButton3 = 'C';
constexpr std::int32_t kFree = 5;

// Stages along row 7: an uncleared one at 10, a cleared one that cannot be
// played again at 12 (stage 2), and an always-open one at 8; the marker
// starts between them at 9 unless a test says otherwise.
class WorldMapScene : public scenetest::SceneTest {
protected:
    // The base set-up comes first, so that the map and play data written here are the ones the
    // scene meets. The scene is not started here, which lets a test change the data before it
    // calls StartMode(1).
    void SetUp() override {
        SceneTest::SetUp();
        cWorldMapData& map = g_WorldMapData;
        map.SetDefault();
        for (std::int32_t& cell : map.m_Cells) cell = kFree;
        map.m_bBackPicture = 0;
        AddStage(10, 1, "data\\lvl7\\Stage01-1.lvl7", 0, 0);
        AddStage(12, 2, "data\\lvl7\\Stage02-1.lvl7", 0, 0);
        AddStage(8, 3, "data\\lvl7\\Stage03-1.lvl7", 1, 0);
        // A stage counts as cleared when the switch with its own number is on, so this clears
        // stage 2.
        g_PlayData.m_Switches[2] = 1;
        g_PlayData.m_nMapX = 9;
        g_PlayData.m_nMapY = 7;
        g_PlayData.m_nLives = 2;
    }
    // Fills the first entry of a default point, so SetDefault must leave at least one there. The
    // points keep the order of the calls: m_Points[0] is the stage at column 10.
    static void AddStage(std::int32_t x, std::int32_t stageNo, const char* file, std::int32_t alwaysOpen,
                         std::int32_t replayable) {
        cWorldPointData point;
        point.SetDefault();
        point.m_nX = x;
        point.m_nY = 7;
        cWorldStageData& entry = point.m_Stages[0];
        entry.m_nStageNo = stageNo;
        entry.m_strStageFile = file;
        entry.m_strTitle = "ステージ";
        entry.m_bAlwaysOpen = alwaysOpen;
        entry.m_bReplayable = replayable;
        g_WorldMapData.m_Points.push_back(point);
    }
    // Looks the scene up on each call. The cast is unchecked and relies on mode 1 being the world
    // map.
    cWorldMap& Map() { return *static_cast<cWorldMap*>(g_GameMain.SceneOf(1)); }
    // Level 0 is the marker. An open question adds a level of its own and makes that the current
    // one, so m_pCurrent would not give the marker then.
    static const CursorLevel& Marker() { return g_MenuCursor.LevelAt(0); }
};

TEST_F(WorldMapScene, AnUnclearedStageAsksAtOnceAndNoStepsBack) {
    ASSERT_TRUE(StartMode(1));
    EXPECT_NE(Trace().find(" map 9 7\n"), std::string::npos);
    Tap(VK_RIGHT);
    // State 1 is walking on the map, 2 the open question and 3 a stage being handed to play.
    EXPECT_EQ(Map().m_nState, 2) << "stepping on it asks";
    EXPECT_EQ(g_bMapStageLoaded, 1);
    EXPECT_EQ(g_MenuCursor.m_pCurrent->nRow, 1) << "the question starts on no";
    // The question box at y 260, centred on the marker's column.
    EXPECT_EQ(g_nMapQuestionX, 240);
    const std::uint32_t frame = PaletteColour(240);
    // The frame runs one pixel outside the question's left edge, at x 239. At y 258 the same
    // column is already above the box.
    EXPECT_EQ(Shown(g_nMapQuestionX - 1, 270), frame);
    EXPECT_NE(Shown(g_nMapQuestionX - 1, 258), frame);

    Tap(kDecide);
    EXPECT_EQ(Map().m_nState, 1);
    EXPECT_EQ(Marker().nColumn, 9) << "no: back where it came from";
    EXPECT_EQ(g_MenuCursor.m_Levels.size(), 1u) << "the question's level is gone";
    EXPECT_EQ(Map().m_nViewX, 0) << "the view follows the marker";
    EXPECT_NE(Trace().find(" map 10 7\n"), std::string::npos);
    // The last map line in the trace must name column 9, so the step back is traced like any other
    // move.
    EXPECT_EQ(Trace().rfind(" map 9 7\n"), Trace().rfind(" map "));

    // Again, and yes this time: the stage is handed to play.
    Tap(VK_RIGHT);
    // The question opens on row 1, no; one step up is yes.
    Tap(VK_UP);
    Tap(kDecide, 0);
    EXPECT_EQ(Map().m_nState, 3);
    EXPECT_EQ(g_GameMain.m_nNextMode, 4);
    // The file on disk carries the suffix _000, which the entry's own file name leaves out.
    EXPECT_NE(Trace().find(" enter data\\lvl7\\Stage01-1.lvl7_000\n"), std::string::npos) << Trace();
    EXPECT_EQ(g_PlayData.m_nMapDir, 3) << "walking right";
    EXPECT_EQ(g_PlayData.m_nMapX, 10);
    EXPECT_EQ(g_PlayData.m_nStage, 1);
    // Derived from the entry's file: Stage01-1.lvl7 is cut at the hyphen and ends in a dot.
    EXPECT_EQ(g_PlayData.m_strStage, "data\\lvl7\\Stage01.");
    EXPECT_EQ(g_PlayData.m_nStartLives, 3) << "lives carried over: one more than left";
    ASSERT_NE(g_PlayData.m_pMapEntry, nullptr);
    EXPECT_EQ(g_PlayData.m_pMapEntry->m_nStageNo, 1);
    EXPECT_EQ(Closes(), 0);
}

// The marker starts on stage 2, whose switch is on and whose replay flag is off, so neither
// arriving nor pressing decide may open the question.
TEST_F(WorldMapScene, ACleardStageThatCannotBePlayedAgainIgnoresDecide) {
    g_PlayData.m_nMapX = 12;
    ASSERT_TRUE(StartMode(1));
    EXPECT_EQ(Map().m_nState, 1) << "a cleared stage is not asked for";
    // Paints the back buffer beforehand. If the colour is still there after the key, the scene did
    // not draw over it.
    DDClear(g_sdBack, 5);
    Tap(kDecide, 0);
    EXPECT_EQ(Map().m_nState, 1);
    EXPECT_EQ(PixelOf(g_sdBack, 5, 5), DDColorIndexToPixel(5)) << "that frame draws nothing";
    // Changes the entry the scene is pointing at, so the same stage becomes playable without a
    // restart.
    const_cast<cWorldStageData&>(*Map().m_pEntry).m_bReplayable = 1;
    Frames(1);
    Tap(kDecide, 0);
    EXPECT_EQ(Map().m_nState, 2);
}

// This test does not clear stage 3, so its always-open flag alone keeps arrival from asking.
// Cancel answers the question with no, but unlike at an uncleared stage the marker does not step
// back.
TEST_F(WorldMapScene, AnAlwaysOpenStageWaitsForDecide) {
    ASSERT_TRUE(StartMode(1));
    Tap(VK_LEFT);
    EXPECT_EQ(Marker().nColumn, 8);
    EXPECT_EQ(Map().m_nState, 1);
    Tap(kDecide);
    EXPECT_EQ(Map().m_nState, 2);
    Tap(kCancel);
    EXPECT_EQ(Map().m_nState, 1);
    EXPECT_EQ(Marker().nColumn, 8) << "declining an open stage keeps the marker on it";
    EXPECT_EQ(g_MenuCursor.m_Levels.size(), 1u);
}

TEST_F(WorldMapScene, GivingUpReturnsToThePreviousCellUnlessCleared) {
    for (const std::int32_t cleared : {0, 1}) {
        SCOPED_TRACE(cleared);
        // Drops the scene of the previous round, so that StartMode sets the map up again from the
        // play data written below.
        g_GameMain.Release();
        g_PlayData.m_Switches[1] = cleared;
        g_PlayData.m_nMapX = 10;
        g_PlayData.m_nPrevMapX = 9;
        g_PlayData.m_nPrevMapY = 7;
        g_PlayData.m_bGaveUp = 1;
        ASSERT_TRUE(StartMode(1));
        // The flag is used up on entry; left set, it would move the marker back again the next
        // time the map opens.
        EXPECT_EQ(g_PlayData.m_bGaveUp, 0);
        EXPECT_EQ(Marker().nColumn, cleared ? 10 : 9);
        EXPECT_EQ(Map().m_nViewX, Marker().nColumn - 9) << "the view follows the marker";
        // A few more frames give a late question the chance to appear, in the cleared round with
        // the marker still on the stage.
        Frames(3);
        EXPECT_EQ(Map().m_nState, 1) << "nothing is asked";
    }
}

TEST_F(WorldMapScene, AnUnfinishedStageUnderTheMarkerIsEnteredAtOnce) {
    g_PlayData.m_nMapX = 10;
    // The mode is set directly, because the map asks for mode 4 by itself as soon as it finds the
    // unfinished stage.
    g_GameMain.m_nMode = 1;
    ASSERT_TRUE(FramesUntil([] { return g_GameMain.m_nNextMode == 4; }));
    // No step was taken, so the previous cell is the stage's own cell.
    EXPECT_EQ(g_PlayData.m_nPrevMapX, 10);
    EXPECT_NE(Trace().find(" enter data\\lvl7\\Stage01-1.lvl7_000\n"), std::string::npos);

    // Its file gone: the box once, and the close.
    std::filesystem::remove("data/lvl7/Stage01-1.lvl7_000");
    g_GameMain.Release();
    // The first half ended with mode 4 requested. Both modes are put back to 1 so that the
    // following frames run the map.
    g_GameMain.m_nNextMode = 1;
    g_GameMain.m_nMode = 1;
    Frames(30);
    EXPECT_EQ(Closes(), 1);
    EXPECT_EQ(Map().m_nState, 0) << "the map waits for the close";
    const std::string box = testfiles::U8(u8"ステージファイル data\\lvl7\\Stage01-1.lvl7 が読み込めません！");
    // Equal first and last positions mean one box over all thirty frames. They would also be equal
    // if the text were absent, which the next check rules out.
    EXPECT_EQ(Report().find(box), Report().rfind(box));
    EXPECT_NE(Report().find(box), std::string::npos) << Report();
}

// Only coming from play, mode 4, saves; coming from the menu, 2, or the title, 0, does not. Slots
// count from 0 but files and trace from 1, so slot 0 writes Story01.dat and traces save 1. Slot -1
// means none has been chosen.
TEST_F(WorldMapScene, TheAutoSaveFollowsOnlyAStageWithTheSwitchOnAndASlot) {
    struct Case {
        std::int32_t previousMode, autoSave, slot;
        bool saved;
    };
    const Case cases[] = {
        {4, 1, 0, true}, {4, 0, 0, false}, {2, 1, 0, false}, {0, 1, 0, false}, {4, 1, -1, false}, {4, 1, 99, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.previousMode << " " << c.autoSave << " " << c.slot);
        // Removes the file of an earlier case, which would otherwise pass for a save made by this
        // one.
        std::filesystem::remove("user_data/story/Story01.dat");
        g_GameMain.Release();
        g_GameMain.m_nPrevMode = c.previousMode;
        g_PlayData.m_bAutoSave = c.autoSave;
        g_PlayData.m_nSlot = c.slot;
        g_GameMain.m_nMode = 1;
        // One frame is enough, since the save belongs to the map's start.
        Frames(1);
        EXPECT_EQ(testfiles::Exists("user_data/story/Story01.dat"), c.saved);
    }
    EXPECT_NE(Trace().find(" save 1 ok\n"), std::string::npos);
    EXPECT_NE(Report().find("save slot 99, which does not exist"), std::string::npos);
}

TEST_F(WorldMapScene, TheMarkerShowsItsSecondPictureFromTheFortyFirstDrawing) {
    ASSERT_TRUE(StartMode(1));
    cWorldMap& map = Map();
    SurfaceData& accessory = VecAt(g_SurfaceTable, 49);
    // A pixel where the two pictures of walking down differ.
    int px = -1, py = -1;
    for (int y = 0; y < 32 && px < 0; ++y)
        for (int x = 0; x < 32 && px < 0; ++x)
            if (PixelOf(accessory, x, 64 + y) != PixelOf(accessory, 32 + x, 64 + y) &&
                PixelOf(accessory, x, 64 + y) != g_dwColorKey && PixelOf(accessory, 32 + x, 64 + y) != g_dwColorKey)
                px = x, py = y;
    // Without a pixel that differs, the two pictures could not be told apart and the counts below
    // would prove nothing.
    ASSERT_GE(px, 0);
    // Draws once and tells which picture appeared: 0 the first, 1 the second, -1 neither. Every
    // call counts as a drawing, so the number and order of calls matter.
    const auto second = [&](int dir) {
        map.m_nDir = dir;
        map.Draw(true);
        const std::uint32_t shown = PixelOf(g_sdBack, 288 + px, 224 + py);
        // The pictures are 32 wide and start at y 64: walking down at x 0 and 32, walking up at x
        // 64 and 96.
        const int sx = dir == 1 ? 64 : 0;
        if (shown == PixelOf(accessory, sx + px, 64 + py)) return 0;
        if (shown == PixelOf(accessory, sx + 32 + px, 64 + py)) return 1;
        return -1;
    };
    // The counter is global and has already moved while the scene started, so it is zeroed to make
    // the next drawing the first.
    g_nMapMarkerCount = 0;
    for (int drawing = 1; drawing <= 40; ++drawing) ASSERT_EQ(second(0), 0) << drawing;
    for (int drawing = 41; drawing <= 79; ++drawing) ASSERT_EQ(second(0), 1) << drawing;
    // The cycle is 80 drawings long. The eightieth sets the counter back to 0 and already shows
    // the first picture, so the second one lasts 39 drawings, from 41 to 79.
    EXPECT_EQ(second(0), 0) << "the eightieth drawing starts over";
    EXPECT_EQ(g_nMapMarkerCount, 0);
    // A direction no slot should hold walks down; up has its own pictures.
    EXPECT_EQ(second(9), 0);
    EXPECT_EQ(second(1), 0);
}

// 999999 stands for unlimited lives and needs room for one sign, while 123456 needs all six
// digits.
TEST_F(WorldMapScene, LivesHaveAWindowAsWideAsTheirNumber) {
    ASSERT_TRUE(StartMode(1));
    const std::uint32_t frame = DDColorIndexToPixel(240);
    struct Case {
        std::int32_t lives, digits;
    };
    // Unlimited lives show one sign; a negative number is as wide as its text.
    for (const Case& c : {Case{999999, 1}, Case{7, 1}, Case{42, 2}, Case{-5, 2}, Case{123456, 6}}) {
        SCOPED_TRACE(c.lives);
        g_PlayData.m_nLives = c.lives;
        Map().Draw(false);
        // The window grows to the left and its right edge stays put. Two digits give x 573 and
        // width 48, one digit gives x 589 and width 32, and both end at 621.
        const int x = 605 - 16 * c.digits, width = 16 * (c.digits + 1);
        EXPECT_EQ(PixelOf(g_sdBack, x - 1, 25), frame);
        EXPECT_EQ(PixelOf(g_sdBack, x + width, 25), frame);
        EXPECT_NE(PixelOf(g_sdBack, x - 2, 25), frame);
        // The window starts at y 17, so y 37 is the frame's line just below it.
        EXPECT_EQ(PixelOf(g_sdBack, x + 5, 17 + 20), frame) << "20 high";
    }
}

TEST_F(WorldMapScene, UnlimitedLivesAreDrawnAsTheSign) {
    ASSERT_TRUE(StartMode(1));
    text_test::RecordingScope text;
    ASSERT_TRUE(CreateFonts(g_FontTable.data(), g_FontDefTable.data(), kFontCount));
    // The expected x is the window's left edge plus 16: 605 - 16 = 589 for one sign, 605 - 32 =
    // 573 for two digits.
    for (const auto& [lives, shown, x] : {std::tuple{999999, "∞", 589 + 16}, std::tuple{12, "12", 573 + 16}}) {
        text.renderer.calls.clear();
        g_PlayData.m_nLives = lives;
        Map().Draw(false);
        bool found = false;
        // One call at or right of that x and within the 16 pixel rows from y 19 is enough. The
        // text may arrive in several calls, so they are joined below before the comparison.
        for (const text_test::DrawCall& call : text.renderer.calls) found = found || (call.x >= x && call.y >= 19 && call.y < 35);
        std::string drawn;
        for (const text_test::DrawCall& call : text.renderer.calls) drawn += call.text;
        EXPECT_TRUE(found) << lives;
        EXPECT_EQ(drawn, shown) << lives;
    }
}

TEST_F(WorldMapScene, ADamagedStageShowsTheLoadersBoxThenTheMapsAndYesDeclines) {
    const std::string file = "data/lvl7/Stage01-1.lvl7_000";
    std::string bytes = testfiles::Read(file);
    // One missing byte is enough for the loader to call the file damaged. The stage is read when
    // the marker steps on it, so the file must be cut before that.
    bytes.resize(bytes.size() - 1);
    testfiles::Write(file, bytes);
    ASSERT_TRUE(StartMode(1));
    Tap(VK_RIGHT);
    EXPECT_EQ(g_bMapStageLoaded, 0);
    const std::string report = Report();
    const std::size_t loader = report.find(testfiles::U8(u8"が破損しています！"));
    const std::size_t map = report.find(testfiles::U8(u8"が読み込めません！"));
    ASSERT_NE(loader, std::string::npos) << report;
    ASSERT_NE(map, std::string::npos) << report;
    // The loader reports first, and the map adds its own box once the load has failed.
    EXPECT_LT(loader, map);
    Tap(VK_UP);
    // The cursor is on yes, but with g_bMapStageLoaded at 0 the answer is treated as no: the
    // marker steps back and no mode is requested.
    Tap(kDecide);
    EXPECT_EQ(Map().m_nState, 1) << "yes to a stage that did not load declines";
    EXPECT_EQ(Marker().nColumn, 9);
    EXPECT_EQ(g_GameMain.m_nNextMode, 0);
}

TEST_F(WorldMapScene, AHeldButtonThreeSwitchesTheRankingOnce) {
    // Stage 2 is cleared, so no question opens and the key reaches the map itself.
    g_PlayData.m_nMapX = 12;
    ASSERT_TRUE(StartMode(1));
    // Drops the sounds of the start, so that the list below holds only what the held key caused.
    ClearRequests();
    Hold({kButton3});
    Frames(6);
    Hold({});
    Frames(1);
    // An odd number of switches would also end at 1; the single sound shows that six held frames
    // made just one.
    EXPECT_EQ(g_PlayData.m_bShowRanking, 1);
    EXPECT_EQ(Sounds(), std::vector<int>{6});
}

TEST_F(WorldMapScene, CancelOpensTheMenuFromTheMarkersCell) {
    ASSERT_TRUE(StartMode(1));
    ClearRequests();
    Tap(VK_DOWN);
    // The step down leads to (9, 8), a free cell without a stage, so the map is still walking and
    // cancel opens the menu. The cell is written to the play data on the way out.
    Tap(kCancel, 0);
    EXPECT_EQ(Sounds(), (std::vector<int>{0, 4}));
    EXPECT_EQ(g_GameMain.m_nNextMode, 2);
    EXPECT_EQ(g_PlayData.m_nMapX, 9);
    EXPECT_EQ(g_PlayData.m_nMapY, 8);
    ASSERT_TRUE(FramesUntil([] { return g_GameMain.m_nMode == 2; }));
}

// Cells show their chip's picture over the map's colour: a picture with
// transparent pixels lets the colour through, an opaque one covers it.
TEST_F(WorldMapScene, CellsShowTheirPicturesOverTheMapsColour) {
    g_WorldMapData.m_nBackColor = 7;
    g_WorldMapData.m_Cells[(3 << 5) + 2] = 0;  // the sea: transparent in the sample's chips
    ASSERT_TRUE(StartMode(1));
    Map().Draw(false);
    SurfaceData& chips = VecAt(g_SurfaceTable, 52);
    const std::uint32_t colour = DDColorIndexToPixel(7);
    // With the marker at (9, 7) the view is (0, 0), so cell (2, 3) is drawn at pixel (64, 96). The
    // free cell to its right serves as the second sample.
    const int x0 = (2 - Map().m_nViewX) * 32, y0 = (3 - Map().m_nViewY) * 32;
    const int x5 = (3 - Map().m_nViewX) * 32;
    int transparent = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Chip 0 has its picture at the top left of the chip bitmap, and chip 5 has its
            // picture 32 pixels below that.
            const std::uint32_t sea = PixelOf(chips, x, y), path = PixelOf(chips, 32 * 0 + x, 32 + y);
            EXPECT_EQ(PixelOf(g_sdBack, x0 + x, y0 + y), sea == g_dwColorKey ? colour : sea);
            transparent += sea == g_dwColorKey;
            ASSERT_EQ(PixelOf(g_sdBack, x5 + x, y0 + y), path == g_dwColorKey ? colour : path) << x << " " << y;
        }
    // Without a transparent pixel in the sea picture, the map's colour showing through would never
    // have been tested.
    EXPECT_GT(transparent, 0);
}

TEST_F(WorldMapScene, PicturesOutsideTheirBitmapsAreSkippedAndLoggedOnce) {
    // Every cell holds this chip, so each frame meets the bad picture many times. Together with
    // the bad icon below, one above the range and one under it, five frames may still log only a
    // single line.
    VecAt(g_WorldMapData.m_Chips, kFree).m_nImage = 999;
    g_WorldMapData.m_Points[0].m_Stages[0].m_nIcon = -3;
    ASSERT_TRUE(StartMode(1));
    Frames(5);
    const std::string report = Report();
    const std::string line = "lies outside";
    EXPECT_NE(report.find(line), std::string::npos);
    EXPECT_EQ(report.find(line), report.rfind(line));
    EXPECT_EQ(Closes(), 0);
}

}  // namespace
