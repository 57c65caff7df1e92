// Independent references for the physics: motions stepped sub-step by
// sub-step in the frame's order (gravity before the move) against what the
// formulas promise in pixels per frame, at several sub-step counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "data/stage/stage_data.h"
#include "support/play_fixture.h"

namespace {

using testplay::PlayFixture;
using testplay::StageLayout;

// An empty field 60 x 60 blocks with the hero far away in a corner.
StageLayout OpenField(std::int32_t level, double gravity) {
    StageLayout layout;
    layout.grid.assign(60, std::string(60, '.'));
    layout.grid[0][0] = 'H';
    layout.level = level;
    layout.gravity = gravity;
    return layout;
}

// A character other than the hero rises the height its jump speed is made for.
TEST(PhysicsReference, AJumpRisesItsHeight) {
    for (const std::int32_t n : {1, 4, 10}) {
        for (const double height : {16.0, 32.0}) {
            PlayFixture fixture(OpenField(n, 0.4));
            cChara& chara = fixture.AddChara(testplay::CharaDef(), 30, 40);
            const double start = chara.m_dY;
            chara.m_dSpeedY = chara.JumpSpeed(height);
            double top = start;
            for (std::int32_t step = 0; step < 400 * n; ++step) {
                chara.ApplyGravity();
                chara.MoveY();
                top = std::min(top, chara.m_dY);
                if (chara.m_dSpeedY > 0) break;
            }
            EXPECT_NEAR(start - top, height, 1.0) << "n = " << n << ", height " << height;
        }
    }
}

// The hero's jump speed carries its factor: it rises less.
TEST(PhysicsReference, TheHerosJumpSpeedCarriesItsFactor) {
    PlayFixture fixture(OpenField(1, 1.0));
    cChara& chara = fixture.AddChara(testplay::CharaDef(), 30, 40);
    EXPECT_DOUBLE_EQ(chara.JumpSpeed(10), -5) << "g = 1: (-1 - 9) / 2";
    EXPECT_DOUBLE_EQ(fixture.Hero().JumpSpeed(10), -5 * (0.99 - 1.0 * 0.025));
}

// Friction takes stop × 0.01 pixels a frame off a frame's speed, whatever n.
TEST(PhysicsReference, FrictionPerFrameIsIndependentOfTheSubSteps) {
    for (const std::int32_t n : {1, 3, 10}) {
        PlayFixture fixture(OpenField(n, 0));
        cCharaData def = testplay::CharaDef();
        def.m_nStop = 10;
        cChara& chara = fixture.AddChara(def, 30, 40);
        chara.m_dMoveX = 2.0 / n;  // 2 pixels a frame
        for (std::int32_t frame = 1; frame <= 5; ++frame) {
            for (std::int32_t s = 0; s < n; ++s) {
                chara.m_bFrictionX = 1;
                chara.m_dSpeedX = 0;
                chara.MoveX();
            }
            EXPECT_NEAR(chara.m_dMoveX * n, 2.0 - 0.1 * frame, 1e-12) << "n = " << n << ", frame " << frame;
        }
    }
}

// A knock-back of strength t carries the character about 16 t pixels.
TEST(PhysicsReference, AKnockBackTravelsSixteenPixelsAStrength) {
    struct Case {
        std::int32_t level, strength;
    } cases[] = {{1, 1}, {11, 20}, {14, 20}, {19, 10}, {10, 8}};
    for (const Case& c : cases) {
        PlayFixture fixture(OpenField(c.level, 0));
        cChara& chara = fixture.AddChara(testplay::CharaDef(), 20, 40);
        const double start = chara.m_dX;
        chara.Knockback(c.strength, 1, 0);
        const double first = chara.m_dKnockX;
        ASSERT_LE(first, g_StageData.m_dSpeedLimitStep) << "within the speed limit";
        for (std::int32_t step = 0; step < 10000 && chara.m_dKnockX != 0; ++step) {
            chara.MoveX();
            chara.DecayKnockX();
        }
        EXPECT_NEAR(chara.m_dX - start, 16.0 * c.strength, first) << "level " << c.level;
    }
}

}  // namespace
