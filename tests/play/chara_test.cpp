// Characters other than the player: activity, the codes of their moves, the
// held-item icon and the repair of damaged definitions.
#include <gtest/gtest.h>

#include "data/stage/stage_data.h"
#include "platform/display/display_fixture.h"
#include "support/play_fixture.h"

namespace {

using testplay::PlayFixture;
using testplay::StageLayout;

// The grid is 40 rows of 60 cells. At 32 pixels a cell and with 320 of margin above and below, the
// map is 1920 high, the figure the move test works with.
StageLayout Field() {
    StageLayout layout;
    layout.grid.assign(40, std::string(60, '.'));
    layout.grid[5][5] = 'H';
    return layout;
}

class CharaTest : public ::testing::Test {
protected:
    CharaTest() : fixture(Field()) {
        cPlayScene& scene = fixture.Scene();
        // Scrolling to 1000 leaves map on every side of the screen, so a character can be off it
        // and still inside the map.
        scene.m_ScrollX.m_dPos = 1000;
        scene.m_ScrollY.m_dPos = 1000;
    }
    cChara& Add(std::int32_t actRange = 0) {
        cCharaData def = testplay::CharaDef();
        def.m_nActRange = static_cast<std::uint8_t>(actRange);
        return fixture.AddChara(def, 5, 5);
    }
    // The right and bottom edges are stored beside the position and include the last pixel. All
    // four must change together, or the range and border checks would see the old box.
    static void Put(cChara& c, double x, double y) {
        c.m_dX = x;
        c.m_dY = y;
        c.m_dRight = x + c.m_nWidth - 1;
        c.m_dBottom = y + c.m_nHeight - 1;
    }
    PlayFixture fixture;
    // One mark for each group, 0 to 59. UpdateActive sets the marks and TryActivate reads them, so
    // both must be given the same table.
    cVector<std::uint8_t> groups = cVector<std::uint8_t>(60, 0);
};

// The screen shows x 1000..1640, y 1000..1480.
TEST_F(CharaTest, ActiveRangesByPosition) {
    // 1200 lies on the screen on either axis and 300 off it. Range 0 needs both axes, 1 ignores y,
    // 2 ignores x and 3 ignores both. The unknown range 9 behaves like 0.
    struct Case {
        std::int32_t range;
        double x, y;
        std::int32_t active;
    } cases[] = {
        {0, 1200, 1200, 1}, {0, 1200, 300, 0}, {0, 300, 1200, 0}, {1, 1200, 300, 1}, {1, 300, 1200, 0},
        {2, 300, 1200, 1},  {2, 1200, 300, 0}, {3, 300, 300, 1},  {9, 300, 300, 0},
    };
    for (const Case& c : cases) {
        cChara& chara = Add(c.range);
        Put(chara, c.x, c.y);
        EXPECT_EQ(chara.UpdateActive(groups), c.active) << "range " << c.range << " at " << c.x << ", " << c.y;
    }
}

TEST_F(CharaTest, WhatActivatesACharacter) {
    cCharaData grouped = testplay::CharaDef();
    grouped.m_bGroupOn = 1;
    grouped.m_nGroup = 4;
    // Being first, this one is updated before its group has been marked. It can only be activated
    // because TryActivate waits until the whole list is updated.
    cChara& off = fixture.AddChara(grouped, 5, 5);  // first in the list, off the screen
    cChara& on = fixture.AddChara(grouped, 5, 5);
    Put(off, 300, 300);
    Put(on, 1200, 1200);
    // Every character's activity first, then each one's activation.
    off.UpdateActive(groups);
    on.UpdateActive(groups);
    EXPECT_EQ(groups[4], 1);
    EXPECT_EQ(off.TryActivate(groups), 1) << "its group is active";
    EXPECT_EQ(off.m_bActivated, 1);

    cChara& walker = Add();
    Put(walker, 300, 300);
    walker.UpdateActive(groups);
    // It has no group, is off the screen and has never been activated, so nothing lets it act yet.
    EXPECT_EQ(walker.TryActivate(groups), 0);
    walker.m_bJumping = 1;
    EXPECT_EQ(walker.TryActivate(groups), 1) << "carried on by its jump";
    walker.m_bJumping = 0;
    // Falling counts only for a character activated before, which the jump just above has done.
    walker.m_bFalling = 1;
    EXPECT_EQ(walker.TryActivate(groups), 1) << "activated once and falling";
    walker.m_bFlying = 1;
    EXPECT_EQ(walker.TryActivate(groups), 0) << "a flyer off the screen never";

    cCharaData everywhere = testplay::CharaDef();
    everywhere.m_nActOption = 1;
    cChara& once = fixture.AddChara(everywhere, 5, 5);
    Put(once, 1200, 1200);
    once.UpdateActive(groups);
    // This call has to come before the move off the screen, since acting everywhere depends on
    // having been activated once.
    EXPECT_EQ(once.TryActivate(groups), 1);
    Put(once, 300, 300);
    EXPECT_EQ(once.UpdateActive(groups), 1) << "acts everywhere once activated";
}

TEST_F(CharaTest, AGroupOutsideTheTableIsNone) {
    cCharaData def = testplay::CharaDef();
    def.m_bGroupOn = 1;
    // 60 is one past the last entry. Group() turns it into -1, so the table is not indexed and
    // position alone decides.
    def.m_nGroup = 60;
    cChara& chara = fixture.AddChara(def, 5, 5);
    EXPECT_EQ(chara.Group(), -1);
    Put(chara, 1200, 1200);
    EXPECT_EQ(chara.UpdateActive(groups), 1);
    EXPECT_EQ(chara.TryActivate(groups), 1);
}

// Values that index tables of play are repaired when the character is set up.
TEST_F(CharaTest, DamagedIndexesAreRepaired) {
    cCharaData def = testplay::CharaDef();
    // Each bad value falls back to 0 rather than to the nearest valid one. The checks read the
    // character's own fields and its m_Def, where the repaired values are kept.
    def.m_nLayer = 12;
    def.m_nInput = 3;
    def.m_nBoxKind = 9;
    def.m_nActRange = 7;
    cChara& chara = fixture.AddChara(def, 5, 5);
    EXPECT_EQ(chara.m_nLayer, 0);
    EXPECT_EQ(chara.m_nInputNo, 0);
    EXPECT_EQ(chara.m_Def.m_nBoxKind, 0);
    EXPECT_EQ(chara.m_CharaBox.m_nWidth, g_StageData.m_nCharaBoxW) << "box kind 0";
    // The sum is 0 only if neither axis is free.
    EXPECT_EQ(chara.m_bFreeX + chara.m_bFreeY, 0) << "active range 0";
}

TEST_F(CharaTest, TheCodesOfItsMoves) {
    cChara& walker = Add();
    // 5 - 6 would be -1, so the move ends at 0 and reports 4.
    Put(walker, 5, 1200);
    walker.m_dSpeedX = -6;
    EXPECT_EQ(walker.MoveX(), 4) << "pushed back at the map's left border";
    EXPECT_EQ(walker.m_dX, 0);

    // The stage ends at 320 + 1280 = 1600. With its top at 1590 the character reaches into the
    // lower margin, which is enough for a walker to have fallen out.
    Put(walker, 1200, 320 + 40 * 32 - 10);  // its bottom below the stage
    walker.m_dSpeedY = 1;
    EXPECT_EQ(walker.MoveY(), 7) << "fell out";
    // The map's height includes both margins of 320.
    const double mapBottom = 40 * 32 + 640;
    Put(walker, 1200, mapBottom - walker.m_nHeight - 0.5);
    walker.m_dSpeedY = 3;
    EXPECT_EQ(walker.MoveY(), 7) << "at the map's bottom: fell out too";

    cCharaData flyer = testplay::CharaDef();
    flyer.m_nMove = 1;
    cChara& bat = fixture.AddChara(flyer, 5, 5);
    // 2 - 6 lies above the map. A flyer leaves only at the map's own edges, with code 8 in place
    // of the walker's 7.
    Put(bat, 1200, 2);
    bat.m_dSpeedY = -6;
    EXPECT_EQ(bat.MoveY(), 8) << "left at the top";
    Put(bat, 1200, mapBottom - bat.m_nHeight - 1);
    bat.m_dSpeedY = 6;
    EXPECT_EQ(bat.MoveY(), 8) << "left at the bottom";
    // 322 - 20 = 302 is above the stage's top at 320 but still inside the map.
    Put(bat, 1200, 322);
    bat.m_dSpeedY = -20;
    EXPECT_EQ(bat.MoveY(), 2) << "in the top margin a flyer stays";
}

TEST_F(CharaTest, JumpReturnsWhatHoldsItBack) {
    cChara& chara = Add();
    cEdCommand ed;
    cCommand command;
    command.m_pEdCommand = &ed;
    command.m_dSpeed = -5;
    chara.m_bFalling = 0;
    // While air steps remain, Jump returns their number and leaves the speed alone. At 0 it takes
    // the command's speed, marks the jump and returns 1.
    chara.m_nAirSteps = 3;
    EXPECT_EQ(chara.Jump(command), 3);
    EXPECT_EQ(chara.m_dSpeedY, 0);
    chara.m_nAirSteps = 0;
    EXPECT_EQ(chara.Jump(command), 1);
    EXPECT_EQ(chara.m_dSpeedY, -5);
    EXPECT_EQ(chara.m_bJumping, 1);
}

class HeldItemTest : public display_test::DepthTest {};

// The icon of the held item shows for 32 of every 96 frames, above the
// character's centre by the item's size.
TEST_P(HeldItemTest, BlinksThirtyTwoFramesInNinetySix) {
    PlayFixture fixture;
    SurfaceData sheet = display_test::Entry(64, 64, true);
    display_test::Put(sheet, 32 + 5, 16 + 5, 3);  // item 16's cell: (32, 16)
    // The surface table is global: the sheet is placed here for DrawHeldItem to find and removed
    // at the end of the test.
    VecAt(g_SurfaceTable, 42) = sheet;
    cItemData itemDef;
    itemDef.m_nImage = 16;
    cItem item;
    item.Init(0, itemDef, 1);
    cCharaData def = testplay::CharaDef();
    cChara chara;
    chara.Init(1, def, &item, 0, 0, 0);
    chara.m_bOnScreen = 1;
    chara.m_rcScreen = RectI{100, 100, 131, 131};
    SurfaceData screen = display_test::Entry(200, 200);
    // x = centre - (item width >> 2), y = top - (item height >> 1).
    const std::int32_t x = 116 - (item.m_nWidth >> 2), y = 100 - (item.m_nHeight >> 1);
    std::int32_t shown = 0;
    // The counter starts at 0 and goes up with each draw, so the icon shows in frames 64 to 95 and
    // 160 to 191, twice 32.
    for (std::int32_t frame = 1; frame <= 192; ++frame) {
        // The pixel is blanked before each draw, or an icon from an earlier frame would still
        // count as drawn.
        display_test::Put(screen, x + 5, y + 5, 0);
        chara.DrawHeldItem(screen);
        const bool drawn = display_test::At(screen, x + 5, y + 5) != 0;
        shown += drawn;
        EXPECT_EQ(drawn, (frame % 96) >= 64) << "frame " << frame;
    }
    EXPECT_EQ(shown, 64);
    chara.m_Def.m_bHidden = 1;
    // 70 is inside the visible phase, so only the hidden flag can keep the icon away. The counter
    // stands still as well.
    chara.m_nItemBlink = 70;
    chara.DrawHeldItem(screen);
    EXPECT_EQ(chara.m_nItemBlink, 70) << "a transparent character shows nothing";
    VecAt(g_SurfaceTable, 42) = SurfaceData{};
}

INSTANTIATE_TEST_SUITE_P(Depths, HeldItemTest, ::testing::Values(8, 32));

}  // namespace
