// The player: the jump state machine, the camera and the box display.
#include <gtest/gtest.h>

#include "app/input.h"
#include "data/stage/stage_data.h"
#include "platform/display/display_fixture.h"
#include "platform/display/font.h"
#include "support/play_fixture.h"

namespace {

using testplay::PlayFixture;
using testplay::StageLayout;

// A flat floor along row 9 with the hero in the cell right above it, column 20 of row 8, so a jump
// starts from solid ground at whatever level the test asks for.
StageLayout Ground(std::int32_t level) {
    StageLayout layout;
    layout.grid.assign(12, std::string(40, '.'));
    layout.grid[8][20] = 'H';
    layout.grid[9] = std::string(40, '#');
    layout.level = level;
    return layout;
}

// A ジャンプ command run by the hero's flow, whose key condition asks for
// button 1; the hero stands on the ground.
class JumpTest : public ::testing::Test {
protected:
    // The fixture is declared before the other members, so the hero already exists when this body
    // sets it up. The command, key condition and flow are linked by address and have to live as
    // long as the steps that use them.
    explicit JumpTest(std::int32_t level = 1) : fixture(Ground(level)) {
        ed.m_nType = 10;
        ed.m_Params = {0, 0, 0, 0, 0};
        command.m_pEdCommand = &ed;
        command.m_nLength = 60;
        command.m_dSpeed = -4;
        key.m_Keys[11] = 1;
        flow.m_KeyConds = {&key};
        hero().m_bFalling = 0;
        Stand(true);
        Press(true);
    }
    cPlayer& hero() { return fixture.Hero(); }
    // Map cell (30, 19) is stage cell (20, 9), the floor under the hero's start, since the map has
    // a margin of 10 cells on each side. Standing is only this pointer; the hero's position stays
    // as it is.
    void Stand(bool on) { hero().m_pBlockUnder = on ? &g_BlockMap.At(30, 19) : nullptr; }
    // Replaces the whole log of the button, so no earlier press is left behind to count.
    void Press(bool down) { hero().m_pInput->m_ButtonLog[1] = {KeyLogPair{down ? 1 : 0, 3}}; }
    void WithKeys(bool keys) { fixture.Scene().m_pCurFlow = keys ? &flow : nullptr; }
    // One sub-step's call of the command.
    void Step(std::int32_t subStep = 1) {
        // The sub-step number matters only to the riding jump; the cleared flag opens a new
        // sub-step, without which Jump would do nothing the second time.
        fixture.Scene().m_nSubStep = subStep;
        hero().m_bJumpDone = 0;
        hero().Jump(command);
    }
    PlayFixture fixture;
    cEdCommand ed;
    cCommand command;
    cEdKeyCondition key;
    cFlow flow;
};

TEST_F(JumpTest, TypeZeroJumpsAtOnceAndOnce) {
    WithKeys(false);
    Step();
    EXPECT_EQ(hero().m_dSpeedY, -4);
    EXPECT_EQ(hero().m_bJumping, 1);
    EXPECT_EQ(command.m_bStarted, 1);
    // A speed that no jump gives: a second jump would put it back to -4. Jump is called directly
    // here, so the done flag of the last Step still stands.
    hero().m_dSpeedY = -3;
    hero().Jump(command);
    EXPECT_EQ(hero().m_dSpeedY, -3) << "once a sub-step";
    Stand(false);
    Step();
    EXPECT_EQ(hero().m_dSpeedY, -3) << "the command started its jump already";
    hero().m_bFlying = 1;
    // Cleared so that the started command is no longer what holds the jump back.
    command.m_bStarted = 0;
    Step();
    EXPECT_EQ(hero().m_dSpeedY, -3) << "no jump while flying";
}

TEST_F(JumpTest, TypeOneReleasedEarlyIsCutOnce) {
    ed.m_Params[0] = 1;
    WithKeys(true);
    Step();
    ASSERT_EQ(hero().m_dSpeedY, -4);
    Stand(false);
    Press(false);
    Step();
    EXPECT_DOUBLE_EQ(hero().m_dSpeedY, -4 * 0.3);
    // The cut ends the hold. Were it to go on, the next step could cut -1.2 again to -0.36.
    EXPECT_EQ(hero().m_nJumpHold, 0);
    Step();
    EXPECT_DOUBLE_EQ(hero().m_dSpeedY, -4 * 0.3) << "cut once";
    Press(true);
    Step();
    EXPECT_DOUBLE_EQ(hero().m_dSpeedY, -4 * 0.3) << "no new jump from the air";
}

TEST_F(JumpTest, TypeOneWithoutKeyConditionsNeverJumps) {
    ed.m_Params[0] = 1;
    WithKeys(false);
    Step();
    EXPECT_EQ(hero().m_dSpeedY, 0);
    EXPECT_EQ(command.m_nRemaining, 0) << "standing without keys ends the command";
}

// The height follows the run speed: A = p1 / 10n and B = p3 / 10n.
TEST_F(JumpTest, TypeTwoHeightsAtTheThresholds) {
    // At n = 1 the thresholds are A = 30 / 10 = 3 and B = 10 / 10 = 1, with height 5 from A up and
    // 2 from B down. Between them the expected heights fit a straight line rounded to the nearest:
    // run 2 gives 2 + 3 × 1/2 = 3.5, so 4; run -2.5 counts by its size and gives 4.25, so 4.
    ed.m_Params = {2, 30, 5, 10, 2};
    WithKeys(true);
    struct Case {
        double run;
        std::int32_t height;
    } cases[] = {{3, 5}, {3.5, 5}, {1, 2}, {0.5, 2}, {2, 4}, {-2.5, 4}};
    for (const Case& c : cases) {
        hero().m_dMoveX = c.run;
        // The same command jumps again in each case, so what the last jump left has to go first.
        command.m_bStarted = 0;
        hero().m_dSpeedY = 0;
        hero().m_nJumpHold = 0;
        Step();
        // Jump writes the speed it worked out into the command, replacing the -4 of the set-up.
        // Heights count in units of 16 pixels, half a block.
        EXPECT_DOUBLE_EQ(command.m_dSpeed, hero().JumpSpeed(c.height * 16.0)) << "run " << c.run;
        EXPECT_DOUBLE_EQ(hero().m_dSpeedY, command.m_dSpeed) << "run " << c.run;
    }
}

TEST_F(JumpTest, ACeilingFlagHoldsTheJumpUntilReleasedOrStanding) {
    WithKeys(false);
    hero().m_bCeilingJump = 1;
    Step();
    EXPECT_EQ(hero().m_dSpeedY, 0);
    EXPECT_EQ(hero().m_bCeilingJump, 0) << "standing without keys clears it";
    Step();
    EXPECT_EQ(hero().m_dSpeedY, -4);
}

class RideJumpTest : public JumpTest {
protected:
    // Level 3 gives three sub-steps a frame, so sub-step 3 is the last.
    RideJumpTest() : JumpTest(3) {}
};

TEST_F(RideJumpTest, OnlyInTheFramesLastSubStep) {
    WithKeys(false);
    Stand(false);
    hero().m_bRiding = 1;
    Step(1);
    Step(2);
    EXPECT_EQ(hero().m_dSpeedY, 0);
    EXPECT_EQ(hero().m_bJumping, 1) << "already in a jump";
    Step(3);
    // The factor is 1.02 in single precision widened to double; the comparison is exact, so a
    // plain 1.02 would not match.
    EXPECT_EQ(hero().m_dSpeedY, -4 * 1.0199999809265137);
    EXPECT_EQ(hero().m_bRiding, 0);
}

TEST(PlayerCamera, KeepsTheBodyCentredInsideTheRange) {
    StageLayout layout;
    layout.grid.assign(20, std::string(100, '.'));
    layout.grid[10][30] = 'H';
    PlayFixture fixture(layout);
    cPlayer& hero = fixture.Hero();
    cScroll& x = fixture.Scene().m_ScrollX;
    hero.m_dX = 1000;
    hero.UpdateX();
    // The body is 16 wide and the view 640: the centre 1000 + 8 less half a view gives 688.
    EXPECT_EQ(x.m_dPos, 1000 - (320 - 8));
    hero.UpdateDrawRect();
    EXPECT_EQ(hero.m_rcScreen.left, 320 - 16);
    EXPECT_EQ(hero.m_rcScreen.right, 16 + 319);
    // At the end of the range the camera stops and the player moves on.
    hero.m_dX = 400.5;
    // Centring would ask for 408.5 - 320 = 88.5, but the range starts at 320, behind the margin of
    // 10 cells of 32 pixels.
    hero.UpdateX();
    EXPECT_EQ(x.m_dPos, 320);
    EXPECT_EQ(x.m_bAtEdge, 1);
    hero.UpdateDrawRect();
    EXPECT_EQ(hero.m_rcScreen.left, static_cast<std::int32_t>(400.5 - 8 - 320));
    // With auto-scroll the player does not move the view.
    x.m_bAuto = 1;
    x.m_dPos = 700;
    hero.m_dX = 2000;
    // A following camera would go to 2000 - 312 = 1688.
    hero.UpdateX();
    EXPECT_EQ(x.m_dPos, 700);
}

TEST(PlayerBoxes, TheLargestFirstAndTiesInTheirOrder) {
    PlayFixture fixture;
    g_StageData.m_nHeroCharaBoxW = 24;
    g_StageData.m_nHeroCharaBoxH = 16;  // 384, as the body's 16 x 24
    cPlayer& hero = fixture.Hero();
    // The box sizes are set before this call, as the list read below has to reflect them. Body and
    // character box tie at 384, so the order of equals shows.
    hero.SetMoveMode(0, false);
    ASSERT_EQ(hero.m_BoxViews.size(), 4u);
    EXPECT_EQ(hero.m_BoxViews[0].m_nBox, 0);
    EXPECT_EQ(hero.m_BoxViews[1].m_nBox, 1);
    EXPECT_EQ(hero.m_BoxViews[2].m_nBox, 2);
    EXPECT_EQ(hero.m_BoxViews[3].m_nBox, 3);
    for (std::int32_t choice = 0; choice < 8; ++choice) EXPECT_EQ(cPlayer::BoxColorIndex(choice), 208 + 4 * choice);
    // A choice outside 0 to 7 falls back to the first group.
    EXPECT_EQ(cPlayer::BoxColorIndex(8), 208);
    EXPECT_EQ(cPlayer::BoxColorIndex(-1), 208);
}

class BoxDisplayTest : public display_test::DepthTest {};

// A filled body and an outlined shot box; above 8 bits the colour steps
// through its group every 8 draws.
TEST_P(BoxDisplayTest, PixelsOfTheBoxes) {
    PlayFixture fixture;
    g_StageData.m_nShowBody = 1;
    g_StageData.m_nColorBody = 7;  // 虹
    g_StageData.m_nShowShotBox = 2;
    g_StageData.m_nColorShotBox = 1;
    // Each entry differs in its first component, so a wrong colour index shows up as a wrong
    // pixel.
    for (std::int32_t i = 0; i < 256; ++i) g_ColorTable[static_cast<std::size_t>(i)] = {static_cast<BYTE>(i), 0, 0, 0};
    cPlayer& hero = fixture.Hero();
    hero.RebuildBoxList();
    hero.m_rcScreen = RectI{10, 10, 41, 41};
    SurfaceData surface = display_test::Entry(64, 64);
    const auto pixel = [](std::int32_t index) { return DDColorIndexToPixel(index); };
    // Body: 16 x 24 at the sprite offset (8, 8); shot box 12 x 8 centred in the cell.
    const std::int32_t bodyX = 10 + 8, bodyY = 10 + 8;
    // The shot box starts at (20, 22) and the body at (18, 18). The body is probed at (21, 21),
    // just above the shot box, so the outline cannot hide it.
    const std::int32_t shotX = 10 + 16 - 6, shotY = 10 + 16 - 4;
    // Nine draws reach one past the first colour step: draws 0 to 7 use 236 and 212, draw 8 uses
    // 237 and 213, while 8 bits stays on the first pair.
    for (std::int32_t draw = 0; draw < 9; ++draw) {
        hero.DrawBoxes(surface);
        const std::int32_t step = Bits() == 8 ? 0 : draw >> 3;
        EXPECT_EQ(display_test::At(surface, bodyX + 3, bodyY + 3), pixel(236 + step)) << "draw " << draw;
        EXPECT_EQ(display_test::At(surface, shotX, shotY), pixel(212 + step)) << "draw " << draw;
        EXPECT_EQ(display_test::At(surface, shotX + 11, shotY + 7), pixel(212 + step));
        EXPECT_EQ(display_test::At(surface, shotX + 2, shotY + 2), pixel(236 + step)) << "outline only";
        EXPECT_EQ(display_test::At(surface, bodyX + 16, bodyY), 0u) << "nothing beside the body";
    }
}

// One depth for each branch of the expected step: fixed at 8 bits, moving at 32.
INSTANTIATE_TEST_SUITE_P(Depths, BoxDisplayTest, ::testing::Values(8, 32));

}  // namespace
