// The character base's shape and state: landing and ceilings, the
// animation set, the graphic cells, the centre routines, the move modes of
// the player, its step, and the key test of its jump.
#include <gtest/gtest.h>

#include "app/input.h"
#include "data/database/database.h"
#include "data/stage/stage_data.h"
#include "platform/display/surface_table.h"
#include "support/files.h"
#include "support/play_fixture.h"

namespace {

using testplay::PlayFixture;
using testplay::StageLayout;

// A 60 by 60 grid of dots with one H in row 30, column 30, away from positions 3, 3 and 10, 10
// where the tests add their characters.
StageLayout Field() {
    StageLayout layout;
    layout.grid.assign(60, std::string(60, '.'));
    layout.grid[30][30] = 'H';
    return layout;
}

TEST(CharaShape, LandingAndCeilingSnapToTheBlockRows) {
    PlayFixture fixture(Field());
    cChara& chara = fixture.AddChara(testplay::CharaDef(), 3, 3);
    // The bottom lies at the top plus the height less 1, so both are derived from the same 1000.5
    // to agree.
    chara.m_dY = 1000.5 - (chara.m_nHeight - 1);
    chara.m_dBottom = 1000.5;
    // All the flags start raised, so that the sum of 0 after Land shows each was cleared.
    chara.m_bJumping = chara.m_bFalling = chara.m_bKnocked = chara.m_bJumpMark = chara.m_bCeilingJump = 1;
    chara.m_nAirSteps = 5;
    chara.m_dSpeedY = 3;
    chara.Land();
    // The fraction survives: 1000.5 - (8 + 1) = 991.5, just above the row line at 992.
    EXPECT_DOUBLE_EQ(chara.m_dBottom, 991.5) << "1000 & 31 = 8, moved up by 9 onto the row above";
    EXPECT_EQ(chara.m_dSpeedY, 0);
    EXPECT_EQ(chara.m_bEdgeD, 1);
    EXPECT_EQ(chara.m_bJumping + chara.m_bFalling + chara.m_bKnocked + chara.m_bJumpMark + chara.m_bCeilingJump +
                  chara.m_nAirSteps,
              0);
    cPlayer& hero = fixture.Hero();
    hero.m_bCeilingJump = 1;
    hero.Land();
    EXPECT_EQ(hero.m_bCeilingJump, 1) << "the hero keeps it until released";

    chara.m_dY = 1000.25;
    chara.m_dSpeedY = -4;
    chara.HitCeiling();
    EXPECT_DOUBLE_EQ(chara.m_dY, 1024.25) << "1000 & 31 = 8: down by 24";
    EXPECT_EQ(chara.m_dSpeedY, 0);
    // Land had cleared the last three flags, so a sum of 4 means HitCeiling raised them: the jump
    // counts as running after the hit.
    EXPECT_EQ(chara.m_bEdgeU + chara.m_bJumping + chara.m_bJumpMark + chara.m_bCeilingJump, 4);
}

TEST(CharaShape, TheAnimationSetBecomesLoopingSequences) {
    PlayFixture fixture;
    cAnimeSetData set;
    set.m_Animes[1].m_Frames = {cAnimeFrameData(3, 2, 0), cAnimeFrameData(4, 1, 1), cAnimeFrameData(5, 1, 0)};
    // The set sits at index 1 behind a default one, so the failed access below falls back on an
    // entry that can be told from it.
    g_Database.m_AnimeSets = {cAnimeSetData(), set};
    cChara& chara = fixture.AddChara(testplay::CharaDef(), 3, 3);
    chara.ChangeAnimeSet(1, false);
    ASSERT_EQ(chara.m_Anim.m_Sequences.size(), 4u);
    // A frame's second value is multiplied by 6, so 2 becomes 12 and 1 becomes 6. The third value
    // carries on: the last frame gets 1 although its own is 0. The closing step with -2 makes the
    // sequence loop.
    const AnimSteps expected{{3, 12, 0}, {4, 6, 1}, {5, 6, 1}, {-2, 0, 0}};
    EXPECT_EQ(chara.m_Anim.m_Sequences[1], expected);
    EXPECT_EQ(chara.m_Def.m_nAnimeSet, 1);
    chara.m_Anim.m_nSequence = 3;
    chara.ChangeAnimeSet(1, false);
    EXPECT_EQ(chara.m_Anim.m_nSequence, 3) << "the same set, not forced: nothing";
    // A set with bit 15 set is a failed access: logged, entry 0 used.
    chara.ChangeAnimeSet(0x8001, true);
    EXPECT_NE(testfiles::Read("Report_Game.txt").find("err V["), std::string::npos);
    EXPECT_EQ(chara.m_Anim.m_Sequences[1].size(), 2u);
    // The database is global, so it is put back for the tests that follow.
    g_Database.SetDefault();
}

TEST(CharaShape, GraphicCellsOfEachSheet) {
    PlayFixture fixture;
    g_SurfaceTable.assign(kSurfaceCount, SurfaceData{});
    g_SpecialSurfaces.assign(8, SurfaceData{});
    g_Database.m_BmpCharaExcs.resize(3);
    g_Database.m_BmpCharaExcs[2].m_bCustomCell = 1;
    // A cell of 2 blocks measures 2 * 32 = 64 pixels, the size expected for source 4 below.
    g_Database.m_BmpCharaExcs[2].m_nCellBlocks = 2;
    cChara& chara = fixture.AddChara(testplay::CharaDef(), 3, 3);
    const auto table = [](std::int32_t i) { return &g_SurfaceTable[static_cast<std::size_t>(i)]; };
    // The second and third cases differ only in facing, which moves the surfaces from 6 to 7 and
    // from 24 to 25 and leaves the cell alone. For source 4 the cells lie 8 to a row: pattern 9 is
    // column 1, row 1, so 64, 64, and pattern 5 is column 5, row 0.
    struct Case {
        std::int32_t drawKind, source, number, pattern, faceRight, offset;
        SurfaceData *surface, *system;
        std::int32_t x, y, cell;
    } cases[] = {
        {0, 0, 17, 0, 0, 0, table(2), table(3), 32, 64, 32},
        {1, 1, 17, 3, 0, 2, table(6), table(24), 160, 64, 32},
        {1, 1, 17, 3, 1, 2, table(7), table(25), 160, 64, 32},
        {2, 1, 2, 21, 0, 0, table(5), table(23), 32, 64, 32},
        {2, 2, 16, 0, 0, 1, table(40), table(41), 96, 32, 32},
        {1, 3, 31, 0, 1, 0, table(64), table(64), 64, 32, 32},
        {2, 4, 2, 5, 1, 0, &g_SpecialSurfaces[4], &g_SpecialSurfaces[6], 64 * 5, 0, 64},
        {1, 4, 2, 9, 1, 0, &g_SpecialSurfaces[5], &g_SpecialSurfaces[7], 64, 64, 64},
    };
    for (const Case& c : cases) {
        chara.m_bFaceRight = c.faceRight;
        const GraphicSource g = cCharaBase::GraphicCell(c.drawKind, c.source, c.number, c.pattern, chara, c.offset);
        EXPECT_EQ(g.pSurface, c.surface) << "source " << c.source << " number " << c.number;
        EXPECT_EQ(g.pSystem, c.system) << "source " << c.source << " number " << c.number;
        EXPECT_EQ(g.x, c.x) << "source " << c.source << " number " << c.number;
        EXPECT_EQ(g.y, c.y) << "source " << c.source << " number " << c.number;
        EXPECT_EQ(g.nCell, c.cell);
    }
    // Outside their sheets nothing is drawn.
    EXPECT_EQ(cCharaBase::GraphicCell(1, 1, 120, 0, chara, 0).pSurface, nullptr);
    // The list was resized to 3, so number 3 is the first one outside it.
    EXPECT_EQ(cCharaBase::GraphicCell(1, 4, 3, 0, chara, 0).pSurface, nullptr);
    EXPECT_EQ(cCharaBase::GraphicCell(1, 0, -1, 0, chara, 0).pSurface, nullptr);
    EXPECT_EQ(cCharaBase::GraphicCell(1, 5, 1, 0, chara, 0).pSurface, nullptr);
    g_SpecialSurfaces.clear();
    g_Database.SetDefault();
}

TEST(CharaShape, CentreRoutinesAndTheApproachSnap) {
    PlayFixture fixture(Field());
    cChara& chara = fixture.AddChara(testplay::CharaDef(), 10, 10);
    chara.UpdateDrawRect();
    cEdCommand ed;
    // The routines reach the move through the command's pointer to ed, so the move must exist and
    // ed must stay alive while the command is used.
    NewMove(ed.m_pMove);
    cCommand command;
    command.m_pEdCommand = &ed;
    command.m_nTargetX = 4;
    command.m_nTargetY = -2;
    double x = 0, y = 0;
    // The result tells which axes were set: 3 for both, 1 for x alone as below.
    EXPECT_EQ(chara.CenterPlusOffset(x, y, command), 3);
    EXPECT_EQ(x, chara.CentreX() + 4);
    EXPECT_EQ(y, chara.CentreY() - 2);
    ed.m_pMove->m_bFixX = 1;
    ed.m_pMove->m_bFixY = 1;
    // Zeroing both again lets a y of 0 show that it was left untouched.
    x = y = 0;
    EXPECT_EQ(chara.CenterPlusOffset(x, y, command), 1) << "both fixed: x only";
    EXPECT_EQ(y, 0);

    // Arriving with the snap puts the centre on the target and stops.
    ed.m_pMove->m_bSnap = 1;
    // The target lies 3 right and 2 up, about 3.6 away, so a speed of 5 reaches it in one step.
    command.m_dSpeed = 5;
    const double tx = chara.CentreX() + 3, ty = chara.CentreY() - 2;
    EXPECT_TRUE(chara.ApproachXY(command, tx, ty, true, true));
    // The rectangle has to catch up with the move before the centre is compared.
    chara.UpdateDrawRect();
    EXPECT_EQ(chara.CentreX(), tx);
    EXPECT_EQ(chara.CentreY(), ty);
    EXPECT_EQ(command.m_dVelX, 0);
    EXPECT_EQ(command.m_dVelY, 0);
    ed.m_pMove->m_bSnap = 0;
    // A distance of 40 takes more than one step at speed 5, so the approach reports no arrival and
    // keeps the full speed.
    EXPECT_FALSE(chara.ApproachX(command, chara.CentreX() + 40, true, true));
    EXPECT_EQ(command.m_dVelX, 5);
    EXPECT_EQ(command.m_nFacingReq, 2);
}

TEST(PlayerState, MoveModesAndTheirGrace) {
    PlayFixture fixture;
    cPlayer& hero = fixture.Hero();
    hero.m_dSpeedX = hero.m_dSpeedY = hero.m_dMoveX = hero.m_dMoveY = 1;
    hero.SetMoveMode(2, false);
    EXPECT_EQ(hero.m_bFlying, 1);
    EXPECT_EQ(hero.m_nGrace, 2);
    EXPECT_EQ(hero.m_nHeight, g_StageData.m_nHeroBodyFlyH);
    EXPECT_EQ(hero.m_dMoveX, 1) << "walking to flying keeps the speeds";
    // Clearing the grace makes a new one visible. Mode 3 is flying like mode 2 and grants none,
    // while the return to mode 0 grants 2 again.
    hero.m_nGrace = 0;
    hero.SetMoveMode(3, false);
    EXPECT_EQ(hero.m_nGrace, 0) << "still flying";
    EXPECT_EQ(hero.m_nBlockMode, 2);
    hero.SetMoveMode(0, true);
    EXPECT_EQ(hero.m_nGrace, 2);
    EXPECT_EQ(hero.m_dSpeedX + hero.m_dSpeedY + hero.m_dMoveX + hero.m_dMoveY, 0);
    EXPECT_EQ(hero.m_Def.m_nMove, 0);
}

TEST(PlayerState, TheStepOfAPlayerWithoutFlows) {
    PlayFixture fixture;
    cPlayer& hero = fixture.Hero();
    cScroll& x = fixture.Scene().m_ScrollX;
    x.m_dSpeed = 0.5;
    x.m_bAtEdge = 0;
    hero.m_bScrollWith = 1;
    hero.m_nGrace = 2;
    // The fields start away from the values expected after Act, here 4 against 0, so one left
    // untouched fails the test.
    hero.m_nJumpHold = 4;
    hero.m_bJumpReady = 0;
    hero.m_Anim.Set(1, true);
    EXPECT_EQ(hero.Act(0), 0);
    EXPECT_EQ(hero.m_dSpeedX, 0.5) << "carried by the scroll";
    EXPECT_EQ(hero.m_nGrace, 1);
    EXPECT_EQ(hero.m_nStepCount, 1);
    EXPECT_EQ(hero.m_nJumpHold, 0) << "no jump ran in this step";
    EXPECT_EQ(hero.m_bJumpReady, 1);
    EXPECT_EQ(hero.m_Anim.m_nSequence, 0) << "idle";
    EXPECT_EQ(fixture.Scene().m_pCurChara, nullptr);
    x.m_bAtEdge = 1;
    hero.Act(0);
    EXPECT_EQ(hero.m_dSpeedX, 0) << "a scroll held at its edge carries nothing";
    hero.m_bVanish = 1;
    EXPECT_EQ(hero.Act(0), 0) << "without a flow step there is no early end";

    // Item commands: HP below 1 is the player's death.
    cVector<cEdCommand> commands(2);
    EXPECT_EQ(hero.RunItemCommands(commands), 0);
    hero.m_nHP = 0;
    EXPECT_EQ(hero.RunItemCommands(commands), 2);
    hero.ShowItemIcon(2, 5, 0);
    ASSERT_EQ(fixture.Scene().m_Popups.size(), 1u);
    EXPECT_EQ(fixture.Scene().m_Popups.back().m_nKind, 2);
    // Item 4 is listed twice, so EndTouch must remove both entries before it counts as new again;
    // item 5 stays.
    hero.m_TouchedItems = {4, 5, 4};
    EXPECT_FALSE(hero.IsNewTouch(4));
    hero.EndTouch(4);
    EXPECT_TRUE(hero.IsNewTouch(4));
    EXPECT_FALSE(hero.IsNewTouch(5));
}

// The newest run of each required key: 10 direction logs, then 9 buttons.
TEST(PlayerState, KeyConditionsHoldingNow) {
    cInput input;
    // Key 1 is direction log 1, and key 11 is button log 11 - 10 = 1. A key given no run counts as
    // released, which is why requirement 2 on key 3 holds.
    input.m_DirLog[1] = {KeyLogPair{1, 4}};  // left held
    input.m_ButtonLog[1] = {KeyLogPair{0, 9}};  // button 1 up
    // Mode 0 needs all listed keys, mode 1 at least one and mode 2 exactly one. With left down and
    // button 1 up, requirement 1 on both is met once, so mode 0 fails and mode 2 holds. An empty
    // list holds in mode 0.
    struct Case {
        std::int32_t mode;
        std::vector<std::pair<int, int>> keys;  // key, requirement
        bool holds;
    } cases[] = {
        {0, {{1, 1}, {11, 2}}, true}, {0, {{1, 1}, {11, 1}}, false}, {1, {{2, 1}, {11, 1}}, false},
        {1, {{2, 1}, {11, 2}}, true}, {2, {{1, 1}, {11, 2}}, false}, {2, {{1, 1}, {11, 1}}, true},
        {0, {}, true},                {3, {{1, 1}}, false},          {0, {{3, 2}}, true},
    };
    for (const Case& c : cases) {
        cEdKeyCondition condition;
        condition.m_nMode = static_cast<std::uint8_t>(c.mode);
        for (const auto& [key, requirement] : c.keys) condition.m_Keys[static_cast<std::size_t>(key)] =
                                                          static_cast<std::uint8_t>(requirement);
        EXPECT_EQ(cCharaBase::KeyConditionHoldsNow(input, condition), c.holds) << "mode " << c.mode;
    }
}

}  // namespace
