// The movement maths: approach toward a point with and without the
// auto-scroll made up for, the circle and wave steps, the nearest search.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "data/stage/stage_data.h"
#include "data/system/system_data.h"
#include "support/play_fixture.h"

namespace {

using testplay::PlayFixture;

// Checks velocities against hand-worked numbers, then the choice of the nearest character. Results
// depend on three things besides the arguments: the global m_bScrollRide, which selects the simple
// compensation, the scene's scroll speeds, and whether a scroll axis is at its end. A test
// therefore sets these first, through Scroll and g_SystemData, and then calls the function. The
// search tests use a fixture of their own with four characters.
class ApproachTest : public ::testing::Test {
protected:
    ApproachTest() { g_SystemData.m_bScrollRide = 0; }
    // The setting is global and outlives the fixture, so it is cleared here for later tests as
    // well as in the constructor for this one.
    ~ApproachTest() override { g_SystemData.m_bScrollRide = 0; }
    // The horizontal and vertical auto-scroll moving at (i, k) per sub-step.
    void Scroll(double i, double k) {
        cPlayScene& scene = fixture.Scene();
        scene.m_ScrollX.m_dSpeed = i;
        scene.m_ScrollY.m_dSpeed = k;
        // An axis at its end is not compensated, so both are freed whenever speeds are set.
        scene.m_ScrollX.m_bAtEdge = scene.m_ScrollY.m_bAtEdge = 0;
    }
    PlayFixture fixture;
};

TEST_F(ApproachTest, StraightRule) {
    // Arguments: position, target, speed, then four flags: carried by the scroll, compensation
    // off, straight rule forced, arrival tested. The direction in the result is 1 for left, 2 for
    // right and 0 without a horizontal part.
    ApproachResult r = ApproachVelocity(10, 10, 10, 10, 3, false, false, false, true);
    EXPECT_EQ(r.vx, 0);
    EXPECT_EQ(r.vy, 0);
    EXPECT_EQ(r.direction, 0);

    // The target is 10 away, so speed 5 covers half of each offset: 3 and 4.
    r = ApproachVelocity(0, 0, 6, 8, 5, false, false, false, true);
    EXPECT_DOUBLE_EQ(r.vx, 3);
    EXPECT_DOUBLE_EQ(r.vy, 4);
    EXPECT_EQ(r.direction, 2);
    EXPECT_FALSE(r.arrived);
    // Each axis is compared with the speed by itself: 1.5 and 1.5 are both below 2, though the
    // distance is about 2.12.
    EXPECT_TRUE(ApproachVelocity(0, 0, 1.5, -1.5, 2, false, false, false, true).arrived);
    EXPECT_FALSE(ApproachVelocity(0, 0, 1.5, -1.5, 2, false, false, false, false).arrived) << "not tested";
    EXPECT_FALSE(ApproachVelocity(0, 0, 2, 0, 2, false, false, false, true).arrived) << "|A| must be below |s|";
}

// A negative speed runs diagonally away, and never arrives.
TEST_F(ApproachTest, NegativeSpeedMovesAway) {
    // One axis of a diagonal step of length 2, about 1.414.
    const double w = 2 * std::sqrt(2.0) / 2;
    ApproachResult r = ApproachVelocity(0, 0, 5, 5, -2, false, false, false, true);
    EXPECT_DOUBLE_EQ(r.vx, -w);
    EXPECT_DOUBLE_EQ(r.vy, -w);
    EXPECT_EQ(r.direction, 1);
    EXPECT_FALSE(r.arrived);
    r = ApproachVelocity(0, 0, 0, 0, -2, false, false, false, true);
    EXPECT_DOUBLE_EQ(r.vx, w) << "a target at the centre counts as left and above";
    EXPECT_DOUBLE_EQ(r.vy, w);
    // Forced straight, the step has the target's slope: -5 * 3 / 5 = -3, not the diagonal's -3.54.
    r = ApproachVelocity(0, 0, 3, 4, -5, false, false, true, false);
    EXPECT_DOUBLE_EQ(r.vx, -3) << "the straight rule forced";
}

// The map velocity less the scroll velocity points at the target. The root
// is taken as written, negated for a negative axis, so the map speed is s
// only without that negation.
TEST_F(ApproachTest, CompensationAimsPastTheScroll) {
    struct Case {
        // The offset to the target, the scroll velocity and the speed.
        double a, b, i, k, s;
    } cases[] = {{0, 10, 3, 0, 5}, {8, 6, 1, 0.5, 4}, {-8, 6, 1, 0.5, 4}, {8, -20, -1, 0.25, 3}};
    for (const Case& c : cases) {
        Scroll(c.i, c.k);
        const ApproachResult r = ApproachVelocity(100, 100, 100 + c.a, 100 + c.b, c.s, true, false, false, false);
        // The velocity as seen on the screen, with the scroll taken off.
        const double rx = r.vx - c.i, ry = r.vy - c.k;
        // A cross product of 0 means parallel, but an opposite direction would pass too; the
        // positive dot product below excludes that.
        EXPECT_NEAR(rx * c.b - ry * c.a, 0, 1e-9) << c.a << ", " << c.b << ": parallel";
        EXPECT_GT(rx * c.a + ry * c.b, 0) << c.a << ", " << c.b << ": toward the target";
        if (c.a >= 0 && c.b >= 0) {
            EXPECT_NEAR(std::hypot(r.vx, r.vy), c.s, 1e-9) << "the map speed is s";
        }
    }
    Scroll(1, 0.5);
    // The offset is (-8, 6). Less the scroll, the velocity is about (-4.698, 3.524), still in the
    // ratio -8 to 6, while the map speed comes to about 5.47 instead of 4. The exact figures pin
    // this down.
    const ApproachResult negated = ApproachVelocity(100, 100, 92, 106, 4, true, false, false, false);
    EXPECT_NEAR(negated.vx, -3.6983866769659333, 1e-12);
    EXPECT_NEAR(negated.vy, 4.0237900077244495, 1e-12);
    Scroll(3, 0);
    const ApproachResult r = ApproachVelocity(100, 100, 100, 110, 5, true, false, false, false);
    // The target is straight below, so 3 of the speed goes to matching the scroll and sqrt(25 - 9)
    // = 4 is left for the way down.
    EXPECT_DOUBLE_EQ(r.vx, 3);
    EXPECT_DOUBLE_EQ(r.vy, 4);
    // Not carried by the scroll, compensation off, or the axis held at its end: straight.
    EXPECT_DOUBLE_EQ(ApproachVelocity(100, 100, 100, 110, 5, false, false, false, false).vx, 0);
    EXPECT_DOUBLE_EQ(ApproachVelocity(100, 100, 100, 110, 5, true, true, false, false).vx, 0);
    fixture.Scene().m_ScrollX.m_bAtEdge = 1;
    EXPECT_DOUBLE_EQ(ApproachVelocity(100, 100, 100, 110, 5, true, false, false, false).vx, 0);
}

// A scroll faster than the speed has no answer: the straight velocity stays.
TEST_F(ApproachTest, ANegativeDiscriminantKeepsTheStraightVelocity) {
    Scroll(3, 0);
    // Matching a scroll of 3 with speed 1 would need the root of 1 - 9. The result is the plain
    // (0, 1), with no NaN in it.
    const ApproachResult r = ApproachVelocity(100, 100, 100, 110, 1, true, false, false, false);
    EXPECT_DOUBLE_EQ(r.vx, 0);
    EXPECT_DOUBLE_EQ(r.vy, 1);
    EXPECT_TRUE(std::isfinite(r.vx) && std::isfinite(r.vy));
    Scroll(-3, 0);
    const ApproachResult sideways = ApproachVelocity(100, 100, 110, 101, 1, true, false, false, false);
    EXPECT_TRUE(std::isfinite(sideways.vx) && std::isfinite(sideways.vy));
}

TEST_F(ApproachTest, SimpleCompensationAddsTheScroll) {
    g_SystemData.m_bScrollRide = 1;
    Scroll(0.5, 0);
    // The straight velocity (3, 4) is taken first and the scroll added on top, so the map speed is
    // no longer held at 5.
    const ApproachResult r = ApproachVelocity(0, 0, 3, 4, 5, true, false, false, false);
    EXPECT_DOUBLE_EQ(r.vx, 3.5);
    EXPECT_DOUBLE_EQ(r.vy, 4);
    const ApproachResult away = ApproachVelocity(0, 0, 3, 4, -2, true, false, false, false);
    // The diagonal for a negative speed gets the scroll too: -1.414 + 0.5.
    EXPECT_DOUBLE_EQ(away.vx, -2 * std::sqrt(2.0) / 2 + 0.5);
}

TEST_F(ApproachTest, OneAxisApproach) {
    cGameObject& object = fixture.Hero();
    ApproachResult r = object.ApproachSpeedX(10, 20, 3, false, true);
    EXPECT_EQ(r.vx, 3);
    EXPECT_EQ(r.direction, 2);
    EXPECT_FALSE(r.arrived);
    r = object.ApproachSpeedX(20, 20, 3, false, true);
    EXPECT_EQ(r.vx, -3) << "at the target it points left";
    EXPECT_EQ(r.direction, 1);
    EXPECT_TRUE(r.arrived);
    EXPECT_TRUE(object.ApproachSpeedX(10, 12, 3, false, true).arrived);
    // A gap of 3 equals the speed and does not count as arrived; the 2 above does.
    EXPECT_FALSE(object.ApproachSpeedX(10, 13, 3, false, true).arrived);
    r = object.ApproachSpeedY(10, 4, 2, false, true);
    EXPECT_EQ(r.vy, -2);
    EXPECT_EQ(r.vx, 0);
    // Vertical movement reports no direction.
    EXPECT_EQ(r.direction, 0);
    // Only the simple compensation applies, to an object carried by the scroll.
    Scroll(0.5, 0.25);
    object.m_bScrollWith = 1;
    // Being carried is not enough: with m_bScrollRide still 0 the speed stays 3.
    EXPECT_EQ(object.ApproachSpeedX(10, 20, 3, false, false).vx, 3);
    g_SystemData.m_bScrollRide = 1;
    EXPECT_EQ(object.ApproachSpeedX(10, 20, 3, false, false).vx, 3.5);
    EXPECT_EQ(object.ApproachSpeedY(10, 20, 3, false, false).vy, 3.25);
    // The fourth argument switches the compensation off for this call.
    EXPECT_EQ(object.ApproachSpeedX(10, 20, 3, true, false).vx, 3);
}

TEST_F(ApproachTest, CircleAndWaveStepAcrossTheWrap) {
    // The level n scales the angle: a full turn is 360 n units, so level 2 starts at 700, adds 40
    // and wraps from 740 to 20.
    for (const std::int32_t level : {1, 2}) {
        g_StageData.SetHitJudgeLevel(level);
        const double n = level;
        double a = 350 * n;
        // The second argument, 2, multiplies the angle, here already turned into radians per
        // degree.
        const double h = 2 * std::numbers::pi / 180;
        const double circle = CircleStep(16, 2, a, 20 * n, 5);
        EXPECT_DOUBLE_EQ(a, 10 * n) << "wrapped at 360 n";
        EXPECT_DOUBLE_EQ(circle, h * std::cos(h * (350 + 5)) * 16 / n) << "from the angle before the step";
        a = 100 * n;
        const double wave = WaveStep(16, 2, a, 10 * n, 0);
        EXPECT_DOUBLE_EQ(a, 110 * n);
        // The wave has a further factor h / n, so level 2 gives a quarter of level 1's step, where
        // the circle gives half.
        EXPECT_DOUBLE_EQ(wave, -(h * std::sin(h * 100) * (h / n) * 16) / n);
    }
    // The level is global; it goes back to 1, which also makes a full turn 360 units for the check
    // below.
    g_StageData.SetHitJudgeLevel(1);
    double a = 359;
    CircleStep(1, 1, a, 1, 0);
    EXPECT_EQ(a, 0) << "360 itself wraps";
}

// Four characters, all existing and on the screen, in the same order in charas and list. Both hold
// plain pointers to characters that the play fixture keeps, so the fixture is declared first and
// destroyed last.
class NearestTest : public ::testing::Test {
protected:
    NearestTest() {
        for (std::int32_t i = 0; i < 4; ++i) {
            cChara& c = fixture.AddChara(testplay::CharaDef(), 0, 0);
            c.m_bExists = 1;
            c.m_bOnScreen = 1;
            c.m_rcScreen = RectI{0, 0, 31, 31};
            c.m_nDrawW = c.m_nDrawH = 32;
            charas.push_back(&c);
            list.push_back(&c);
        }
    }
    // A character whose sprite centre is (x, y).
    void At(std::int32_t k, std::int32_t x, std::int32_t y) {
        // The edges are inclusive: x - 16 to x + 15 is 32 pixels, matching the draw size.
        charas[static_cast<std::size_t>(k)]->m_rcScreen = RectI{x - 16, y - 16, x + 15, y + 15};
    }
    PlayFixture fixture;
    std::vector<cChara*> charas;
    cList<cCharaBase*> list;
};

TEST_F(NearestTest, ModesFiltersAndTies) {
    At(0, 100, 100);
    At(1, 50, 50);
    At(2, 60, 40);  // as far from (0, 0) as 1: the first found wins
    At(3, 10, 10);
    charas[3]->m_bOnScreen = 0;
    CharaFilter all;
    // The fourth argument is the mode: 2 searches on the screen only, 1 everywhere, 0 on the
    // screen and then elsewhere, and 3 finds nothing. Character 3 is the nearest but off the
    // screen, which tells the modes apart.
    EXPECT_EQ(FindNearestChara(0, 0, list, 2, all), charas[1]);
    EXPECT_EQ(FindNearestChara(0, 0, list, 1, all), charas[3]);
    EXPECT_EQ(FindNearestChara(0, 0, list, 0, all), charas[1]) << "on the screen first";
    EXPECT_EQ(FindNearestChara(0, 0, list, 3, all), nullptr);
    for (cChara* c : {charas[0], charas[1], charas[2]}) c->m_bOnScreen = 0;
    EXPECT_EQ(FindNearestChara(0, 0, list, 0, all), charas[3]) << "then the others";
    EXPECT_EQ(FindNearestChara(0, 0, list, 2, all), nullptr);
    for (cChara* c : charas) c->m_bOnScreen = 1;

    CharaFilter f;
    f.excludeSerial = true;
    f.serial = charas[1]->m_nSerial;
    EXPECT_EQ(FindNearestChara(0, 0, list, 2, f), charas[3]);
    // From here the changes to the characters add up, while the filter is reset before each new
    // set of conditions.
    charas[3]->m_Def.m_nInvincible = 1;
    charas[2]->m_Def.m_nCharaId = 7;
    f = {};
    f.noInvincible1 = true;
    EXPECT_EQ(FindNearestChara(0, 0, list, 1, f), charas[1]);
    f = {};
    f.byId = true;
    f.id = 7;
    EXPECT_EQ(FindNearestChara(0, 0, list, 1, f), charas[2]);
    // Takes the first match in list order, without regard to distance.
    EXPECT_EQ(FindFirstChara(list, f), charas[2]);
    charas[3]->m_Def.m_nInvincible = 2;
    EXPECT_EQ(FindNearestCharaDefault(0, 0, list), charas[1]) << "invincibility 2 is never found";
    charas[1]->m_Def.m_bBlockChara = 1;
    f = {};
    f.noBlockCharas = true;
    f.noInvincible2 = true;
    // Character 1 is out as a block character and 3 for its invincibility of 2, so the next
    // nearest is 2.
    EXPECT_EQ(FindNearestChara(0, 0, list, 2, f), charas[2]);
    charas[2]->m_bDead = 1;
    EXPECT_EQ(FindNearestChara(0, 0, list, 2, f), charas[0]) << "the dead never count";
    charas[0]->m_bExists = 0;
    EXPECT_EQ(FindFirstChara(list, CharaFilter{}), charas[0]) << "existence and screen aside";
}

}  // namespace
