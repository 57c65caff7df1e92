// Setting a stage up: the scroll axes, the block vector, the placing of the
// player, characters and items, the attack steps, the music and the block
// change of a summon.
#include <gtest/gtest.h>

#include <climits>

#include "app/main_window.h"
#include "app/save_data.h"
#include "data/common_palette/common_palette.h"
#include "data/stage/stage_data.h"
#include "platform/base/log.h"
#include "support/files.h"
#include "support/play_fixture.h"

namespace {

using testplay::PlayFixture;
using testplay::StageLayout;

// Both sizes must be at least 1, because the hero's mark goes into grid[0][0] without a test.
// Callers add their own cells afterwards as grid[row][col], counted without the ten-cell margin of
// the map.
StageLayout Wide(std::int32_t width, std::int32_t height = 5) {
    StageLayout layout;
    layout.grid.assign(static_cast<std::size_t>(height), std::string(static_cast<std::size_t>(width), '.'));
    layout.grid[0][0] = 'H';
    return layout;
}

// The map adds ten cells on each side, and the pitch of X is the smallest power of two that holds
// them: 108 + 20 = 128 fits 128 with shift 7, while 109 + 20 = 129 needs 256. Y takes no shift, so
// its pitch is the plain count of rows, 7 + 20 = 27.
TEST(ScrollAxes, FromTheStagesSize) {
    struct Case {
        std::int32_t width, shift, pitch;
    } cases[] = {{100, 7, 128}, {108, 7, 128}, {109, 8, 256}, {1, 5, 32}};
    for (const Case& c : cases) {
        PlayFixture fixture(Wide(c.width, 7));
        const cScroll &x = fixture.Scene().m_ScrollX, &y = fixture.Scene().m_ScrollY;
        EXPECT_EQ(x.m_nShift, c.shift) << c.width;
        EXPECT_EQ(x.m_nPitch, c.pitch);
        EXPECT_EQ(x.m_nCells, c.width + 20);
        EXPECT_EQ(x.m_nEnd, (c.width + 10) * 32);
        EXPECT_EQ(x.m_nMapSize, c.width * 32 + 640);
        EXPECT_EQ(y.m_nShift, 0);
        EXPECT_EQ(y.m_nPitch, 27);
        EXPECT_EQ(y.m_nEnd, 17 * 32);
        EXPECT_EQ(y.m_nMapSize, 7 * 32 + 640);
        // The vector is rows times the X pitch, not times the cells in use: at width 109 a row
        // takes 256 entries of which 129 are map cells.
        EXPECT_EQ(g_BlockMap.m_Cells.size(), static_cast<std::size_t>(27 * c.pitch));
    }
}

TEST(ScrollAxes, RangeAndClampAtTheirEdges) {
    // This bare axis has no fixture to set a level, and the scroll speed checked at the end
    // depends on the number of sub-steps that the level gives.
    g_StageData.SetHitJudgeLevel(1);
    cScroll axis;
    axis.m_nStart = 320;
    axis.m_nEnd = 3520;
    axis.m_nScreen = 640;
    // The minimum is the near edge of cell 2, 320 + 64 = 384, and the maximum is the far edge of
    // cell 50, 320 + 1600 + 32 = 1952, so the last cell is wholly inside the range.
    axis.SetRange(2, 50, 1, 1);
    EXPECT_EQ(axis.m_nMin, 320 + 64);
    EXPECT_EQ(axis.m_nMax, 320 + 50 * 32 + 32);
    // Cell 3 would end at 320 + 96 + 32 = 448, below the minimum 640, so the maximum is raised to
    // 640.
    axis.SetRange(10, 3, 1, 1);
    EXPECT_EQ(axis.m_nMax, axis.m_nMin) << "never below the minimum";
    // With both switches off the cell numbers are ignored and the range is the axis's own start
    // and end.
    axis.SetRange(10, 3, 0, 0);
    EXPECT_EQ(axis.m_nMin, 320);
    EXPECT_EQ(axis.m_nMax, 3520);
    // The highest position is the maximum less the screen, 3520 - 640 = 2880. The edge flag
    // differs by side: exactly 320 does not set it, exactly 2880 does.
    struct Case {
        double pos, clamped;
        std::int32_t atEdge;
    } cases[] = {{319.5, 320, 1}, {320, 320, 0}, {2879.5, 2879.5, 0}, {2880, 2880, 1}, {5000, 2880, 1}};
    for (const Case& c : cases) {
        axis.m_dPos = c.pos;
        axis.Clamp();
        EXPECT_EQ(axis.m_dPos, c.clamped) << c.pos;
        EXPECT_EQ(axis.m_bAtEdge, c.atEdge) << c.pos;
    }
    // 500 - 640 = -140 lies below the minimum, so the minimum has to win over the upper bound.
    axis.m_nMax = 500;  // a range shorter than the screen: its minimum
    axis.m_dPos = 400;
    axis.Clamp();
    EXPECT_EQ(axis.m_dPos, 320);
    axis.m_dPos = 400;
    // The speed is given in tenths of a pixel a frame and divided by the sub-steps: 25 / 10 / 1 =
    // 2.5. Switched off, the same 25 must leave a speed of 0.
    axis.SetAutoScroll(1, 25);  // n = 1: 2.5 pixels a sub-step
    EXPECT_EQ(axis.m_dSpeed, 2.5);
    EXPECT_EQ(axis.m_bAuto, 1);
    axis.SetAutoScroll(0, 25);
    EXPECT_EQ(axis.m_dSpeed, 0);
}

// Stage cell (99, 2) becomes map cell (109, 12). With 120 columns the shift is 7, so its index is
// 109 + 12 × 128 = 1645.
TEST(SetStage, CellsIndexAndOverwrite) {
    StageLayout layout = Wide(100, 4);
    layout.grid[2][99] = '#';
    // The stage is built without a PlayFixture here, so that its data can still be changed before
    // SetStage reads it. The test must then register the scene and clean up by itself.
    PlayFixture::BuildStage(layout);
    cBlockData second = g_StageData.m_Blocks.back();
    second.m_nImage = 7;
    g_StageData.m_Blocks.push_back(second);  // the same cell again: the later one stands
    cPlayScene scene;
    g_pPlayScene.store(&scene);
    scene.SetStage(0, 1);
    EXPECT_EQ(g_BlockMap.IndexOf(109, 12), 109 + (12 << 7));
    EXPECT_EQ(g_BlockMap.At(109, 12).Def().m_nImage, 7);
    EXPECT_EQ(g_BlockMap.At(109, 12).m_bLatch, 0);
    EXPECT_TRUE(g_BlockMap.At(108, 12).IsEmpty());
    EXPECT_EQ(g_BlockMap.At(108, 12).IsSolidFor(0), 0);
    g_CharaList.clear();
    Player.clear();
    // The scene is a local object, so the global pointer has to be reset before it goes out of
    // scope; otherwise the next test would find a dangling pointer.
    g_pPlayScene.store(nullptr);
}

// Serials: the player 0, then each character copy that is made; a held item
// takes its item serial before its holder is placed.
TEST(SetStage, SerialsLayersAndTheScrollStart) {
    PlayFixture::BuildStage(Wide(60, 10));
    cStageData& stage = g_StageData;
    cCharaData copies = testplay::CharaDef();
    copies.m_nCol = 5;
    copies.m_nRow = 5;
    copies.m_nCopies = 2;
    copies.m_nCopyOffXStep = 4000;  // copy 1 and 2 lie beyond the map
    copies.m_nLayer = 4;
    // The order of these pushes decides the serials expected below: the first definition gives 1,
    // the holder 2 and the one with the bad item number 3.
    stage.m_Charas.push_back(copies);
    cCharaData holder = testplay::CharaDef();
    holder.m_nCol = 8;
    holder.m_nRow = 5;
    holder.m_nHeldItem = 1;
    stage.m_Charas.push_back(holder);
    cCharaData bad = testplay::CharaDef();
    bad.m_nCol = 9;
    bad.m_nRow = 5;
    bad.m_nHeldItem = 40;  // no such placed item: placed without one
    stage.m_Charas.push_back(bad);
    // Of these three items one goes to the holder with serial 0, which leaves two on the map with
    // serials 1 and 2.
    for (std::int16_t col : {2, 3, 4}) {
        cItemData item;
        item.m_nCol = col;
        item.m_nRow = 2;
        item.m_nImage = 1;
        stage.m_Items.push_back(item);
    }
    cPlayScene scene;
    g_pPlayScene.store(&scene);
    scene.SetStage(0, 1);
    // The size is asserted before the iterator walks the list, since the checks below dereference
    // three elements.
    ASSERT_EQ(g_CharaList.size(), 3u) << "the copies beyond the map are not made";
    auto it = g_CharaList.begin();
    EXPECT_EQ(Player[P1].m_nSerial, 0);
    EXPECT_EQ((it++)->m_nSerial, 1);
    const cChara& holding = *it++;
    EXPECT_EQ(holding.m_nSerial, 2);
    EXPECT_EQ(holding.m_Item.m_nSerial, 0) << "the held item's serial first";
    EXPECT_EQ(holding.m_Item.m_bHeld, 1);
    EXPECT_EQ(it->m_nSerial, 3);
    EXPECT_EQ(it->m_Item.m_nImage, 0);
    ASSERT_EQ(g_ItemList.size(), 2u) << "the held item is not placed on its own";
    EXPECT_EQ(g_ItemList.front().m_nSerial, 1);
    EXPECT_EQ(g_ItemList.back().m_nSerial, 2);
    EXPECT_EQ(scene.m_LayerLists[4].size(), 1u);
    EXPECT_EQ(scene.m_LayerLists[1].size(), 3u) << "the hero and two characters";
    // The hero is put into the layer list ahead of the characters that share layer 1, so he stands
    // at its front.
    EXPECT_EQ(scene.m_LayerLists[1].front(), &Player[P1]);
    const cPlayer& hero = Player[P1];
    // The hero stands in the first cell of the stage, too near the edge for the screen to be
    // placed around him, so both axes stop at 320, the width of the margin.
    EXPECT_EQ(scene.m_ScrollX.m_dPos, 320) << "clamped at the range's start";
    EXPECT_EQ(scene.m_ScrollY.m_dPos, 320);
    EXPECT_DOUBLE_EQ(hero.m_dX, 320 + 8 + 0.5);
    EXPECT_DOUBLE_EQ(hero.m_dY, 320 + 8);
    EXPECT_EQ(scene.m_StageVars.size(), 256u);
    EXPECT_EQ(scene.m_nTimer, 999);
    EXPECT_EQ(scene.m_bTimerStopped, 1);
    g_CharaList.clear();
    g_ItemList.clear();
    Player.clear();
    g_pPlayScene.store(nullptr);
}

// The marks are spread evenly by truncation, step k at k × n / v: for n = 10 and v = 4 that is 0,
// 2.5, 5 and 7.5, hence 0, 2, 5, 7. A v of 0 or one above n marks all steps, a negative one just
// the first, and n = 0 gives an empty vector.
TEST(SetStage, AttackSteps) {
    struct Case {
        std::int32_t n, v;
        std::vector<std::int32_t> marked;
    } cases[] = {
        {10, 3, {0, 3, 6}},
        {10, 4, {0, 2, 5, 7}},
        {10, 5, {0, 2, 4, 6, 8}},
        {10, 1, {0}},
        {10, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {3, 5, {0, 1, 2}},
        {10, -1, {0}},
        {10, INT_MAX, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {0, 3, {}},
    };
    for (const Case& c : cases) {
        const cVector<std::int32_t> steps = MakeAttackSteps(c.n, c.v);
        ASSERT_EQ(steps.size(), static_cast<std::size_t>(c.n));
        std::vector<std::int32_t> marked;
        for (std::size_t i = 0; i < steps.size(); ++i)
            if (steps[i]) marked.push_back(static_cast<std::int32_t>(i));
        EXPECT_EQ(marked, c.marked) << c.n << ", " << c.v;
    }
}

// Entering without keep sends the number even if it is already playing. Entering with keep skips
// an equal number, except that 0 over 0 is still sent. A retry sends when the numbers differ and
// is silent otherwise, also for 0 over 0.
TEST(SetStage, MusicWhenEnteringAndOnARetry) {
    struct Case {
        std::int32_t entering, keep, playing, bgm;
        std::int32_t sent;  // -1: nothing
    } cases[] = {
        {1, 0, 3, 3, 3}, {1, 1, 3, 3, -1}, {1, 1, 0, 0, 0}, {1, 1, 2, 3, 3},
        {0, 0, 3, 3, -1}, {0, 0, 2, 3, 3}, {0, 1, 0, 0, -1},
    };
    PlayFixture fixture;
    for (const Case& c : cases) {
        g_StageData.m_bKeepBgm = c.keep;
        g_StageData.m_nBgm = c.bgm;
        g_StageData.m_bBgmLoop = 1;
        g_PlayData.m_nStageBgm = c.playing;
        // Building the fixture and the cases before this one have sent messages too; they would be
        // counted if the recorder were not emptied here.
        fixture.Window().Clear();
        fixture.Scene().SetStage(0, c.entering);
        const auto& sent = fixture.Window().Messages();
        std::int32_t music = -1, count = 0;
        for (const testplay::Message& m : sent)
            if (m.message == WM_PLAY_MUSIC && m.wParam == 4) {
                music = static_cast<std::int32_t>(m.lParam);
                ++count;
            }
        // The number stays -1 when no music message came, so silence can be told from a sent 0.
        EXPECT_EQ(music, c.sent) << c.entering << c.keep << c.playing << c.bgm;
        EXPECT_LE(count, 1);
        if (c.sent >= 0) {
            EXPECT_EQ(g_PlayData.m_nStageBgmLoop, 1);
        }
    }
}

// The attack steps hold one entry per sub-step, so the vector must shrink to the same 9 that the
// level was held to.
TEST(SetStage, ALevelAboveTheTablePlaysAsTheLast) {
    StageLayout layout;
    layout.level = 40;
    PlayFixture fixture(layout);
    EXPECT_EQ(g_StageData.m_nSubSteps, 9);
    EXPECT_EQ(fixture.Scene().m_AttackSteps.size(), 9u);
}

TEST(SetStage, ARefusedBlockVectorPlaysNothing) {
    InitLog("Report_Game.txt");
    PlayFixture::BuildStage(Wide(3, 3));
    // The size is written into the stage data after building, as a grid of this size could not be
    // laid out. By the power-of-two rule the pitch would be 2097152, and with 4116 rows that makes
    // over 8 thousand million cells.
    g_StageData.m_nMapWidth = 1 << 20;
    g_StageData.m_nMapHeight = 1 << 12;
    cPlayScene scene;
    g_pPlayScene.store(&scene);
    scene.SetStage(0, 1);
    EXPECT_EQ(scene.m_bBroken, 1);
    EXPECT_TRUE(g_BlockMap.m_Cells.empty());
    // A lookup in the empty map must answer with the empty block instead of indexing the vector.
    EXPECT_TRUE(g_BlockMap.At(5, 5).IsEmpty());
    EXPECT_NE(testfiles::Read("Report_Game.txt").find(testfiles::U8(u8"ステージの初期設定に失敗")), std::string::npos);
    Player.clear();
    g_pPlayScene.store(nullptr);
}

class ChangeBlockTest : public ::testing::Test {
protected:
    ChangeBlockTest() : fixture(Field()) {
        block.m_nImage = 5;
        block.m_nSolid = 1;
    }
    // The hero is in stage cell (0, 0) and one block, the stage's definition 0, in (4, 4); the
    // tests refer to both places.
    static StageLayout Field() {
        StageLayout layout = Wide(10, 10);
        layout.grid[4][4] = '#';
        return layout;
    }
    // The summon point of a stage cell.
    static double At(std::int32_t cell) { return (cell + 10) * 32.0; }
    PlayFixture fixture;
    cBlockData block;
    cEdShot params;
};

TEST_F(ChangeBlockTest, PlaceEraseAndFixedCells) {
    cPlayScene& scene = fixture.Scene();
    // The point is 416 - 16.4 = 399.6, and 399.6 + 16.5 = 416.1 truncates to 416, the first pixel
    // of map row 13.
    scene.ChangeBlock(At(2), At(3) - 16.4, params, block);  // (int)(y + 16.5) rounds into row 3
    EXPECT_EQ(g_BlockMap.At(12, 13).Def().m_nImage, 5);
    params.m_nBlockSummon = 1;
    scene.ChangeBlock(At(4), At(4), params, block);
    EXPECT_EQ(&g_BlockMap.At(14, 14).Def(), &g_CommonPalette.m_Blocks[0]) << "erased to the empty block";
    g_StageData.m_Blocks[0].m_bFixed = 1;
    scene.ChangeBlock(At(4), At(4), params, block);
    params.m_nBlockSummon = 0;
    scene.ChangeBlock(At(5), At(5), params, block);
    // The cell is overwritten by hand with the block just marked fixed, so the next call has
    // something that it must refuse to replace. Comparing addresses shows that the very same
    // definition is still there.
    g_BlockMap.At(15, 15) = cBlockInstance(g_StageData.m_Blocks[0], 0);
    scene.ChangeBlock(At(5), At(5), params, block);
    EXPECT_EQ(&g_BlockMap.At(15, 15).Def(), &g_StageData.m_Blocks[0]) << "a fixed block stays";
    scene.ChangeBlock(-5000, At(5), params, block);  // off the map: nothing
    // Kinds 0, 1 and 2 place, erase and toggle; a number beyond them must leave the cell as it is.
    params.m_nBlockSummon = 3;
    scene.ChangeBlock(At(6), At(6), params, block);
    EXPECT_TRUE(g_BlockMap.At(16, 16).IsEmpty());
}

TEST_F(ChangeBlockTest, ATogglingSummonTogglesACellOnce) {
    cPlayScene& scene = fixture.Scene();
    params.m_nBlockSummon = 2;
    // m_ChangedCells remembers what the running summon has already toggled. Without it the second
    // call would take away the block that the first one placed, so whoever starts a summon has to
    // empty the list first.
    scene.m_ChangedCells.clear();
    scene.ChangeBlock(At(2), At(2), params, block);
    scene.ChangeBlock(At(2), At(2), params, block);
    EXPECT_EQ(g_BlockMap.At(12, 12).Def().m_nImage, 5) << "placed once";
    scene.m_ChangedCells.clear();  // the next summon
    scene.ChangeBlock(At(2), At(2), params, block);
    EXPECT_TRUE(g_BlockMap.At(12, 12).IsEmpty()) << "and taken away by it";
}

TEST_F(ChangeBlockTest, PlacingOverTheHeroIsForbiddenWithGrace) {
    cPlayScene& scene = fixture.Scene();
    cPlayer& hero = fixture.Hero();
    // The hero gets his grace of 2 whether the block is refused or placed, and it is set back to 0
    // in between so that the second call must give it anew.
    params.m_nExtraE = 1;  // not over the hero
    scene.ChangeBlock(At(0), At(0), params, block);
    EXPECT_TRUE(g_BlockMap.At(10, 10).IsEmpty()) << "the cell is kept";
    EXPECT_EQ(hero.m_nGrace, 2);
    hero.m_nGrace = 0;
    params.m_nExtraE = 0;
    scene.ChangeBlock(At(0), At(0), params, block);
    EXPECT_EQ(g_BlockMap.At(10, 10).Def().m_nImage, 5) << "allowed: placed over the hero";
    EXPECT_EQ(hero.m_nGrace, 2);
}

}  // namespace
