// Firing patterns, edge points, the rotated launch point, the direction
// choices and the spread draws, against values worked out by hand; the
// counters of a new shot; the bound of a damaged command.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "host/crt.h"
#include "play/shot_support.h"

namespace {

using shottest::PlainShot;
using shottest::PutOnScreen;
using shottest::ShotStage;

struct Expect {
    std::int32_t x, y;
    double vx, vy;
};

// Positions are compared exactly, velocities within 1e-4 because some are rounded by hand. A
// failed size check leaves just this helper, and the calling test goes on.
void ExpectPlan(const std::vector<ShotLaunch>& plan, const std::vector<Expect>& expected) {
    ASSERT_EQ(plan.size(), expected.size());
    for (std::size_t k = 0; k < plan.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(plan[k].x, expected[k].x);
        EXPECT_EQ(plan[k].y, expected[k].y);
        EXPECT_NEAR(plan[k].vx, expected[k].vx, 1e-4);
        EXPECT_NEAR(plan[k].vy, expected[k].vy, 1e-4);
    }
}

// The stage is a base class, so it is complete before the member initialiser below asks it for the
// owner.
class LaunchTest : public ::testing::Test, protected ShotStage {
protected:
    cChara& owner = Owner();
    // A target whose sprite centre stands at a screen point.
    cChara& TargetAt(std::int32_t cx, std::int32_t cy) {
        cChara& target = fixture.AddChara(testplay::CharaDef(), 8, 8);
        PutOnScreen(target, cx - target.m_nDrawW / 2, cy - target.m_nDrawH / 2);
        owner.m_pTarget = &target;
        return target;
    }
};

// These numbers carry the expectations of the other tests: the owner's centre is (316, 216), and a
// 16-pixel shot centred on him has its corner at (308, 208).
TEST_F(LaunchTest, TheOwnerStandsWhereTheGoldensPutIt) {
    EXPECT_EQ(owner.m_rcScreen.left, 300);
    EXPECT_EQ(owner.m_rcScreen.top, 200);
    EXPECT_EQ(owner.m_nDrawW, 32);
    EXPECT_EQ(owner.m_nDrawH, 32);
}

// Pattern 0 sets its rows 32 pixels apart around 208, the height at which a shot is centred on the
// owner. Pattern 1 starts at 216 and climbs by 32.
TEST_F(LaunchTest, StraightRowsAgainstTheLeftSide) {
    cEdShot p = PlainShot();
    p.m_nPerVolley = 3;
    p.m_PatternParams[0] = 1;
    ExpectPlan(PlanShots(owner, p), {{285, 176, -3, 0}, {285, 208, -3, 0}, {285, 240, -3, 0}});
    p.m_nPattern = 1;
    ExpectPlan(PlanShots(owner, p), {{285, 216, -3, 0}, {285, 184, -3, 0}, {285, 152, -3, 0}});
}

// The angles lie evenly about the flight direction: four shots at 30 degrees take -45, -15, 15 and
// 45, three take -30, 0 and 30. Angle 0 is left here and a negative angle points down, so the
// first shot has a positive vy.
TEST_F(LaunchTest, AFanOfFourAndOfThree) {
    cEdShot p = PlainShot();
    p.m_nPattern = 2;
    p.m_nPerVolley = 4;
    p.m_PatternParams[0] = 30;
    const double k = 3 * g_InvSqrt2;
    const double c15 = 3 * std::cos(DegToRad(15)), s15 = 3 * std::sin(DegToRad(15));
    ExpectPlan(PlanShots(owner, p), {{285, 208, -k, k}, {285, 208, -c15, s15}, {285, 208, -c15, -s15},
                                     {285, 208, -k, -k}});
    p.m_nPerVolley = 3;
    const double c30 = 3 * std::cos(DegToRad(30)), s30 = 3 * std::sin(DegToRad(30));
    ExpectPlan(PlanShots(owner, p), {{285, 208, -c30, s30}, {285, 208, -3, 0}, {285, 208, -c30, -s30}});
    // Two at 25 degrees: ±12.5, a real.
    p.m_nPerVolley = 2;
    p.m_PatternParams[0] = 25;
    const auto plan = PlanShots(owner, p);
    ASSERT_EQ(plan.size(), 2u);
    // Halving 25 as an integer would give 12 degrees and a vy of 0.624 instead of 0.649.
    EXPECT_DOUBLE_EQ(plan[0].vy, -3 * std::sin(DegToRad(-12.5)));
}

// The first column starts at 640 - 16 = 624 and the second one shot width further left. The three
// rows are centred on the target: 240 - 8 = 232 is the middle one.
TEST_F(LaunchTest, ThunderFromTheRightEdgeOfTheScreen) {
    TargetAt(400, 240);
    cEdShot p = PlainShot();
    p.m_nPattern = 3;
    p.m_nPerVolley = 2;
    p.m_PatternParams[1] = 3;
    p.m_PatternParams[2] = 2;
    ExpectPlan(PlanShots(owner, p), {{624, 200, -3, 0}, {624, 232, -3, 0}, {624, 264, -3, 0},
                                     {608, 200, -3, 0}, {608, 232, -3, 0}, {608, 264, -3, 0}});
    // Fewer than one row places nothing; no target, nothing.
    p.m_PatternParams[1] = 0;
    EXPECT_TRUE(PlanShots(owner, p).empty());
    p.m_PatternParams[1] = 3;
    owner.m_pTarget = nullptr;
    EXPECT_TRUE(PlanShots(owner, p).empty());
}

// The burst goes round by quarter turns from the left: left, up, right, down. The surround starts
// 6 × 16 = 96 pixels from the target's centre, 392 + 96 = 488, and flies inward. The far sides are
// expected at 297 and 113, not at 296 and 112.
TEST_F(LaunchTest, BurstAndSurround) {
    cEdShot p = PlainShot();
    p.m_nPattern = 4;
    p.m_nPerVolley = 4;
    ExpectPlan(PlanShots(owner, p), {{308, 208, -3, 0}, {308, 208, 0, -3}, {308, 208, 3, 0}, {308, 208, 0, 3}});
    TargetAt(400, 216);
    p.m_nPattern = 5;
    p.m_PatternParams[0] = 6;
    ExpectPlan(PlanShots(owner, p), {{488, 208, -3, 0}, {392, 304, 0, -3}, {297, 208, 3, 0}, {392, 113, 0, 3}});
}

TEST_F(LaunchTest, EdgePointsAndTheRotatedLaunchPoint) {
    ShotLaunch launch;
    launch.width = launch.height = 16;
    std::int32_t x = 0, y = 0;
    // Half the shot is taken off the corner, and one pixel more on the upper left: 300 - 8 - 1 =
    // 291, but 300 + 32 - 8 = 324 on the lower right.
    EdgePoint(owner, launch, kDirUpLeft, x, y);
    EXPECT_EQ(x, 291);
    EXPECT_EQ(y, 191);
    EdgePoint(owner, launch, kDirDownRight, x, y);
    EXPECT_EQ(x, 324);
    EXPECT_EQ(y, 224);
    // y is 207.99999999999997 before its truncation.
    RotateLaunchPoint(owner, launch, 180, x, y);
    EXPECT_EQ(x, 332);
    EXPECT_EQ(y, 207);
}

TEST_F(LaunchTest, AMirroredAngleForAnOwnerFacingRight) {
    owner.m_bFaceRight = 1;
    cEdShot p = PlainShot();
    p.m_nDirection = kDirFront;
    p.m_nAngle = 30;
    const auto plan = PlanShots(owner, p);
    ASSERT_EQ(plan.size(), 1u);
    // The shot flies up and to the right: 3 × cos 30 = 2.5981 and -3 × sin 30 = -1.5. The mirror
    // keeps the upward tilt.
    EXPECT_NEAR(plan[0].vx, 2.5981, 1e-4);
    EXPECT_NEAR(plan[0].vy, -1.5, 1e-4);
    // A mirrored 0 is 360: it flies by its cosine and sine, not by the code.
    p.m_nAngle = 0;
    EXPECT_EQ(PlanShots(owner, p)[0].angle, 360);
}

TEST_F(LaunchTest, DirectionChoices) {
    // Choice 0 follows the facing, while 4 and 5 swap up and down with it: 4 is down for an owner
    // facing right and up for one facing left. The number 200, outside the table, gives the facing
    // again.
    struct Case {
        std::int32_t choice, faceRight, code;
    };
    for (const Case c : {Case{0, 0, kDirLeft}, {0, 1, kDirRight}, {1, 1, kDirLeft}, {4, 1, kDirDown},
                         {5, 1, kDirUp}, {4, 0, kDirUp}, {11, 0, kDirDownRight}, {12, 1, kDirRight},
                         {13, 0, kDirLeft}, {200, 1, kDirRight}}) {
        owner.m_bFaceRight = c.faceRight;
        EXPECT_EQ(LaunchDirectionCode(owner, c.choice), c.code) << c.choice << " " << c.faceRight;
    }
}

TEST_F(LaunchTest, AimingWithoutATargetFollowsTheFacing) {
    ShotLaunch launch;
    owner.m_bFaceRight = 1;
    EXPECT_EQ(AimAngle(0, 0, owner, PlainShot(), launch), 180);
    owner.m_bFaceRight = 0;
    EXPECT_EQ(AimAngle(0, 0, owner, PlainShot(), launch), 0);
    // The owner still faces left, which alone would give 0, so the 135 below can come from nothing
    // but the target.
    TargetAt(400, 216);
    // Up-right of the point: 180 + atan2(−100, 100) = 135, rounded.
    EXPECT_EQ(AimAngle(300, 316, owner, PlainShot(), launch), 135);
}

TEST_F(LaunchTest, OneSpreadDrawPerVolleyAndNoneWithoutSpread) {
    cEdShot p = PlainShot();
    p.m_nExtraVolleys = 2;
    p.m_nAngleStep = 10;
    p.m_nAngle = 5;
    p.m_nSpread = 4;
    crt::srand(7);
    std::vector<std::int32_t> expected;
    // A spread of 4 takes one of 2 × 4 + 1 = 9 values from -4 to 4. The draws must come in volley
    // order to match.
    for (std::int32_t i = 0; i < 3; ++i) expected.push_back(5 + 10 * i + crt::rand() % 9 - 4);
    const unsigned after = crt::RandState();
    crt::srand(7);
    const auto plan = PlanShots(owner, p);
    ASSERT_EQ(plan.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(plan[i].angle, expected[i]);
    // Equal generator states show that planning drew exactly three numbers. An extra draw would
    // shift all later random results.
    EXPECT_EQ(crt::RandState(), after);
    p.m_nSpread = 0;
    PlanShots(owner, p);
    EXPECT_EQ(crt::RandState(), after);
}

TEST_F(LaunchTest, TheCountersOfANewShot) {
    // First case: speed 3 is 0.3 pixels, and 48 / 0.3 comes out just under 160, so 159. Second
    // case: 3 × 55 / 10 is 16 as an integer, times 3 sub-steps 48. A range too short for the
    // shot's width is raised to one frame's sub-steps, 3 at level 3 and 1 at level 1.
    struct Case {
        std::int32_t level, rate, life, range, speed, lifeLeft, rangeLeft;
    };
    // life: trunc((life × rate / 10) × n), the division an integer one;
    // range: trunc((range × 16 − width) / (speed / n)).
    for (const Case c : {Case{1, 60, 3, 4, 3, 18, 159}, Case{3, 55, 3, 0, 30, 48, 3}, Case{1, 60, 0, 1, 30, 0, 1}}) {
        SCOPED_TRACE(c.life);
        // The level is fixed when a stage is built, so the loop needs its own; the shots are then
        // in stage.Scene(), not in the fixture's Scene().
        ShotStage stage(c.level);
        g_StageData.m_nFrameRate = c.rate;
        cChara& o = stage.Owner();
        cEdShot p = PlainShot();
        p.m_nSpeed = static_cast<std::int16_t>(c.speed);
        p.m_bLimitLife = 1;
        p.m_nLife = static_cast<std::int16_t>(c.life);
        p.m_bLimitRange = 1;
        p.m_nRange = static_cast<std::int16_t>(c.range);
        FireShots(o, p);
        ASSERT_EQ(stage.Scene().m_Shots.size(), 1u);
        const cShot& shot = stage.Scene().m_Shots.back();
        EXPECT_EQ(shot.m_nLifeLeft, c.lifeLeft);
        EXPECT_EQ(shot.m_nRange, c.rangeLeft);
    }
}

TEST_F(LaunchTest, ADamagedCommandStaysWithinTheBound) {
    cEdShot p = PlainShot();
    p.m_nPattern = 3;
    p.m_nPerVolley = 255;
    p.m_nExtraVolleys = 255;
    p.m_PatternParams[1] = 32767;
    // This pattern places nothing without a target, so the bound would not be reached.
    TargetAt(400, 240);
    // Over two thousand million placements asked for: the loops stop at the bound.
    FireShots(owner, p);
    EXPECT_EQ(Scene().m_Shots.size(), static_cast<std::size_t>(kMaxFiringObjects));
    // Serials are used up by placed shots alone, not by the placements that were cut off.
    EXPECT_EQ(Scene().m_nNextShotSerial, kMaxFiringObjects);
    // A pattern outside the table fires nothing.
    p.m_nPattern = 6;
    FireShots(owner, p);
    EXPECT_EQ(Scene().m_Shots.size(), static_cast<std::size_t>(kMaxFiringObjects));
}

}  // namespace
