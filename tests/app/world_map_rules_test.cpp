// The world map's rules without its pictures: which entry of a point counts,
// where the marker may go, and the cell index of any position.
#include <gtest/gtest.h>

#include "app/app_globals.h"
#include "app/input.h"
#include "app/save_data.h"
#include "app/world_map.h"
#include "data/world_map/world_map_data.h"
#include "platform/base/log.h"
#include "platform/display/menu_cursor.h"
#include "support/files.h"
#include "support/main_window_probe.h"

namespace {

// These are chip numbers stored in the cells, not flags. The movement cases count on chip 5
// letting the marker in and chip 0 stopping it under the default map data.
constexpr std::int32_t kFree = 5, kBlocked = 0;

cWorldStageData Entry(std::int32_t kind) {
    cWorldStageData entry;
    entry.m_nKind = kind;
    return entry;
}

// Runs the map's rules directly on the shared globals, with no scene started. The tests fill
// g_WorldMapData, g_PlayData and the menu cursor, call cWorldMap, then read the same globals back,
// so all three are reset before and after each test.
class WorldMapRules : public ::testing::Test {
protected:
    void SetUp() override {
        // The log has to be open before a test runs, because one test reads the error line back
        // from this file. If it cannot be opened, the assertion ends the test here.
        ASSERT_TRUE(InitLog("Report_Game.txt"));
        g_WorldMapData.SetDefault();  // 20 by 15, pitch 32
        for (std::int32_t& cell : g_WorldMapData.m_Cells) cell = kFree;
        g_PlayData = cSaveData();
        g_MenuCursor.Reset();
    }
    void TearDown() override {
        g_WorldMapData.SetDefault();
        g_PlayData = cSaveData();
        g_MenuCursor.Reset();
    }
    // A row takes 32 cells in the array although the map is 20 wide, so (5, 6) is cell 6 * 32 + 5
    // = 197. Nothing is clamped here, so callers must stay inside the map.
    static void SetChip(std::int32_t x, std::int32_t y, std::int32_t chip) {
        g_WorldMapData.m_Cells[static_cast<std::size_t>((y << 5) + x)] = chip;
    }
    // The order of the entries matters, since the first one whose conditions hold is used. The
    // assignment replaces any entries the new point already has.
    static void AddPoint(std::int32_t x, std::int32_t y, std::vector<cWorldStageData> entries) {
        cWorldPointData point;
        point.m_nX = x;
        point.m_nY = y;
        point.m_Stages.assign(entries.begin(), entries.end());
        g_WorldMapData.m_Points.push_back(point);
    }

    MainWindowProbe m_Window;
};

// Each of the first three entries asks for one thing and the fourth for nothing, so an answer of 3
// means that none of the first three holds.
TEST_F(WorldMapRules, TheFirstEntryWhoseConditionsHoldIsThePoints) {
    cWorldPointData point;
    // A switch, a common variable and the best sum, each alone.
    cWorldStageData needsSwitch = Entry(0), needsVar = Entry(1), needsTotal = Entry(2);
    needsSwitch.m_nNeedSwitch = 7;
    needsVar.m_nNeedVar = 12;
    needsVar.m_nNeedValue = 10;
    needsTotal.m_nNeedTotal = 500;
    point.m_Stages = {needsSwitch, needsVar, needsTotal, Entry(1)};
    // Turns the returned pointer into an index into m_Stages, or -1 for null. It captures the
    // point by reference and so sees every later change to the entries.
    const auto active = [&] {
        const cWorldStageData* entry = cWorldMap::ActiveEntry(&point);
        return entry ? static_cast<int>(entry - point.m_Stages.data()) : -1;
    };

    // Compare codes 0 to 6 with the variable 9, 10 and 11 against 10; code 6
    // never holds. The last entry holds always and answers when the variable's
    // does not.
    const bool holds[7][3] = {{false, true, false}, {true, false, true}, {false, true, true}, {true, true, false},
                              {false, false, true}, {true, false, false}, {false, false, false}};
    // The rows of the table read as equal, not equal, at least, at most, greater, less and never.
    // Code 2 with variable 10 looks up holds[2][1], which is true, so entry 1 is expected.
    for (std::int32_t code = 0; code <= 6; ++code) {
        point.m_Stages[1].m_nNeedCompare = code;
        for (std::int32_t v = 9; v <= 11; ++v) {
            g_PlayData.m_CommonVars[12] = v;
            EXPECT_EQ(active(), holds[code][v - 9] ? 1 : 3) << "code " << code << " variable " << v;
        }
    }

    // A code that never holds takes the variable's entry out of play, leaving the switch and the
    // best sum to decide.
    point.m_Stages[1].m_nNeedCompare = 6;
    g_PlayData.m_Switches[7] = 1;
    EXPECT_EQ(active(), 0) << "the switch holds, so the first entry counts";
    g_PlayData.m_Switches[7] = 0;
    g_PlayData.m_nBestSum = 499;
    EXPECT_EQ(active(), 3);
    g_PlayData.m_nBestSum = 500;
    EXPECT_EQ(active(), 2) << "a best sum of at least the total";

    // Switch numbers of 0 and below ask for nothing; variable 0 is none.
    point.m_Stages = {Entry(0)};
    point.m_Stages[0].m_nNeedSwitch = -3;
    EXPECT_EQ(active(), 0);
    point.m_Stages[0].m_nNeedSwitch = 0;
    point.m_Stages[0].m_nNeedVar = 0;
    // Code 6 fails for any real variable, so an entry that still holds shows that variable 0 skips
    // the comparison altogether.
    point.m_Stages[0].m_nNeedCompare = 6;
    EXPECT_EQ(active(), 0);
    // The best sum is still 500 from above, so this total is one too high.
    point.m_Stages[0].m_nNeedTotal = 501;
    EXPECT_EQ(active(), -1) << "no entry holds";
    EXPECT_EQ(cWorldMap::ActiveEntry(nullptr), nullptr);
    // None of the numbers used so far may have taken the error path, which asks the window to
    // close.
    EXPECT_EQ(m_Window.Count(WM_CLOSE), 0);
}

// Only the error path is checked, not the entries returned. Each bad number must ask for one
// close, which makes two in all.
TEST_F(WorldMapRules, ADamagedSwitchOrVariableNumberGoesThroughTheCheckedAccess) {
    cWorldPointData point;
    point.m_Stages = {Entry(0)};
    point.m_Stages[0].m_nNeedSwitch = 1000;
    cWorldMap::ActiveEntry(&point);
    // Back to no switch, so that the second close can come only from the variable number.
    point.m_Stages[0].m_nNeedSwitch = 0;
    point.m_Stages[0].m_nNeedVar = -1;
    cWorldMap::ActiveEntry(&point);
    EXPECT_EQ(m_Window.Count(WM_CLOSE), 2);
    EXPECT_NE(testfiles::Read("Report_Game.txt").find("err V[1000] ( 1000 , 4 )"), std::string::npos);
}

TEST_F(WorldMapRules, TheMarkerMovesOneWayAFrameAndNeverIntoAWall) {
    // The cases below start mostly from (5, 7): above it is a blocked chip, to the right a wall,
    // below a road that depends on switch 9, and to the left a free cell.
    SetChip(5, 6, kBlocked);
    AddPoint(6, 7, {Entry(2)});  // a wall on a free cell
    // A road over a blocked cell while switch 9 is on; then the cell decides.
    SetChip(5, 8, kBlocked);
    cWorldStageData road = Entry(1);
    road.m_nNeedSwitch = 9;
    AddPoint(5, 8, {road});

    // x and y are the starting cell, toX and toY the cell expected after one step. The direction
    // is a set of input bits, while dir is the marker's facing: 0 down, 1 up, 2 left, 3 right.
    struct Case {
        const char* what;
        std::int32_t x, y;
        std::uint16_t direction;
        std::int32_t switch9;
        std::int32_t toX, toY, dir;
    };
    const Case cases[] = {
        {"left and up together: left only", 5, 7, DIR_LEFT | DIR_UP, 0, 4, 7, 2},
        {"right and down together: right only", 5, 7, DIR_RIGHT | DIR_DOWN, 0, 5, 7, 3},
        {"left edge", 0, 3, DIR_LEFT, 0, 0, 3, 2},
        {"right edge", 19, 3, DIR_RIGHT, 0, 19, 3, 3},
        {"top edge", 3, 0, DIR_UP, 0, 3, 0, 1},
        {"bottom edge", 3, 14, DIR_DOWN, 0, 3, 14, 0},
        {"a blocked cell", 5, 7, DIR_UP, 0, 5, 7, 1},
        {"a wall on a free cell", 5, 7, DIR_RIGHT, 0, 5, 7, 3},
        {"a road over a blocked cell", 5, 7, DIR_DOWN, 1, 5, 8, 0},
        {"the road gone, the cell blocks", 5, 7, DIR_DOWN, 0, 5, 7, 0},
        {"a free cell", 5, 7, DIR_LEFT, 0, 4, 7, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_PlayData.m_Switches[9] = c.switch9;
        // No case starts at -5, so finding the starting cell here afterwards proves that the step
        // wrote it.
        g_PlayData.m_nPrevMapX = g_PlayData.m_nPrevMapY = -5;
        cWorldMap map;
        // Not one of the four facings, so the step has to set it even when the marker is stopped.
        map.m_nDir = 7;
        *g_MenuCursor.m_pCurrent = CursorLevel{c.x, c.y, 288, 224};
        map.MoveStep(c.direction);
        const CursorLevel& level = *g_MenuCursor.m_pCurrent;
        EXPECT_EQ(level.nColumn, c.toX);
        EXPECT_EQ(level.nRow, c.toY);
        // The marker's place on the screen is fixed at 288 = 9 * 32 and 224 = 7 * 32. A step
        // changes its cell and the view, not these pixels.
        EXPECT_EQ(level.nX, 288);
        EXPECT_EQ(level.nY, 224);
        EXPECT_EQ(map.m_nDir, c.dir) << "the marker turns even where it cannot go";
        // Any direction remembers the cell it came from and its level.
        EXPECT_EQ(g_PlayData.m_nPrevMapX, c.x);
        EXPECT_EQ(g_PlayData.m_nPrevMapY, c.y);
        EXPECT_EQ(map.m_Backup, (CursorLevel{c.x, c.y, 288, 224}));
        // The view keeps the marker's cell at (9, 7).
        EXPECT_EQ(map.m_nViewX, c.toX - 9);
        EXPECT_EQ(map.m_nViewY, c.toY - 7);
    }

    // No direction: nothing is remembered and the marker stays.
    g_PlayData.m_nPrevMapX = -5;
    cWorldMap map;
    *g_MenuCursor.m_pCurrent = CursorLevel{4, 4, 288, 224};
    map.MoveStep(0);
    EXPECT_EQ(g_PlayData.m_nPrevMapX, -5);
    EXPECT_EQ(g_MenuCursor.m_pCurrent->nColumn, 4);
}

// Each coordinate is clamped on its own, to 0..19 and 0..14, before the row is shifted: (25, 3)
// becomes 19 + 96 = 115. INT32_MAX would not fit after the shift, so clamping has to come first.
TEST_F(WorldMapRules, CellIndexesClampIntoTheMap) {
    const std::int32_t cases[][3] = {
        {0, 0, 0}, {19, 14, 19 + (14 << 5)}, {-1, -1, 0}, {25, 3, 19 + (3 << 5)}, {3, 20, 3 + (14 << 5)},
        {INT32_MIN, INT32_MAX, 14 << 5},
    };
    for (const auto& c : cases) EXPECT_EQ(CellIndex(c[0], c[1]), c[2]) << c[0] << ", " << c[1];
}

}  // namespace
