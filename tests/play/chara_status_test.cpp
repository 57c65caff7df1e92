// The character base's status, damage, knock-back, invincibility, death and
// the velocities of the straight move, against hand values.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "app/save_data.h"
#include "data/stage/stage_data.h"
#include "support/play_fixture.h"

namespace {

using testplay::PlayFixture;

// The tests keep references to several characters at once, so a further call of Chara() must not
// move the characters already added.
class StatusTest : public ::testing::Test {
protected:
    // The default maximum of 10 is the ceiling the AddHP rows count on: 5 + 9 ends at 10, not 14.
    cChara& Chara(std::int32_t maxHP = 10) { return fixture.AddChara(testplay::CharaDef(maxHP), 5, 5); }
    PlayFixture fixture;
};

TEST_F(StatusTest, AddHPClampsAndReportsZero) {
    // The result tells whether HP stands at 0 afterwards, not whether it just fell there: 0 + 0
    // still gives 1. Invincibility stops losses only, so 5 + 2 gives 7 and 5 - 3 stays 5 unless
    // force is set. INT32_MIN is a row of its own because it cannot be negated in 32 bits.
    struct Case {
        std::int32_t hp, amount, invincible;
        bool force;
        std::int32_t after, result;
    } cases[] = {
        {5, 3, 0, false, 8, 0},   {5, 9, 0, false, 10, 0}, {5, -4, 0, false, 1, 0},    {5, -5, 0, false, 0, 1},
        {5, -99, 0, false, 0, 1}, {0, 0, 0, false, 0, 1},  {5, -3, 1, false, 5, 0},    {5, 0, 1, false, 5, 0},
        {5, -3, 1, true, 2, 0},   {5, 2, 1, false, 7, 0},  {5, INT32_MIN, 0, false, 0, 1},
    };
    for (const Case& c : cases) {
        cChara& chara = Chara();
        chara.m_nHP = c.hp;
        // This is the definition's flag. The character has a counter of the same name, which
        // InvincibilityCountsDown tests.
        chara.m_Def.m_nInvincible = static_cast<std::uint8_t>(c.invincible);
        EXPECT_EQ(chara.AddHP(c.amount, c.force, true), c.result) << c.hp << " + " << c.amount;
        EXPECT_EQ(chara.m_nHP, c.after) << c.hp << " + " << c.amount;
    }
}

TEST_F(StatusTest, GaugesAndSP) {
    cChara& chara = Chara(20);
    chara.m_nHP = 20;
    chara.AddHP(-5, false, true);
    EXPECT_EQ(chara.m_HPGauge.m_nFrames, 120);
    // The bar is 50 pixels long at full HP and is cut to a whole number: 20 - 5 = 15 HP gives 750
    // / 20 = 37. The change beside it keeps its fraction, -12.5.
    EXPECT_EQ(chara.m_HPGauge.m_nBar, 15 * 50 / 20);
    EXPECT_DOUBLE_EQ(chara.m_HPGauge.m_dChange, -5 * 50.0 / 20);
    // The change is spread over 60 frames, half of the 120 the gauge lasts.
    EXPECT_DOUBLE_EQ(chara.m_HPGauge.m_dChangePerFrame, -12.5 / 60);

    chara.m_Def.m_nMaxSP = 8;
    chara.m_nSP = 6;
    // 6 + 5 stops at the maximum of 8, so only 2 are taken and the gauge's change is 2 * 50 / 8 =
    // 12.5, not the 31.25 that the requested 5 would give.
    chara.AddSP(5, true);
    EXPECT_EQ(chara.m_nSP, 8);
    EXPECT_DOUBLE_EQ(chara.m_SPGauge.m_dChange, 2 * 50.0 / 8) << "the gauge shows the amount taken";
    chara.AddSP(-20, false);
    EXPECT_EQ(chara.m_nSP, 0);

    // A maximum of 0 or less has no bar to divide by.
    chara.m_SPGauge = cGauge{};
    // The SP gauge was emptied just before, so a frame count of 0 afterwards shows that
    // StartSPGauge began nothing. The HP gauge still carries the bar from the AddHP above.
    chara.m_Def.m_nMaxSP = 0;
    chara.StartSPGauge(3);
    chara.m_Def.m_nMaxHP = 0;
    chara.StartHPGauge(3);
    EXPECT_EQ(chara.m_SPGauge.m_nFrames, 0);
    EXPECT_EQ(chara.m_HPGauge.m_nFrames, 120) << "the earlier bar is untouched";
}

TEST_F(StatusTest, DamageByACharacter) {
    // The loss is power less defence, and defence can only bring it down to nothing: 5 against 10
    // leaves 8 HP instead of healing. A negative power does heal, even an invincible target, and
    // the maximum caps it: 8 + 3 ends at 10.
    struct Case {
        std::int32_t power, defence, invincible, hp;
    } cases[] = {{5, 10, 0, 8}, {15, 10, 0, 3}, {-3, 0, 0, 10}, {15, 10, 1, 8}, {-3, 0, 1, 10}, {0, 0, 0, 8}};
    for (const Case& c : cases) {
        cChara& target = Chara();
        cChara& attacker = Chara();
        target.m_nHP = 8;
        target.m_Def.m_nDefence = c.defence;
        target.m_Def.m_nInvincible = static_cast<std::uint8_t>(c.invincible);
        attacker.m_Def.m_nPower = c.power;
        attacker.m_Def.m_nImpact = 4;
        // The attacker's own movement gives the knock its direction, so moving right must give a
        // positive m_dKnockX.
        attacker.m_dSpeedX = 2;
        target.DamageByChara(attacker);
        EXPECT_EQ(target.m_nHP, c.hp) << c.power << " against " << c.defence;
        EXPECT_GT(target.m_dKnockX, 0) << "the impact applies whatever the damage";
        EXPECT_EQ(target.m_bKnocked, 1);
    }
    cChara& target = Chara();
    cChara& attacker = Chara();
    target.m_nHP = 1;
    // The loss is far larger than the HP left. DamageByChara reports 1 when the target ends at 0
    // HP, as AddHP does.
    attacker.m_Def.m_nPower = 999999;
    EXPECT_EQ(target.DamageByChara(attacker), 1);
}

// A walking attacker's fall is no push upward or downward unless it moves
// faster than 8 n g.
TEST_F(StatusTest, KnockBackDirectionFromAnAttacker) {
    cChara& target = Chara();
    cChara& attacker = Chara();
    attacker.m_Def.m_nImpact = 20;
    attacker.m_dSpeedX = 0;
    // With n = 1 this is half the limit, so the vertical part is ignored. The horizontal speed is
    // 0 as well, which leaves no direction at all. Twice the limit, further down, does count and
    // pushes the target down.
    attacker.m_dSpeedY = 8 * g_StageData.m_dGravityStep * 0.5;
    target.KnockbackByChara(attacker);
    EXPECT_EQ(target.m_dKnockY, 0);
    EXPECT_EQ(target.m_dKnockX, 0) << "no direction left: stopped";
    attacker.m_dSpeedY = 8 * g_StageData.m_dGravityStep * 2;
    target.KnockbackByChara(attacker);
    EXPECT_GT(target.m_dKnockY, 0);
}

TEST_F(StatusTest, KnockBackStrengths) {
    // n = 1 in the fixture's stage.
    cChara& chara = Chara();
    // Resistance comes off the size of the impact, whatever its sign, and cannot reverse it: 3
    // against 5 leaves nothing, and -20 against 5 leaves -15 further down.
    chara.m_Def.m_nImpactResist = 5;
    chara.m_dKnockX = 1.5;
    chara.m_dMoveX = -2;  // opposed to the knock that stays
    // No vertical knock opposes this part of the move, so it must survive while the horizontal
    // part is stopped.
    chara.m_dMoveY = 1;
    chara.Knockback(3, 1, 0);
    EXPECT_EQ(chara.m_dKnockX, 1.5) << "3 against 5 leaves the velocities";
    EXPECT_EQ(chara.m_dMoveX, 0);
    EXPECT_EQ(chara.m_dMoveY, 1);
    EXPECT_EQ(chara.m_bKnocked, 1);

    chara.m_Def.m_nImpactResist = 0;
    // The starting speed v solves v(v + 1) / 2 = 16t for a strength t. Here t = 20 gives v of
    // about 24.8, and losing 1 at each decay the speeds add up to about 320.
    chara.Knockback(20, 1, 0);
    EXPECT_DOUBLE_EQ(chara.m_dKnockX, (std::sqrt(2561.0) - 1) / 2);
    EXPECT_EQ(chara.m_dKnockY, 0);
    chara.DecayKnockX();
    EXPECT_DOUBLE_EQ(chara.m_dKnockX, (std::sqrt(2561.0) - 1) / 2 - 1);

    chara.m_Def.m_nImpactResist = 5;
    // A positive speed is downward, so this fall runs against the upward knock that follows.
    chara.m_dSpeedY = 3;
    chara.Knockback(-20, 0, 1);  // t = -15: pushed up against its fall
    EXPECT_DOUBLE_EQ(chara.m_dKnockY, -(std::sqrt(1 + 128 * 15.0) - 1) / 2);
    EXPECT_EQ(chara.m_dSpeedY, 0) << "a fall against the knock stops";

    chara.m_Def.m_nImpactResist = 0;
    // There is strength left but a direction of length 0, which cannot be normalised. The earlier
    // knock of about -21.4 is replaced by 0, unlike the first case, where too little strength
    // leaves the old knock alone.
    chara.Knockback(5, 0, 0);
    EXPECT_EQ(chara.m_dKnockX, 0);
    EXPECT_EQ(chara.m_dKnockY, 0) << "no direction: no knock";
}

TEST_F(StatusTest, KnockBackOnTheYAxisWhileStandingAndFlying) {
    cChara& chara = Chara();
    // Standing is set through m_bRiding. The ground would stop a downward knock, so it is cleared
    // and not remembered as the previous one.
    chara.m_dKnockY = 2;
    chara.m_bRiding = 1;
    chara.m_dSpeedY = 0.5;
    chara.ApplyKnockY();
    EXPECT_EQ(chara.m_dKnockY, 0) << "a downward knock on the ground is dropped";
    EXPECT_EQ(chara.m_dPrevKnockY, 0);
    chara.m_bRiding = 0;
    chara.m_dKnockY = -3;
    chara.m_dSpeedY = 1;
    // The speed still contains the knock of the last call. ApplyKnockY takes it out before adding
    // the new one: 1 - (-4) = 5 is the character's own speed, and 5 - 3 = 2 is the result. Without
    // that the knocks would pile up from call to call.
    chara.m_dPrevKnockY = -4;
    chara.ApplyKnockY();
    EXPECT_EQ(chara.m_dSpeedY, -3 + (1 - -4));
    EXPECT_EQ(chara.m_dPrevKnockY, -3);
    chara.m_dKnockY = 0;
    chara.ApplyKnockY();
    EXPECT_EQ(chara.m_dPrevKnockY, -3) << "kept while there is no knock";
    // A flyer's knock is simply added, 2 + 1 = 3. Taking out the previous knock of -3, as for a
    // walker, would give 6.
    chara.m_bFlying = 1;
    chara.m_dKnockY = 1;
    chara.m_dSpeedY = 2;
    chara.ApplyKnockY();
    EXPECT_EQ(chara.m_dSpeedY, 3);
}

TEST_F(StatusTest, InvincibilityCountsDown) {
    // Two counters run side by side: 2 sub-steps against everybody and 1 against the given serial.
    g_StageData.m_nCharaInvincibleTime = 2;
    g_StageData.m_nCharaAgainstTime = 1;
    cChara& chara = Chara();
    chara.SetInvincibleAgainst(42);
    EXPECT_TRUE(chara.IsInvincible());
    // Nothing was recorded for 7; the general counter covers it.
    EXPECT_TRUE(chara.IsInvincibleAgainst(7));
    chara.StepInvincible();
    EXPECT_TRUE(chara.m_InvincibleAgainst.empty()) << "removed in the sub-step it reaches 0";
    EXPECT_TRUE(chara.IsInvincible());
    chara.StepInvincible();
    chara.StepInvincible();
    EXPECT_EQ(chara.m_nInvincible, 0) << "not below 0";
    // The general counter is 0 by now, so only this entry can decide the two answers below.
    chara.m_InvincibleAgainst.push_back({42, 3});
    EXPECT_TRUE(chara.IsInvincibleAgainst(42));
    EXPECT_FALSE(chara.IsInvincibleAgainst(43));
}

TEST_F(StatusTest, DeathUnlessTheStageEnded) {
    cChara& parent = Chara();
    cChara& child = Chara();
    parent.m_Children.push_back(&child);
    child.m_pParent = &parent;
    parent.m_Def.m_nScore = 100;
    // Adding the 100 points would give 1000090, so the expected score shows the cap at 999999.
    g_PlayData.m_nStageScore = 999990;

    // With a stage result set, Die returns 1 and changes nothing: no death mark, no unlinking, no
    // score. A death that takes place returns 0.
    fixture.Scene().m_nStageResult = 1;
    EXPECT_EQ(parent.Die(), 1);
    EXPECT_EQ(parent.m_bDead, 0);
    EXPECT_EQ(child.m_pParent, &parent);

    fixture.Scene().m_nStageResult = 0;
    EXPECT_EQ(parent.Die(), 0);
    EXPECT_EQ(parent.m_bDead, 1);
    EXPECT_EQ(child.m_pParent, nullptr);
    EXPECT_TRUE(parent.m_Children.empty()) << "both sides of the link go";
    EXPECT_EQ(g_PlayData.m_nStageScore, 999999);
    // g_PlayData is global, so the score is put back for the tests that follow.
    g_PlayData.m_nStageScore = 0;
}

TEST_F(StatusTest, DirectionVelocities) {
    // A diagonal splits the speed of 3 so that its length stays 3. A walker only loses the
    // vertical part: code 9 gives -k and 0, not -3.
    const double k = 3 * std::sqrt(2.0) / 2;
    struct Case {
        std::int32_t code, faceRight, flying;
        double vx, vy;
        // 1 asks for facing left, 2 for facing right and 0 for no change.
        std::int32_t facing;
    } cases[] = {
        {0, 1, 0, 3, 0, 2},   {0, 0, 0, -3, 0, 1},  {1, 1, 0, -3, 0, 1}, {2, 0, 0, -3, 0, 1},
        {6, 0, 0, 0, 0, 0},   {6, 0, 1, 0, -3, 0},  {7, 0, 1, 0, 3, 0},  {4, 1, 1, 0, 3, 0},
        {5, 1, 1, 0, -3, 0},  {8, 0, 1, -k, -k, 1}, {9, 0, 0, -k, 0, 1}, {10, 0, 1, k, -k, 2},
        {11, 0, 1, k, k, 2},  {13, 0, 1, 0, 0, 0},
    };
    cChara& chara = Chara();
    chara.m_Def.m_bFacingFixed = 0;
    for (const Case& c : cases) {
        chara.m_bFaceRight = c.faceRight;
        chara.m_bFlying = c.flying;
        // The 9s match no expected value, so an output that DirectionVelocity leaves unset shows
        // up.
        double vx = 9, vy = 9;
        std::int32_t facing = 9;
        chara.DirectionVelocity(vx, vy, facing, 3, c.code);
        EXPECT_DOUBLE_EQ(vx, c.vx) << "code " << c.code;
        EXPECT_DOUBLE_EQ(vy, c.vy) << "code " << c.code;
        EXPECT_EQ(facing, c.facing) << "code " << c.code;
    }
    chara.m_Def.m_bFacingFixed = 1;
    double vx, vy;
    std::int32_t facing = 9;
    chara.DirectionVelocity(vx, vy, facing, 3, 2);
    EXPECT_EQ(facing, 0) << "a locked facing stays";
}

// The angled move: 0 points left; right-up and right-down mirror 8 and 9.
TEST_F(StatusTest, AngleVelocities) {
    const double k = std::sqrt(2.0) / 2;
    // The angle is added to the code's own direction and turns from left through up and right to
    // down. Code 2 at 90 therefore points up, and code 3 at 30 starts from 180 and gives 210,
    // right and slightly down.
    struct Case {
        std::int32_t code, angle;
        double vx, vy;
    } cases[] = {{2, 0, -1, 0}, {3, 0, 1, 0}, {6, 0, 0, -1}, {7, 0, 0, 1}, {8, 0, -k, -k},
                 {9, 0, -k, k}, {10, 0, k, -k}, {11, 0, k, k}, {2, 90, 0, -1}, {3, 30, std::cos(std::numbers::pi / 6), std::sin(std::numbers::pi / 6)}};
    cChara& chara = Chara();
    chara.m_bFlying = 1;
    chara.m_Def.m_bFacingFixed = 0;
    for (const Case& c : cases) {
        double vx, vy;
        std::int32_t facing;
        chara.AngleVelocity(vx, vy, facing, 1, c.code, c.angle);
        // A cosine of 90 degrees does not come out as exactly 0 in doubles, hence the tolerance.
        EXPECT_NEAR(vx, c.vx, 1e-12) << "code " << c.code << " angle " << c.angle;
        EXPECT_NEAR(vy, c.vy, 1e-12) << "code " << c.code << " angle " << c.angle;
    }
    chara.m_bFlying = 0;
    double vx, vy;
    std::int32_t facing;
    chara.AngleVelocity(vx, vy, facing, 1, 10, 0);
    EXPECT_EQ(vy, 0) << "walking: no vertical part";
    EXPECT_EQ(facing, 2);
}

TEST_F(StatusTest, TargetVelocityByCoordinateKind) {
    cChara& chara = Chara();
    chara.m_Def.m_bFacingFixed = 0;
    chara.m_rcScreen = RectI{100, 100, 131, 131};
    chara.m_nDrawW = chara.m_nDrawH = 32;  // centre (116, 116)
    chara.m_dHomeX = 500;
    chara.m_dHomeY = 400;
    cScroll &x = fixture.Scene().m_ScrollX, &y = fixture.Scene().m_ScrollY;
    // The scroll puts the character's centre at (416, 316) on the map, the point that kinds 0 and
    // 2 measure from.
    x.m_dPos = 300;
    y.m_dPos = 200;
    cEdMove move;
    // Kind 0 counts from the home position, 1 from the character itself, 2 from the stage's corner
    // behind its margin of 320, and 3 from the screen's corner. Kinds 2 and 3 name a top-left
    // corner, so half the drawn size, 16, is added. For kind 1 the distance is 50, which at speed
    // 2 gives velocities 1.2 and 1.6 and 25 steps.
    struct Case {
        std::int32_t kind;
        double dx, dy;
    } cases[] = {{0, 30 + 500 - 416, 40 + 400 - 316}, {1, 30, 40}, {2, 320 + 30 + 16 - 416, 320 + 40 + 16 - 316},
                 {3, 30 + 16 - 116, 40 + 16 - 116}};
    for (const Case& c : cases) {
        move.m_nCoordKind = static_cast<std::uint8_t>(c.kind);
        double vx, vy;
        std::int32_t facing, steps = -1;
        chara.TargetVelocity(vx, vy, facing, 2, 30, 40, move, &steps);
        const double d = std::hypot(c.dx, c.dy);
        EXPECT_DOUBLE_EQ(vx, c.dx / d * 2) << "kind " << c.kind;
        EXPECT_DOUBLE_EQ(vy, c.dy / d * 2) << "kind " << c.kind;
        EXPECT_EQ(steps, static_cast<std::int32_t>(d / 2)) << "kind " << c.kind;
        EXPECT_EQ(facing, c.dx < 0 ? 1 : 2);
    }
    move.m_nCoordKind = 1;
    move.m_bUseY = 0;
    move.m_bFixX = 1;
    double vx, vy;
    std::int32_t facing;
    // The step count is optional: a null pointer must be accepted.
    chara.TargetVelocity(vx, vy, facing, 2, 30, 40, move, nullptr);
    EXPECT_EQ(vx, 0) << "a fixed axis does not move";
    EXPECT_EQ(vy, 0) << "an unused axis has no distance";
}

// The mends of the jump maths give finite values.
TEST_F(StatusTest, JumpMathsStayFinite) {
    cChara& chara = Chara();
    EXPECT_TRUE(std::isfinite(chara.JumpSpeed(-64)));
    EXPECT_DOUBLE_EQ(chara.JumpSpeed(-64), -g_StageData.m_dGravityStep / 2);
    // Without gravity a jump would have no end and the division no divisor; 0 steps is the agreed
    // answer, also for negative gravity.
    g_StageData.m_dGravityStep = 0;
    EXPECT_EQ(chara.JumpSteps(-5), 0);
    g_StageData.m_dGravityStep = -0.1;
    EXPECT_EQ(chara.JumpSteps(-5), 0);
    EXPECT_TRUE(std::isfinite(chara.JumpSpeed(32)));
    // This sets the gravity step anew after the values forced above, which the last two checks
    // depend on.
    g_StageData.SetHitJudgeLevel(1);
    // g = 0.4, n = 1: 32 pixels take (int)(1 + 5.26 / 0.4) = 14 sub-steps.
    EXPECT_EQ(chara.JumpSteps(chara.JumpSpeed(32)), 14);
    // The division is in whole numbers: 14 / 1 / 6 is 2, so 3 is expected.
    EXPECT_EQ(chara.JumpTime(2), 14 / 1 / 6 + 1);
}

}  // namespace
