// A shot's flight sub-step by sub-step: the range within one frame, stopping
// at the range, the steering kinds, the wave, the fall, the block test and
// the off-screen test; and the shot's side of its target's list.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "data/stage/stage_data.h"
#include "host/crt.h"
#include "play/judge_support.h"
#include "play/removal.h"
#include "play/shot_support.h"
#include "play/targets.h"

namespace {

using judgetest::BlockDef;
using shottest::PlainShot;
using shottest::PutOnScreen;
using shottest::ShotStage;

// The parameters must launch at least one shot, or back() would be taken of an empty list. Tests
// keep the returned reference while firing more shots, so they rely on m_Shots leaving its
// elements in place.
cShot& Fire(cPlayScene& scene, cChara& owner, const cEdShot& params) {
    FireShots(owner, params);
    return scene.m_Shots.back();
}

TEST(ShotFlight, ARangeReachedWithinOneFrameIsCoveredExactlyInIt) {
    // The way is 2 × 16 - 16 = 16 pixels. Speed 600 would be 30 pixels a sub-step and overshoot,
    // so the velocity is cut to 16 / 2 = 8. On a diagonal the 8 is split into 4 and 4, not into
    // 5.66 on both axes.
    struct Case {
        std::int32_t direction;
        double vx, vy;
    };
    // Level 12: n = 2; 2 hbl less the 16-pixel width over two sub-steps.
    for (const Case c : {Case{kDirLeft, -8, 0}, Case{kDirUpLeft, -4, -4}}) {
        ShotStage stage(12);
        cChara& owner = stage.Owner();
        cEdShot p = PlainShot();
        p.m_nDirection = static_cast<std::uint8_t>(c.direction);
        p.m_nSpeed = 600;
        p.m_bLimitRange = 1;
        p.m_nRange = 2;
        cShot& shot = Fire(stage.Scene(), owner, p);
        EXPECT_DOUBLE_EQ(shot.m_dVelX, c.vx);
        EXPECT_DOUBLE_EQ(shot.m_dVelY, c.vy);
        EXPECT_EQ(shot.m_nRange, 2);
        const double x = shot.m_dX;
        stage.Steps(2);
        ASSERT_EQ(stage.Scene().m_Shots.size(), 1u);
        EXPECT_DOUBLE_EQ(shot.m_dX, x + 2 * c.vx);
        // The counter of 2 allows two full sub-steps, and the shot is taken away in the one after
        // them.
        stage.Steps(1);
        EXPECT_TRUE(stage.Scene().m_Shots.empty());
    }
}

TEST(ShotFlight, AtItsRangeAShotStopsOrDriftsWithTheScreen) {
    for (const bool scrollWith : {false, true}) {
        SCOPED_TRACE(scrollWith);
        ShotStage stage;
        cChara& owner = stage.Owner();
        cEdShot p = PlainShot();
        p.m_bLimitRange = 1;
        p.m_nRange = 2;  // (32 − 16) / 3: 5 sub-steps
        p.m_bStopAtRange = 1;
        // A kind other than straight is chosen so that the switch to straight at the range can be
        // seen.
        p.m_nSteering = kSteerWave;
        p.m_bPlainAim = scrollWith;
        stage.Scene().m_ScrollX.m_dSpeed = 0.5;
        stage.Scene().m_ScrollX.m_bAtEdge = 0;
        cShot& shot = Fire(stage.Scene(), owner, p);
        // Six sub-steps go one past the range of 5, so x is read when the shot has already
        // stopped. From there the drifting one gains 3 × 0.5 = 1.5 pixels.
        stage.Steps(6);
        const double x = shot.m_dX;
        stage.Steps(3);
        ASSERT_EQ(stage.Scene().m_Shots.size(), 1u);
        EXPECT_EQ(shot.m_Shot.m_nSteering, kSteerStraight);
        EXPECT_EQ(shot.m_dVelX, 0);
        EXPECT_DOUBLE_EQ(shot.m_dX, x + (scrollWith ? 1.5 : 0));
    }
}

// The hero is placed up and to the left of the owner, so a shot that flies straight left and one
// that turns to him differ in vy.
class SteeringTest : public ::testing::Test, protected ShotStage {
protected:
    cChara& owner = Owner(300, 200);
    cPlayer& hero = fixture.Hero();
    SteeringTest() {
        PutOnScreen(hero, 100, 100);
        hero.m_bExists = hero.m_bOnScreen = 1;
    }
    // The meaning of the three numbers depends on the kind: for homing they are the start, the end
    // and, for the nearest kinds, the layer to search.
    cEdShot Steered(std::int32_t kind, std::int16_t p1 = 0, std::int16_t p2 = 0, std::int16_t p3 = 0) {
        cEdShot p = PlainShot();
        p.m_nSteering = static_cast<std::int8_t>(kind);
        p.m_SteerParams[0] = p1;
        p.m_SteerParams[1] = p2;
        p.m_SteerParams[2] = p3;
        return p;
    }
    // The unit direction from the shot's centre to the character's.
    static void Toward(const cShot& shot, const cCharaBase& c, double& ux, double& uy) {
        const double dx = c.CentreX() - shot.CentreX(), dy = c.CentreY() - shot.CentreY();
        const double d = std::sqrt(dx * dx + dy * dy);
        ux = dx / d;
        uy = dy / d;
    }
};

TEST_F(SteeringTest, AimingAtAgeZeroReadsTheShotsOwnCentre) {
    cShot& shot = Fire(Scene(), owner, Steered(kSteerAimHero));
    // Never drawn yet: its screen rectangle is not where it flies from.
    ASSERT_EQ(shot.m_rcScreen.left, 0);
    shot.Move();
    double ux = 0, uy = 0;
    // The direction may be read after the move: a shot that flew straight at the hero's centre is
    // still on the same line to it.
    Toward(shot, hero, ux, uy);
    EXPECT_NEAR(shot.m_dVelX, 3 * ux, 1e-9);
    EXPECT_NEAR(shot.m_dVelY, 3 * uy, 1e-9);
    EXPECT_EQ(shot.m_bSteerDone, 1);
}

TEST_F(SteeringTest, AimingWaitsForItsStartDistance) {
    // 1 hbl at 3 px a sub-step: trunc(16 / 3) = 5.
    cShot& shot = Fire(Scene(), owner, Steered(kSteerAimHero, 1));
    // Ages 0 to 4 fly unchanged, and the sixth call, at age 5, is the first to turn.
    for (std::int32_t age = 0; age < 5; ++age) {
        shot.Move();
        EXPECT_EQ(shot.m_dVelX, -3) << age;
        EXPECT_EQ(shot.m_dVelY, 0) << age;
    }
    shot.Move();
    EXPECT_NE(shot.m_dVelY, 0);
    EXPECT_EQ(shot.m_nSteerStart, 5);
}

// An end of 0 is a real end and not "no limit", so a shot meant to home throughout needs a large
// number here.
TEST_F(SteeringTest, HomingWithAnEndOfZeroNeverHomes) {
    cShot& shot = Fire(Scene(), owner, Steered(kSteerHomeHero, 0, 0));
    Steps(5);
    EXPECT_EQ(shot.m_dVelX, -3);
    EXPECT_EQ(shot.m_dVelY, 0);
}

TEST_F(SteeringTest, HomingFollowsUntilItsEnd) {
    cShot& shot = Fire(Scene(), owner, Steered(kSteerHomeHero, 0, 2));  // end trunc(32 / 3) = 10
    for (std::int32_t k = 0; k < 10; ++k) {
        shot.Move();
        double ux = 0, uy = 0;
        Toward(shot, hero, ux, uy);
        EXPECT_NEAR(shot.m_dVelY, 3 * uy, 1e-9) << k;
    }
    const double vy = shot.m_dVelY;
    // The hero is moved from above the shot to below it, so one more correction would turn the
    // sign of vy.
    PutOnScreen(hero, 100, 400);
    shot.Move();
    EXPECT_EQ(shot.m_dVelY, vy);
    EXPECT_EQ(shot.m_bSteerDone, 1);
}

TEST_F(SteeringTest, HomingWithAccelerationTurnsOnlyAtItsStart) {
    // The end of 40 lies far beyond the two moves made here, so it cannot be what keeps the second
    // one from turning.
    cEdShot p = Steered(kSteerHomeHero, 0, 40);
    p.m_bAccel = 1;
    p.m_nAccel = 600;
    cShot& shot = Fire(Scene(), owner, p);
    shot.Move();
    double ux = 0, uy = 0;
    Toward(shot, hero, ux, uy);
    // Turned at the start (then the acceleration was added once), its
    // acceleration along the new velocity.
    EXPECT_NEAR(shot.m_dMoveX / shot.m_dMoveY, ux / uy, 1e-9);
    const double vx = shot.m_dVelX;
    // With the hero now on the right, a new turn would show in vx. It changes by just the stored
    // acceleration, which still points the old way.
    PutOnScreen(hero, 600, 100);
    shot.Move();
    EXPECT_NEAR(shot.m_dVelX, vx + shot.m_dMoveX, 1e-12);
}

TEST_F(SteeringTest, TheTwoNearestHomingKindsFlyAlike) {
    std::vector<std::pair<double, double>> paths[2];
    for (std::int32_t run = 0; run < 2; ++run) {
        // The last parameter names the layer to search, here the hero's, so that both runs choose
        // among the same characters.
        cShot& shot =
            Fire(Scene(), owner, Steered(run ? kSteerHomeNearestRetarget : kSteerHomeNearest, 0, 40,
                                         static_cast<std::int16_t>(hero.m_nLayer)));
        for (std::int32_t k = 0; k < 6; ++k) {
            shot.Move();
            paths[run].emplace_back(shot.m_dVelX, shot.m_dVelY);
        }
        // The first shot is removed so that the second run starts from the same state; the paths
        // are compared for equality, not within a tolerance.
        RemoveShot(shot);
    }
    EXPECT_EQ(paths[0], paths[1]);
    // The nearest of the hero's layer is the owner beside it: the shot turns back to it.
    EXPECT_GT(paths[0].back().first, 0);
    // A side outside the layer lists finds nobody: straight on.
    cShot& shot = Fire(Scene(), owner, Steered(kSteerHomeNearest, 0, 40, 9));
    Steps(3);
    EXPECT_EQ(shot.m_dVelY, 0);
}

// A start of 0 lets the fall begin in the first sub-step, which already moves the shot by one
// gravity step.
TEST_F(SteeringTest, FallingFromTheFirstSubStep) {
    cShot& shot = Fire(Scene(), owner, Steered(kSteerFall, 0));
    const double y = shot.m_dY;
    Steps(1);
    EXPECT_EQ(shot.m_bFlying, 0);
    EXPECT_DOUBLE_EQ(shot.m_dY, y + g_StageData.m_dGravityStep);
}

TEST_F(SteeringTest, AWaveFlyingLeftNeverTurnsBack) {
    // Up-left: the cross direction (135 degrees) swings X too.
    cEdShot p = Steered(kSteerWave, 40, 30, 0);
    p.m_nDirection = kDirUpLeft;
    p.m_nSpeed = 5;
    cShot& shot = Fire(Scene(), owner, p);
    // A negative component that the wave would turn over stops at 0 instead.
    bool stopped = false;
    for (std::int32_t k = 0; k < 40; ++k) {
        const double before = shot.m_dVelX;
        shot.Move();
        // The check applies while the shot still flies left. Once the component has reached 0 it
        // is no longer negative, and the loop makes no demand on it.
        if (before < 0) EXPECT_LE(shot.m_dVelX, 0) << k;
        EXPECT_TRUE(std::isfinite(shot.m_dVelY));
        if (before < 0 && shot.m_dVelX == 0) stopped = true;
    }
    // Without this the loop could pass on a wave too weak to reach the limit at all.
    EXPECT_TRUE(stopped);
    // Wave speed 0: no term, no division.
    cShot& still = Fire(Scene(), owner, Steered(kSteerWave, 4, 0, 90));
    Steps(3);
    // The cross direction of a flight to the left is vertical, so a wave term would show up in vy.
    EXPECT_EQ(still.m_dVelY, 0);
    EXPECT_EQ(still.m_dVelX, -3);
}

TEST_F(SteeringTest, ASteeringKindOutsideTheTableFliesStraight) {
    // The kind is stored in a signed byte, so damaged data can be negative as well as too large;
    // the list takes both ends of that range.
    for (const std::int32_t kind : {10, 127, -1, -128}) {
        cShot& shot = Fire(Scene(), owner, Steered(kind, 0, 40, 0));
        Steps(3);
        EXPECT_EQ(shot.m_dVelX, -3) << kind;
        EXPECT_EQ(shot.m_dVelY, 0) << kind;
    }
}

// The target stands below and to the left of the owner. SetTarget links both ways: the owner
// points to the target and is entered in the target's m_Targeters, which is why the counts below
// start at one.
class TargetSideTest : public SteeringTest {
protected:
    cChara& target = fixture.AddChara(testplay::CharaDef(), 2, 2);
    TargetSideTest() {
        PutOnScreen(target, 100, 300);
        target.m_bExists = 1;
        SetTarget(owner, &target);
    }
};

TEST_F(TargetSideTest, AHomingShotJoinsItsTargetsListAndLeavesIt) {
    cShot& homing = Fire(Scene(), owner, Steered(kSteerHomeTarget, 0, 40));
    cShot& straight = Fire(Scene(), owner, PlainShot());
    EXPECT_EQ(homing.m_pTarget, &target);
    // A straight shot does not take over its owner's target, so it must not appear in the list
    // either.
    EXPECT_EQ(straight.m_pTarget, nullptr);
    ASSERT_EQ(target.m_Targeters.size(), 2u);  // the owner and the homing shot
    EXPECT_EQ(target.m_Targeters[1], &homing);
    // A dead target: no correction.
    homing.Move();
    // The velocity is taken after one correction towards the living target. The target is then
    // moved far off, so that a further correction would change it.
    const double vx = homing.m_dVelX, vy = homing.m_dVelY;
    target.m_bDead = 1;
    PutOnScreen(target, 500, 50);
    homing.Move();
    EXPECT_EQ(homing.m_dVelX, vx);
    EXPECT_EQ(homing.m_dVelY, vy);
    // It leaves play: the shot's target goes.
    RemoveChara(g_CharaList, target);
    EXPECT_EQ(homing.m_pTarget, nullptr);
    // The pass must go on with the null target, although the steering kind still asks for one.
    Steps(2);
}

TEST_F(TargetSideTest, AShotGoneFirstLeavesItsTargetsList) {
    // The shot enters the list when it is fired, not when it turns: its start, trunc(32 / 3) = 10
    // sub-steps, is still ahead.
    cShot& homing = Fire(Scene(), owner, Steered(kSteerAimTarget, 2));
    ASSERT_EQ(target.m_Targeters.size(), 2u);
    RemoveShot(homing, "range");
    ASSERT_EQ(target.m_Targeters.size(), 1u);
    EXPECT_EQ(target.m_Targeters[0], &owner);
    // The shooter leaves mid-flight: its shots fly on under its serial.
    cShot& other = Fire(Scene(), owner, Steered(kSteerHomeTarget, 0, 40));
    // The serial is copied first, because the owner must not be read after RemoveChara.
    const std::int32_t serial = owner.m_nSerial;
    RemoveChara(g_CharaList, owner);
    Steps(3);
    EXPECT_EQ(other.m_nOwnerSerial, serial);
    EXPECT_EQ(FindCharaById(serial), nullptr);
}

TEST_F(TargetSideTest, ListsEmptiedInEitherOrder) {
    Fire(Scene(), owner, Steered(kSteerHomeTarget, 0, 40));
    // First order: the shots go while the target lives, and the owner alone remains in its list.
    // Below, the characters go first, and clearing the shots must then not reach for the target
    // that has left.
    Scene().ClearShots();
    ASSERT_EQ(target.m_Targeters.size(), 1u);
    Fire(Scene(), owner, Steered(kSteerHomeTarget, 0, 40));
    cShot& shot = Scene().m_Shots.back();
    RemoveChara(g_CharaList, target);
    RemoveChara(g_CharaList, owner);
    EXPECT_EQ(shot.m_pTarget, nullptr);
    Scene().ClearShots();
    EXPECT_TRUE(Scene().m_Shots.empty());
}

TEST(ShotBlocks, AWideShotIsStoppedByItsMiddleAndANarrowOneOnlyByItsCorners) {
    ShotStage stage;
    g_StageData.m_nCharaShotH = 24;  // size 2: 32 wide and 48 tall
    cChara& owner = stage.Owner();
    const cBlockData& solid = BlockDef(1);
    // Cells 12-14 of row 12 and 12 of rows 12-14 around a free middle.
    cEdShot p = PlainShot();
    p.m_nSize = 2;
    cShot& tall = Fire(stage.Scene(), owner, p);
    // The shot covers x 384 to 415, column 12 alone, and y 404 to 451, rows 12 to 14. The solid
    // cell in row 13 lies between its corners and is not noticed.
    tall.m_dX = 12 * 32;
    tall.m_dY = 12 * 32 + 20;  // top in row 12, bottom (+47) in row 14
    tall.ClampX();
    tall.cGameObject::ClampY(2);
    g_BlockMap.At(12, 13) = cBlockInstance(solid, 0);
    EXPECT_EQ(tall.BlockJudge(), 0);
    p.m_nSize = 3;
    cShot& wide = Fire(stage.Scene(), owner, p);
    ASSERT_EQ(wide.m_nWidth, 48);
    // The shot covers x 660 to 707. Its corners are in columns 20 and 22, and the sample at +32, x
    // 692, finds the solid cell in column 21.
    wide.m_dX = 20 * 32 + 20;  // columns 20, 21, 22
    wide.m_dY = 16 * 32 + 4;
    wide.ClampX();
    wide.cGameObject::ClampY(2);
    g_BlockMap.At(21, 16) = cBlockInstance(solid, 0);
    EXPECT_EQ(wide.BlockJudge(), 1);
    // Block mode 1: blocks never stop it.
    wide.m_Shot.m_nBlockMode = 1;
    EXPECT_EQ(wide.BlockJudge(), 0);
}

TEST(ShotBlocks, EveryCellIsAskedEvenAfterASolidOne) {
    ShotStage stage;
    cChara& owner = stage.Owner();
    // Solid while a random draw of 0..0 equals stage variable 3 (0): each
    // question draws once.
    cBlockData& drawing = const_cast<cBlockData&>(BlockDef(1));
    // The draw makes the questions countable. A judge that stopped at the first solid cell would
    // give the same result but draw fewer numbers, and so change the later random course of the
    // game.
    cEdCondition c;
    c.m_nKind = 4;
    c.m_nCompare = 1;
    c.m_nScope = 1;
    c.m_nVarIndex = 3;
    c.m_nSource = 1;
    drawing.m_CondList = {c};
    for (std::int32_t col = 0; col < 40; ++col)
        for (std::int32_t row = 0; row < 30; ++row) g_BlockMap.At(col, row) = cBlockInstance(drawing, 0);
    // The judge runs from a known seed; then the generator is seeded again and stepped until it
    // reaches the state the judge left. The number of steps is the number of draws, and the limit
    // of 100 ends the search if the state is not met.
    const auto draws = [](auto&& judge) {
        crt::srand(3);
        const std::int32_t result = judge();
        const unsigned after = crt::RandState();
        crt::srand(3);
        std::int32_t count = 0;
        while (crt::RandState() != after && count < 100) {
            crt::rand();
            ++count;
        }
        EXPECT_EQ(result, 1);
        return count;
    };
    cEdShot p = PlainShot();
    cShot& small = Fire(stage.Scene(), owner, p);
    EXPECT_EQ(draws([&] { return small.BlockJudge(); }), 4);
    p.m_nSize = 3;
    cShot& wide = Fire(stage.Scene(), owner, p);
    wide.m_dX = 5 * 32 + 1;  // samples at +0, +32, +47 on both axes
    wide.m_dY = 5 * 32 + 1;
    wide.ClampX();
    wide.cGameObject::ClampY(2);
    // From 161 the samples fall on 161, 193 and 208, columns 5, 6 and 6. Nine draws therefore mean
    // that a cell is asked once per sample, even when two samples share it.
    EXPECT_EQ(draws([&] { return wide.BlockJudge(); }), 9);
}

TEST(ShotPass, OffScreenShotsGoOnlyInAFramesFirstSubStep) {
    ShotStage stage(3);
    cChara& owner = stage.Owner();
    cScreenOutData& limit = g_StageData.m_ScreenOut[4];
    limit.m_bLeft = 1;
    limit.m_nLeft = 0;
    cShot& shot = Fire(stage.Scene(), owner, PlainShot());
    stage.Scene().m_ScrollX.m_dPos = 400;
    shot.m_dX = 100;  // left of the screen
    shot.ClampX();
    shot.m_bOnScreen = 0;
    // The sub-step is set by hand because Steps uses 2 throughout. Numbers 2 and 3 leave the shot
    // in play although it is marked off the screen, and 1 then removes it.
    stage.Scene().m_nSubStep = 2;
    stage.Scene().StepShots();
    stage.Scene().m_nSubStep = 3;
    stage.Scene().StepShots();
    EXPECT_EQ(stage.Scene().m_Shots.size(), 1u);
    stage.Scene().m_nSubStep = 1;
    stage.Scene().StepShots();
    EXPECT_TRUE(stage.Scene().m_Shots.empty());
}

TEST(ShotPass, ALifeEndsAtTheFormulasSubStep) {
    ShotStage stage(2);
    cChara& owner = stage.Owner();
    // No range limit is set and Steps skips the off-screen test, so the removal in the thirteenth
    // sub-step is due to the life counter.
    cEdShot p = PlainShot();
    p.m_bLimitLife = 1;
    p.m_nLife = 1;  // (1 × 60 / 10) × 2 = 12 sub-steps
    Fire(stage.Scene(), owner, p);
    stage.Steps(12);
    EXPECT_EQ(stage.Scene().m_Shots.size(), 1u);
    stage.Steps(1);
    EXPECT_TRUE(stage.Scene().m_Shots.empty());
}

}  // namespace
