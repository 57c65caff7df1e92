// The common part of objects in play: clamping, the screen rectangle, the
// screen and stage tests, friction and scaling, against hand values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "data/flow/move_shot.h"
#include "data/stage/stage_data.h"
#include "host/crt.h"
#include "support/play_fixture.h"

namespace {

using testplay::PlayFixture;
using testplay::StageLayout;

// 30 x 20 blocks: the stage area spans x 320..1280 and y 320..960 of a map
// of 1600 x 1280; the scroll range is narrowed to x 400..1000, y 400..900.
StageLayout Field() {
    StageLayout layout;
    layout.grid.assign(20, std::string(30, '.'));
    layout.grid[5][5] = 'H';
    return layout;
}

// The three areas nest: the scroll range lies inside the stage area, and that inside the map. A
// position between two borders therefore shows which area a clamp or a test has used. The tests
// write the object's position and call its methods directly.
class ObjectTest : public ::testing::Test {
protected:
    ObjectTest() : fixture(Field()) {
        cScroll &x = fixture.Scene().m_ScrollX, &y = fixture.Scene().m_ScrollY;
        x.m_nMin = 400;
        x.m_nMax = 1000;
        y.m_nMin = 400;
        y.m_nMax = 900;
        object.m_nWidth = 16;
        object.m_nHeight = 24;
    }
    // The object's methods take no scene, yet the scroll set on this fixture's scene decides their
    // results. Declared first, the fixture is built before the object and outlives it.
    PlayFixture fixture;
    cGameObject object;
};

// The type picks the borders the object is held to: 0 the scroll range, 1 the stage area, 2 the
// map, other values none. The code is what the clamp returns about the place.
struct ClampCase {
    std::int32_t type;
    double position;
    double clamped;
    std::int32_t code;
};

// An object 16 wide ends at x + 15, so its last place in the scroll range is 1000 - 16 = 984. Code
// 1 means outside the scroll range, 2 outside the stage area, 3 moved back from the map's border.
// Types 0 and 1 return 0 even when they move the object, as from 300 to 320.
TEST_F(ObjectTest, ClampXByTypeAndPosition) {
    const ClampCase cases[] = {
        {0, 350, 400, 0},   {0, 990, 984, 0},   {0, 500, 500, 0},    {1, 300, 320, 0},  {1, 1270, 1264, 0},
        {1, 350, 350, 1},   {1, 990, 990, 1},   {1, 500, 500, 0},    {2, -5, 0, 3},     {2, 1590, 1584, 3},
        {2, 100, 100, 2},   {2, 1270, 1270, 2}, {2, 350, 350, 1},    {2, 500, 500, 0},  {3, -5, -5, 0},
    };
    for (const ClampCase& c : cases) {
        object.m_dX = c.position;
        EXPECT_EQ(object.ClampX(c.type), c.code) << c.type << " at " << c.position;
        EXPECT_EQ(object.m_dX, c.clamped) << c.type << " at " << c.position;
        // The right edge and the tile columns are refreshed even for type 3, which is held to
        // nothing: at -5 the left column is -5 >> 5 = -1.
        EXPECT_EQ(object.m_dRight, c.clamped + 15);
        EXPECT_EQ(object.m_nTileL, crt::DoubleToInt(c.clamped) >> 5);
        EXPECT_EQ(object.m_nTileR, crt::DoubleToInt(c.clamped + 15) >> 5);
    }
}

// Unlike X, the Y codes tell the two ends apart: 1 to 3 for the top, 4 to 6 for the bottom. At 880
// the bottom edge is 903, past the scroll limit of 900, which gives 4.
TEST_F(ObjectTest, ClampYByTypeAndPosition) {
    const ClampCase cases[] = {
        {0, 350, 400, 0}, {0, 890, 876, 0}, {1, 300, 320, 0},  {1, 950, 936, 0},  {1, 350, 350, 1},
        {1, 880, 880, 4}, {1, 500, 500, 0}, {2, -1, 0, 3},     {2, 1270, 1256, 6}, {2, 100, 100, 2},
        {2, 950, 950, 5}, {2, 350, 350, 1}, {2, 880, 880, 4},  {2, 500, 500, 0},  {7, 2000, 2000, 0},
    };
    for (const ClampCase& c : cases) {
        object.m_dY = c.position;
        EXPECT_EQ(object.ClampY(c.type), c.code) << c.type << " at " << c.position;
        EXPECT_EQ(object.m_dY, c.clamped) << c.type << " at " << c.position;
        EXPECT_EQ(object.m_dBottom, c.clamped + 23);
        EXPECT_EQ(object.m_nTileB, crt::DoubleToInt(c.clamped + 23) >> 5);
    }
}

// Every conversion truncates toward zero, the scroll first.
TEST_F(ObjectTest, DrawRectTruncatesTowardZero) {
    // At x 0.5 and scroll 1.7 the scroll becomes 1, and 0.5 - 1 = -0.5 truncates to 0. Truncating
    // both apart would give 0 - 1 = -1, and so would truncating the plain difference of -1.2.
    struct Case {
        double x, scroll;
        std::int32_t offset, left;
    } cases[] = {{-0.5, 0.7, 0, 0}, {-1.5, 0.7, 0, -1}, {0.5, 1.7, 0, 0}, {10.25, 3.9, 2, 5}, {-1.5, -0.7, 0, -1}};
    object.m_nDrawW = 32;
    object.m_nDrawH = 32;
    for (const Case& c : cases) {
        object.m_dX = c.x;
        object.m_nDrawOffX = c.offset;
        fixture.Scene().m_ScrollX.m_dPos = c.scroll;
        object.UpdateDrawRect();
        EXPECT_EQ(object.m_rcScreen.left, c.left) << c.x << " with scroll " << c.scroll;
        EXPECT_EQ(object.m_rcScreen.right, c.left + 31);
    }
}

TEST_F(ObjectTest, ScreenAndStageTestsAtTheirEdges) {
    cPlayScene& scene = fixture.Scene();
    scene.m_ScrollX.m_dPos = 400;
    scene.m_ScrollY.m_dPos = 400;
    const auto place = [&](double x, double y) {
        object.m_dX = x;
        object.m_dRight = x + 15;
        object.m_dY = y;
        object.m_dBottom = y + 23;
    };
    place(385, 500);  // right edge exactly at the scroll
    EXPECT_TRUE(object.IsOnScreen());
    place(384.9, 500);
    EXPECT_FALSE(object.IsOnScreen());
    // A true flag leaves its axis out of the test: X fails here, but only Y is asked.
    EXPECT_TRUE(object.IsOnScreenAxes(true, false));
    place(1039.9, 500);
    EXPECT_TRUE(object.IsOnScreen());
    // The screen covers 640 x 480 from the scroll position, its far borders excluded: 400 + 640 =
    // 1040 and 400 + 480 = 880 are off.
    place(1040, 500);
    EXPECT_FALSE(object.IsOnScreen());
    place(500, 880);
    EXPECT_FALSE(object.IsOnScreen());
    EXPECT_TRUE(object.IsOnScreenAxes(false, true));

    // Here the whole object must fit, where one touching edge was enough for the screen. A true
    // argument takes the map instead of the stage area.
    place(320, 320);
    EXPECT_TRUE(object.IsInStage(false));
    place(319.5, 320);
    EXPECT_FALSE(object.IsInStage(false));
    EXPECT_TRUE(object.IsInStage(true));
    place(1264, 936);  // far edges at 1279 and 959
    EXPECT_TRUE(object.IsInStage(false));
    place(1265, 936);
    EXPECT_FALSE(object.IsInStage(false));
    place(1584, 1256);
    EXPECT_TRUE(object.IsInStage(true));
    place(-0.5, 500);
    EXPECT_FALSE(object.IsInStage(true));
}

TEST_F(ObjectTest, OutOfLimitsBySwitchAndAtTheMapBorder) {
    cPlayScene& scene = fixture.Scene();
    scene.m_ScrollX.m_dPos = 400;
    scene.m_ScrollY.m_dPos = 400;
    cScreenOutData none, left;
    left.Set(1, 0, 0, 0, 2, 0, 0, 0);  // two blocks left of the screen
    const auto place = [&](double x, double y) {
        object.m_dX = x;
        object.m_dRight = x + 15;
        object.m_dY = y;
        object.m_dBottom = y + 23;
    };
    place(320, 500);  // right edge at 335, beyond 400 - 64
    EXPECT_TRUE(object.IsOutOfLimits(left));
    EXPECT_FALSE(object.IsOutOfLimits(none));
    place(321.5, 500);
    EXPECT_FALSE(object.IsOutOfLimits(left));
    // Touching the map's border is out, whatever the switches.
    place(0, 500);
    EXPECT_TRUE(object.IsOutOfLimits(none));
    place(0.5, 500);
    EXPECT_FALSE(object.IsOutOfLimits(none));
    place(1584 - 1, 500);  // right edge at 1598 = map width - 2
    EXPECT_FALSE(object.IsOutOfLimits(none));
    place(1584, 500);
    EXPECT_TRUE(object.IsOutOfLimits(none));
    // On the screen it is never out.
    place(0, 500);
    // The stored flag decides, not the position: x is still 0, far left of the scroll at 400.
    object.m_bOnScreen = 1;
    EXPECT_FALSE(object.IsOutOfLimits(left));
}

// Friction takes 0.3 off the size of the velocity and stops at 0, so -0.2 does not become 0.1. The
// sign is checked apart because -0.0 compares equal to 0.
TEST_F(ObjectTest, FrictionStopsAtZeroWithoutChangingSign) {
    object.m_dFriction = 0.3;
    struct Case {
        double velocity;
        std::int32_t apply;
        double result;
    } cases[] = {{1.0, 1, 0.7}, {0.2, 1, 0.0}, {-0.2, 1, 0.0}, {-1.0, 1, -0.7}, {0.0, 1, 0.0}, {1.0, 0, 1.0}};
    for (const Case& c : cases) {
        double v = c.velocity;
        object.ApplyFriction(v, c.apply);
        EXPECT_DOUBLE_EQ(v, c.result) << c.velocity;
        EXPECT_FALSE(std::signbit(v) && c.result == 0) << "0, not -0, for " << c.velocity;
    }
}

TEST(DirectionStep, SidesMoveOnOneAxisDiagonalsOnBothAndOtherCodesNotAtAll) {
    // A diagonal step keeps the length 4, so each axis gets about 2.83.
    const double d = 4 * g_InvSqrt2;
    struct Case {
        std::int32_t code;
        double dx, dy;
    } cases[] = {{kDirLeft, -4, 0},    {kDirRight, 4, 0},    {kDirUp, 0, -4},    {kDirDown, 0, 4},
                 {kDirUpLeft, -d, -d}, {kDirDownLeft, -d, d}, {kDirUpRight, d, -d}, {kDirDownRight, d, d},
                 {kDirFront, 0, 0},    {kDirBackY, 0, 0},     {kDirInput, 0, 0}};
    for (const Case& c : cases) {
        // Starting at 9 shows that codes without a direction write 0 instead of leaving the values
        // alone.
        double dx = 9, dy = 9;
        DirectionStep(c.code, 4, dx, dy);
        EXPECT_EQ(dx, c.dx) << c.code;
        EXPECT_EQ(dy, c.dy) << c.code;
    }
}

TEST_F(ObjectTest, ScaleKeepsTheCentreAndACharactersFeet) {
    object.m_nBaseWidth = 16;
    object.m_nBaseHeight = 24;
    object.m_dX = 500;
    object.SetScale(1, 1);
    EXPECT_EQ(object.m_dX, 500);
    // The centre at 507.5 is kept by moving the left edge to 507.5 - 31 / 2.0 = 492.
    object.SetScale(2, 1);
    EXPECT_EQ(object.m_nWidth, 32);
    EXPECT_EQ(object.m_nHeight, 48);
    EXPECT_DOUBLE_EQ(object.m_dX + (object.m_nWidth - 1) / 2.0, 500 + 15 / 2.0) << "the centre stays";

    cChara& chara = fixture.AddChara(testplay::CharaDef(), 10, 10);
    const double bottom = chara.m_dBottom, centre = chara.m_dX + (chara.m_nWidth - 1) / 2.0;
    // A character grows upward: its top takes the whole change in height, while X is still shared
    // between both sides.
    chara.SetScale(2, 1);
    EXPECT_DOUBLE_EQ(chara.m_dBottom, bottom) << "the feet stay";
    EXPECT_DOUBLE_EQ(chara.m_dX + (chara.m_nWidth - 1) / 2.0, centre);
}

TEST_F(ObjectTest, ALayerOutsideTheLayerListsIsTakenAsZero) {
    object.Init(7, 1, 0, 9, 0, nullptr, 0, 0, 0, 16, 16, 32, 32, 0, 0, 0);
    EXPECT_EQ(object.m_nLayer, 0);
    EXPECT_EQ(object.m_nLife, std::numeric_limits<std::int32_t>::max());
}

}  // namespace
