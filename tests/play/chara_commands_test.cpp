// The movement, facing, jump, shot, sword and summon commands on one
// character, step by step at one and two sub-steps a frame.
#include <gtest/gtest.h>

#include <cstdint>

#include "data/common_palette/common_palette.h"
#include "data/database/database.h"
#include "data/stage/stage_data.h"
#include "flow/chara_commands.h"
#include "flow/flow_runner.h"
#include "host/crt.h"
#include "play/judge_support.h"
#include "play/shot_support.h"
#include "support/flow_builder.h"
#include "support/sound_log.h"

namespace {

using judgetest::BlockDef;
using shottest::PlainShot;
using shottest::PutOnScreen;

// One command on one character: its stored form, prepared as the flows do.
class CommandTest : public ::testing::TestWithParam<std::int32_t> {
protected:
    // The parameter is the number of sub-steps a frame. The tests scale by it: speeds a step are
    // divided by n(), step counts are multiplied by it.
    CommandTest() : fixture(testplay::OpenStage(40, 30, 1, 1, -1, GetParam())) {
        fixture.Scene().m_ScrollX.m_dPos = 0;
        fixture.Scene().m_ScrollY.m_dPos = 0;
    }
    cChara& Chara(bool flying = false) {
        cCharaData def = testplay::CharaDef();
        cChara& c = fixture.AddChara(def, 5, 5);
        c.m_bExists = c.m_bOnScreen = 1;
        c.m_bFlying = flying;
        fixture.Scene().m_pCurChara = &c;
        return c;
    }
    // A prepared command of the type (with movement or shot parameters).
    cCommand& Prepare(cCharaBase& chara, cEdCommand stored) {
        // The command points at the fixture's own copy, so the caller's stored command need not
        // outlive the call. There is only one such pair: a second Prepare overwrites the command
        // that an earlier returned reference still names.
        m_Stored = stored;
        m_Command = cCommand{};
        m_Command.m_pEdCommand = &m_Stored;
        m_Command.m_nLength = 100;
        if (const cEdMove* move = m_Stored.m_pMove.get()) {
            // Stored speeds are tenths of a pixel a frame. A speed of 20 is 2 pixels a frame,
            // which makes 2.0 a step at one sub-step and 1.0 at two.
            m_Command.m_dSpeed = move->m_nSpeed * 0.1 / g_StageData.m_dSubSteps;
            m_Command.m_dMaxSpeed = move->m_nMaxSpeed * 0.1 / g_StageData.m_dSubSteps;
            m_Command.m_nDirCode = static_cast<std::int8_t>(move->m_nDirection);
        }
        chara.PrepareCommand(m_Command, m_Stored, chara.m_bFaceRight);
        // Rewinds the command, so that the first Step of a test is the command's step 0.
        m_Command.Reset();
        return m_Command;
    }
    static cEdCommand Move(std::int32_t type, std::uint8_t direction, std::int16_t speed) {
        cEdCommand stored = testflow::Command(type);
        NewMove(stored.m_pMove);
        stored.m_pMove->m_nDirection = direction;
        stored.m_pMove->m_nSpeed = speed;
        return stored;
    }
    static cEdCommand Shot(std::int32_t type, const cEdShot& params) {
        cEdCommand stored = testflow::Command(type);
        NewShot(stored.m_pShot);
        *stored.m_pShot = params;
        return stored;
    }
    // One step of the handler, from a step's cleared speeds.
    static void Step(cCharaBase& chara, cCommand& command) {
        chara.m_dSpeedX = chara.m_dSpeedY = 0;
        chara.ExecCommand(command);
    }
    std::int32_t n() const { return g_StageData.m_nSubSteps; }
    testplay::PlayFixture fixture;
    cEdCommand m_Stored;
    cCommand m_Command;
};

TEST_P(CommandTest, AStraightMoveOfAWalkerLeavesTheVerticalToGravity) {
    cChara& c = Chara();
    cEdCommand stored = Move(2, kDirUpLeft, 20);
    cCommand& command = Prepare(c, stored);
    for (std::int32_t k = 0; k < 3; ++k) {
        Step(c, command);
        // Up-left at 2 pixels a frame splits into 2 / √2, about 1.41, on each axis. The walker
        // keeps the horizontal share and drops the vertical one.
        EXPECT_DOUBLE_EQ(c.m_dSpeedX, -2.0 / n() * g_InvSqrt2) << k;
        EXPECT_EQ(c.m_dSpeedY, 0) << k;
    }
    EXPECT_EQ(c.m_bMoving, 1);
}

TEST_P(CommandTest, InertiaClampsAndTheTurnFactorBrakes) {
    cChara& c = Chara();
    cEdCommand stored = Move(2, kDirRight, 600);
    stored.m_pMove->m_bInertia = 1;
    stored.m_pMove->m_nMaxSpeed = 10;
    stored.m_pMove->m_dTurnFactor = 3;
    cCommand& command = Prepare(c, stored);
    // With inertia the speed is a push added at each step, and the maximum of 10 tenths caps the
    // sum at 1 pixel a frame. The first step may already reach the cap, hence the min.
    const double step = ToStepSpeed(60.0 / n()), limit = 1.0 / n();
    Step(c, command);
    EXPECT_DOUBLE_EQ(c.m_dMoveX, std::min(step, limit));
    EXPECT_EQ(c.m_bFrictionX, 0);
    for (std::int32_t k = 0; k < 200; ++k) Step(c, command);
    EXPECT_DOUBLE_EQ(c.m_dMoveX, limit);
    // Moving left against it: the push is tripled.
    c.m_dMoveX = -0.001;
    c.m_bFrictionX = 1;
    Step(c, command);
    // The movement is leftward and the push rightward, so the turn factor of 3 applies: -0.001 + 3
    // × step, still capped. The friction mark set by hand above survives this step.
    EXPECT_DOUBLE_EQ(c.m_dMoveX, std::min(-0.001 + 3 * step, limit));
    EXPECT_EQ(c.m_bFrictionX, 1);
}

TEST_P(CommandTest, AGroundWalkerTurnsAtTheEdgeAndAtAWall) {
    cChara& c = Chara();
    c.m_bFaceRight = 1;
    c.m_dX += 16;  // the feet over two columns
    c.UpdateX();
    // The left foot on a block, the right one over the gap.
    const std::int32_t row = crt::DoubleToInt(c.m_dBottom + 1.1) >> 5;
    // Only the left foot's column gets ground. The row is the one 1.1 pixels below the feet,
    // divided by 32 through the shift.
    g_BlockMap.At(crt::DoubleToInt(c.m_dX) >> 5, row) = cBlockInstance(BlockDef(1), 0);
    cEdCommand stored = Move(3, kDirFront, 10);
    cCommand& command = Prepare(c, stored);
    Step(c, command);
    EXPECT_EQ(c.m_bFaceRight, 0);
    // The edge is noticed after the speed of this step is set, so the facing flips now and the
    // speed only in the next step. A wall hit, further down, reverses both in the same step and
    // uses up its mark.
    EXPECT_DOUBLE_EQ(c.m_dSpeedX, 1.0 / n());  // this step still the old way
    Step(c, command);
    EXPECT_DOUBLE_EQ(c.m_dSpeedX, -1.0 / n());
    // A wall turns it at once, the velocity reversed with it.
    c.m_bWallHit = 1;
    Step(c, command);
    EXPECT_EQ(c.m_bFaceRight, 1);
    EXPECT_DOUBLE_EQ(c.m_dSpeedX, 1.0 / n());
    EXPECT_EQ(c.m_bWallHit, 0);
}

TEST_P(CommandTest, ACircleMoveOfAWalkerSwingsOnlyHorizontally) {
    cChara& c = Chara();
    cEdCommand stored = Move(4, 2, 10);
    stored.m_pMove->m_nRadius = 2;
    stored.m_pMove->m_nDistance = 360;
    cCommand& command = Prepare(c, stored);
    // A single step of the swing may have no horizontal speed, so the test asks only that one of
    // the 20 steps moved.
    bool moved = false;
    for (std::int32_t k = 0; k < 20; ++k) {
        Step(c, command);
        EXPECT_EQ(c.m_dSpeedY, 0);
        moved = moved || c.m_dSpeedX != 0;
    }
    EXPECT_TRUE(moved);
}

TEST_P(CommandTest, AChargeAtADeadTargetStaysPutOnEveryRun) {
    cChara& c = Chara(true);
    cChara& target = fixture.AddChara(testplay::CharaDef(), 10, 5);
    target.m_bDead = 1;
    c.m_pTarget = &target;
    cEdCommand stored = Move(5, kDirFront, 30);
    cCommand& command = Prepare(c, stored);
    for (std::int32_t run = 0; run < 2; ++run) {
        // The second run starts again at step 0 and must meet the dead target with the same
        // result, not with an aim kept from the run before.
        command.Reset();
        for (std::int32_t k = 0; k < 5; ++k) {
            Step(c, command);
            EXPECT_EQ(c.m_dSpeedX, 0);
            EXPECT_EQ(c.m_dSpeedY, 0);
        }
    }
    target.m_bDead = 0;
    command.Reset();
    Step(c, command);
    EXPECT_GT(c.m_dSpeedX, 0);
    c.m_pTarget = nullptr;
}

TEST_P(CommandTest, HomingWithAnIntervalAimsWhereTheTargetWas) {
    cChara& c = Chara(true);
    cChara& target = fixture.AddChara(testplay::CharaDef(), 10, 5);
    c.m_pTarget = &target;
    PutOnScreen(c, 100, 100);
    PutOnScreen(target, 300, 100);
    cEdCommand stored = Move(6, kDirFront, 10);
    stored.m_pMove->m_nRadius = 30;
    cCommand& command = Prepare(c, stored);
    // For homing the radius holds the interval between two aims, in frames: 30 becomes 30 steps at
    // one sub-step and 60 at two.
    ASSERT_EQ(command.m_nRadius, 30 * n());
    const std::int32_t interval = command.m_nRadius;
    Step(c, command);  // aims at (316, 116): straight right
    EXPECT_EQ(c.m_dSpeedY, 0);
    PutOnScreen(target, 300, 400);
    for (std::int32_t k = 1; k < interval; ++k) Step(c, command);
    EXPECT_EQ(c.m_dSpeedY, 0);  // still toward the first point
    Step(c, command);  // re-aims at the point of step 0, where it already was
    EXPECT_EQ(c.m_dSpeedY, 0);
    // With an interval of 30, the aims fall on steps 0, 30 and 60. Step 30 uses the point
    // remembered at step 0, before the target moved down, so only step 60, the last of this loop,
    // turns downward.
    for (std::int32_t k = 1; k <= interval; ++k) Step(c, command);
    EXPECT_GT(c.m_dSpeedY, 0);  // now at the point remembered after the move
    c.m_pTarget = nullptr;
}

TEST_P(CommandTest, AvoidingTheScreenEdge) {
    for (const std::int32_t x : {620, 600}) {
        cChara& c = Chara(true);
        PutOnScreen(c, x - c.m_nDrawOffX + c.m_nDrawOffX, 100);
        c.m_dX = x;
        c.UpdateX();
        cEdCommand stored = Move(7, kDirLeft, 10);
        cCommand& command = Prepare(c, stored);
        Step(c, command);
        // The same leftward command moves the character at x 620 and leaves it still at 600: it
        // acts only close enough to the edge.
        EXPECT_DOUBLE_EQ(c.m_dSpeedX, x == 620 ? -1.0 / n() : 0) << x;
    }
}

TEST_P(CommandTest, StoppingTheMovement) {
    cChara& c = Chara();
    c.m_dSpeedX = c.m_dMoveX = c.m_dKnockX = c.m_dKnockY = 2;
    cCommand& command = Prepare(c, testflow::Command(8));
    // ExecCommand is called directly, because Step would clear the speed itself and hide whether
    // the command did.
    c.ExecCommand(command);
    EXPECT_EQ(c.m_dSpeedX, 0);
    EXPECT_EQ(c.m_dMoveX, 0);
    EXPECT_EQ(c.m_dKnockX, 0);
    EXPECT_EQ(c.m_bMoveDisabled, 1);
}

TEST_P(CommandTest, ChangingTheFacingOnlyWhenItIsFixedAndEveryTenth) {
    SoundLog sounds;
    cChara& c = Chara();
    cEdCommand stored = testflow::Command(9);
    stored.m_Params[0] = 1;
    stored.m_nSound = 5;
    stored.m_nSoundCond = 0;
    c.m_Def.m_bFacingFixed = 0;
    cCommand& command = Prepare(c, stored);
    // With the facing not fixed the command neither turns nor counts a step: the first call of the
    // loop below still acts as step 0.
    c.ExecCommand(command);
    EXPECT_EQ(c.m_bFaceRight, 0);
    c.m_Def.m_bFacingFixed = 1;
    // A tenth of a second is 6 frames, or 6 × n() steps. The loop runs one step more, so it sees
    // turns at k = 0 and at k = 6 × n(), and these two give the two sounds counted afterwards.
    for (std::int32_t k = 0; k < 6 * n() + 1; ++k) {
        c.ExecCommand(command);
        EXPECT_EQ(c.m_bFaceRight, k % (6 * n()) == 0 ? 1 : 0) << k;
        // Turned back by hand, so that a facing of 1 in the next round can only come from the
        // command.
        c.m_bFaceRight = 0;
    }
    EXPECT_EQ(sounds.Count(5 + 16), 2);
    c.m_bFaceRight = 1;
}

TEST_P(CommandTest, AShotCommandOfThreeTenthsFiresThreeTimesAndASwordOnce) {
    cChara& c = Chara();
    cCommand& shots = Prepare(c, Shot(11, PlainShot()));
    // Three tenths are 18 × n() steps, with a shot at steps 0, 6 × n() and 12 × n().
    for (std::int32_t k = 0; k < 18 * n(); ++k) c.ExecCommand(shots);
    EXPECT_EQ(fixture.Scene().m_Shots.size(), 3u);
    cSwordTypeData sword;
    sword.m_Frames[0].m_nWidth = 20;
    sword.m_Frames[0].m_nHeight = 12;
    const cVector<cSwordTypeData> saved = g_Database.m_SwordTypes;
    g_Database.m_SwordTypes = {sword};
    cCommand& swing = Prepare(c, Shot(12, PlainShot()));
    for (std::int32_t k = 0; k < 18 * n(); ++k) c.ExecCommand(swing);
    // The sword table is global, so it is put back before the ASSERT below, which would leave the
    // test on failure and skip the restore.
    g_Database.m_SwordTypes = saved;
    ASSERT_EQ(fixture.Scene().m_Shots.size(), 4u);
    const cShot& made = fixture.Scene().m_Shots.back();
    EXPECT_EQ(made.m_bShot, 0);
    EXPECT_EQ(made.m_nWidth, 20);
    // The attack rectangle includes its right edge, so a width of 20 is a difference of 19. The
    // serial of 3 follows the three shots, counted from 0.
    EXPECT_EQ(made.m_rcAttack.right - made.m_rcAttack.left, 19);
    EXPECT_EQ(made.m_nSerial, 3);
}

TEST_P(CommandTest, AShotIsSilentOffTheScreenWhenItsConditionSaysSo) {
    SoundLog sounds;
    cChara& c = Chara();
    cEdCommand stored = Shot(11, PlainShot());
    stored.m_nSound = 3;
    cCommand& command = Prepare(c, stored);
    c.m_bOnScreen = 0;
    // Being off the screen silences the shot but does not stop it: one shot is still made.
    c.ExecCommand(command);
    EXPECT_EQ(fixture.Scene().m_Shots.size(), 1u);
    EXPECT_EQ(sounds.Count(19), 0);
    c.m_bOnScreen = 1;
    // Without the rewind the next call would be step 1, which fires nothing and so plays nothing.
    command.Reset();
    c.ExecCommand(command);
    EXPECT_EQ(sounds.Count(19), 1);
    // A move plays no sound.
    cEdCommand move = Move(2, kDirLeft, 10);
    move.m_nSound = 3;
    cCommand& walking = Prepare(c, move);
    c.ExecCommand(walking);
    EXPECT_EQ(sounds.Count(19), 1);
}

INSTANTIATE_TEST_SUITE_P(SubSteps, CommandTest, ::testing::Values(1, 2));

}  // namespace
