// Block characters: riding and carrying, landing, pushes from the sides and
// from above and below, the crush, the push-out from walls, keeping and
// losing a ride, and flyers against moving platforms.
#include <gtest/gtest.h>

#include "data/stage/stage_data.h"
#include "play/frame_passes.h"
#include "play/removal.h"

namespace {

using judgetest::BeginSubStep;
using judgetest::BlockCharaPass;
using judgetest::BlockDef;
using judgetest::CharaPass;
using judgetest::PlayerPass;
using judgetest::Px;
using judgetest::Put;
using judgetest::PutOn;
using judgetest::SetCell;
using testplay::PlayFixture;

class BlockCharaTest : public ::testing::Test {
protected:
    // 40 x 30 cells, the floor on row 20 (its top at map row 960).
    BlockCharaTest() : fixture(testplay::OpenStage(40, 30, 2, 2, 20)) {}
    cPlayScene& scene() { return fixture.Scene(); }
    cPlayer& hero() { return fixture.Hero(); }
    // A block character; move kind 2 flies and is stopped by blocks, 1
    // passes through them.
    cChara& Platform(double x, double y, std::int32_t moveKind = 2) {
        cChara& platform = judgetest::AddChara(fixture, moveKind, 5, 5, true);
        Put(platform, x, y);
        return platform;
    }
    cChara& Walker(double x, double bottom) {
        cChara& walker = judgetest::AddChara(fixture, 0);
        PutOn(walker, x, bottom);
        return walker;
    }
    void Ride(cCharaBase& rider, const cChara& platform) {
        rider.m_bRiding = 1;
        rider.m_nRideSerial = platform.m_nSerial;
        rider.m_dRideX = platform.m_dX;
        rider.m_dRideY = platform.m_dY;
    }
    static constexpr double kFloor = 960;  // Px(20)
    PlayFixture fixture;
};

TEST_F(BlockCharaTest, ARiderMovesByExactlyTheDisplacementOfItsRide) {
    cChara& platform = Platform(640.5, 800);
    PutOn(hero(), 648.5, 795);
    for (std::int32_t i = 0; i < 20 && !hero().m_bRiding; ++i) {
        BeginSubStep();
        BlockCharaPass(platform, 0, 0);
        ASSERT_EQ(PlayerPass(hero()), "");
    }
    ASSERT_EQ(hero().m_bRiding, 1) << "landed on it";
    ASSERT_EQ(hero().m_dBottom, platform.m_dY - 1);
    struct Leg {
        double vx, vy;
    } legs[] = {{2, 0}, {0, -1}, {-3, 1.5}, {2, -2}};
    for (const Leg& leg : legs) {
        for (std::int32_t i = 0; i < 5; ++i) {
            SCOPED_TRACE(testing::Message() << leg.vx << ", " << leg.vy << " #" << i);
            const double hx = hero().m_dX, hy = hero().m_dY, px = platform.m_dX, py = platform.m_dY;
            BeginSubStep();
            BlockCharaPass(platform, leg.vx, leg.vy);
            ASSERT_EQ(PlayerPass(hero()), "");
            EXPECT_EQ(hero().m_dX - hx, platform.m_dX - px);
            EXPECT_NEAR(hero().m_dY - hy, platform.m_dY - py, 1e-9);
            EXPECT_EQ(hero().m_bRiding, 1);
            EXPECT_EQ(hero().m_nRideSerial, platform.m_nSerial);
            EXPECT_EQ(hero().m_bEdgeL + hero().m_bEdgeR, 0) << "never pushed sideways by its ride";
        }
    }
}

// The landing place on the platform would be inside the wall above it.
TEST_F(BlockCharaTest, NoRideWhereTheLandingPlaceIsInAWall) {
    SetCell(10, 14, BlockDef(1));
    SetCell(11, 14, BlockDef(1));
    cChara& platform = Platform(Px(10) + 0.5, Px(15) + 22);
    PutOn(hero(), Px(10) + 8.5, platform.m_dY - 1);
    BeginSubStep();
    PutOn(hero(), Px(10) + 8.5, platform.m_dY + 2);
    const double y = hero().m_dY;
    EXPECT_EQ(scene().SolidCharaJudge(hero()), 0);
    EXPECT_EQ(hero().m_bRiding, 0);
    EXPECT_EQ(hero().m_dY, y);
}

TEST_F(BlockCharaTest, APlatformComingDownOntoAStandingWalkerCrushesIt) {
    cChara& walker = Walker(Px(10) + 8.5, kFloor - 1);
    for (std::int32_t i = 0; i < 5; ++i) {
        BeginSubStep();
        ASSERT_EQ(CharaPass(walker), 0);
    }
    ASSERT_GT(walker.m_dBottom, kFloor - 2) << "stands on the floor";
    // Its bottom edge 3 pixels above the walker's top: the first contact crushes.
    cChara& platform = Platform(Px(10) + 0.5, walker.m_dY - 35);
    std::int32_t result = 0;
    for (std::int32_t step = 1; step <= 4 && result == 0; ++step) {
        BeginSubStep();
        BlockCharaPass(platform, 0, 2);
        result = CharaPass(walker);
        if (result == 0) {
            EXPECT_LT(platform.m_dBottom, walker.m_dY) << "no contact is survived";
        }
    }
    ASSERT_EQ(result, 2);
    EXPECT_EQ(walker.m_bEdgeU, 1);
    EXPECT_EQ(walker.m_bEdgeD, 1);
}

TEST_F(BlockCharaTest, APlatformRisingUnderAStandingWalkerLiftsIt) {
    cChara& walker = Walker(Px(10) + 8.5, kFloor - 1);
    cChara& platform = Platform(Px(10) + 0.5, kFloor + 3, 1);
    for (std::int32_t step = 1; step <= 2; ++step) {
        BeginSubStep();
        BlockCharaPass(platform, 0, -2);
        ASSERT_EQ(CharaPass(walker), 0);
    }
    EXPECT_EQ(walker.m_bRiding, 1);
    EXPECT_EQ(walker.m_bEdgeD, 1);
    EXPECT_EQ(walker.m_dBottom, platform.m_dY - 1);
    for (std::int32_t step = 0; step < 10; ++step) {
        BeginSubStep();
        BlockCharaPass(platform, 0, -2);
        ASSERT_EQ(CharaPass(walker), 0);
    }
    EXPECT_EQ(walker.m_bRiding, 1);
    EXPECT_NEAR(walker.m_dBottom, platform.m_dY - 1, 1e-9);
    EXPECT_LT(walker.m_dBottom, kFloor - 20);
}

// A platform sunk into the floor, its top below the walker's, which walks
// into its side: pushed back, never landed on it.
TEST_F(BlockCharaTest, AnObjectBesideAPlatformIsPushedNotLanded) {
    cChara& platform = Platform(Px(12) + 0.5, kFloor - 10, 1);
    cChara& walker = Walker(platform.m_dX - 16, kFloor - 1);
    BeginSubStep();
    Put(walker, walker.m_dX + 2, walker.m_dY);
    EXPECT_EQ(scene().SolidCharaJudge(walker), 0);
    EXPECT_EQ(walker.m_bRiding, 0);
    EXPECT_EQ(walker.m_bEdgeR, 1);
    EXPECT_EQ(walker.m_dX, platform.m_dX - 16 - 0.5);
    EXPECT_EQ(walker.m_bRideEnded, 1);
}

// A walker on the floor, a wall block at cell 14 of row 19, a platform on
// its left pushing it into the wall. The push that leaves it 0.7 pixels in
// the wall is undone by steps of 0.1; one 2.7 pixels in crushes it.
TEST_F(BlockCharaTest, PushedIntoAWallMovesBackAtMostAPixelAndAHalf) {
    SetCell(14, 19, BlockDef(1));
    struct Case {
        double push;
        std::int32_t result;
    } cases[] = {{2.5, 0}, {4.5, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.push);
        cChara& walker = Walker(Px(14) - 16.3, kFloor - 1);
        cChara& platform = Platform(walker.m_dX - 33, Px(19));
        BeginSubStep();
        Put(platform, platform.m_dX + c.push, platform.m_dY);
        const double candidate = platform.m_dRight + 1.5;
        EXPECT_EQ(scene().SolidCharaJudge(walker), c.result);
        EXPECT_EQ(walker.m_bEdgeL, 1);
        EXPECT_EQ(walker.m_bEdgeR, c.result == 2 ? 1 : 0) << "the wall holds it on the far side";
        if (c.result == 0) {
            double x = candidate;
            for (std::int32_t i = 0; i < 15 && static_cast<std::int32_t>(x + 15) >= Px(14); ++i) x -= 0.1;
            EXPECT_EQ(walker.m_dX, x) << "repeated steps of 0.1";
            EXPECT_LE(candidate - walker.m_dX, 1.5);
            EXPECT_LT(walker.m_dRight, Px(14));
        }
        RemoveChara(g_CharaList, walker);
        RemoveChara(g_CharaList, platform);
    }
}

TEST_F(BlockCharaTest, AFlyerThatDiesOnBlocksDiesOnAPlatform) {
    cChara& platform = Platform(Px(10) + 0.5, Px(10));
    cChara& flyer = judgetest::AddChara(fixture, 3);
    BeginSubStep();
    Put(flyer, platform.m_dRight - 2, platform.m_dY + 8);
    EXPECT_EQ(scene().SolidCharaJudge(flyer), 2);
    // One passing through blocks meets nothing.
    cChara& ghost = judgetest::AddChara(fixture, 1);
    Put(ghost, platform.m_dX + 4, platform.m_dY + 4);
    EXPECT_EQ(scene().SolidCharaJudge(ghost), 0);
    EXPECT_EQ(ghost.m_bEdgeL + ghost.m_bEdgeR + ghost.m_bEdgeU + ghost.m_bEdgeD, 0);
}

// A flyer stopped by blocks, still: a platform coming at it from the left
// pushes it; one that rushed through it from the right, moving on to the
// left, puts it back on the side it came from.
TEST_F(BlockCharaTest, AFlyerAgainstAPlatformMovingTowardItAndAway) {
    cChara& flyer = judgetest::AddChara(fixture, 2);
    Put(flyer, Px(10), Px(10) + 8);
    cChara& toward = Platform(flyer.m_dX - 33, Px(10));
    BeginSubStep();
    toward.m_dSpeedX = 3;
    Put(toward, toward.m_dX + 3, toward.m_dY);
    EXPECT_EQ(scene().SolidCharaJudge(flyer), 0);
    EXPECT_EQ(flyer.m_dX, toward.m_dRight + 1);
    EXPECT_EQ(flyer.m_bEdgeL, 1);
    RemoveChara(g_CharaList, toward);

    Put(flyer, Px(10), Px(10) + 8);
    cChara& away = Platform(flyer.m_dRight + 1, Px(10));
    BeginSubStep();
    away.m_dSpeedX = -30;
    Put(away, away.m_dX - 30, away.m_dY);
    EXPECT_EQ(scene().SolidCharaJudge(flyer), 0);
    EXPECT_EQ(flyer.m_dX, away.m_dX - flyer.m_nWidth);
    EXPECT_EQ(flyer.m_bEdgeL, 0);
    EXPECT_EQ(flyer.m_bEdgeR, 1);
}

// Four corners, each inside a block character by the current rectangle or
// by the one given; the bottom corners a pixel above the bottom edge.
TEST_F(BlockCharaTest, CrushedWhenEveryCornerIsInsideABlockCharacter) {
    cChara& walker = Walker(Px(10), Px(10) + 23);  // 16 x 24 at (Px(10), Px(10))
    const RectD now{walker.m_dX, walker.m_dY, walker.m_dRight, walker.m_dBottom};
    struct Case {
        const char* what;
        double topX, topY, bottomX, bottomY;  // two platforms
        RectD given;
        bool crushed;
    } cases[] = {
        {"top and bottom covered", Px(10) - 8, Px(10) - 20, Px(10) - 8, Px(10) + 20, now, true},
        {"the bottom one only at the bottom edge", Px(10) - 8, Px(10) - 20, Px(10) - 8, Px(10) + 23, now, false},
        {"the start rectangle covers the bottom", Px(10) - 8, Px(10) - 20, Px(10) - 8, Px(10) + 23,
         RectD{now.left, now.top, now.right, now.bottom + 4}, true},
        {"a corner left free", Px(10) - 20, Px(10) - 20, Px(10) - 8, Px(10) + 20, now, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cChara& top = Platform(c.topX, c.topY);
        cChara& bottom = Platform(c.bottomX, c.bottomY);
        EXPECT_EQ(scene().IsCrushedByBlockCharas(walker, c.given), c.crushed);
        RemoveChara(g_CharaList, top);
        RemoveChara(g_CharaList, bottom);
    }
}

TEST_F(BlockCharaTest, ARideIsKeptWithinFivePixelsUnderTheFeet) {
    for (const double gap : {4.0, 4.5}) {
        SCOPED_TRACE(gap);
        cChara& walker = Walker(Px(10) + 8.5, Px(10) - 1);
        cChara& platform = Platform(Px(10) + 0.5, Px(10) + gap);
        Ride(walker, platform);
        BeginSubStep();
        EXPECT_EQ(scene().SolidCharaJudge(walker), 0);
        const bool kept = gap + 1 <= 5;
        EXPECT_EQ(walker.m_bRiding, kept ? 1 : 0);
        EXPECT_EQ(walker.m_bRideEnded, kept ? 0 : 1);
        RemoveChara(g_CharaList, walker);
        RemoveChara(g_CharaList, platform);
    }
}

TEST_F(BlockCharaTest, ARiderFallsWhenItsRideIsRemoved) {
    cChara& platform = Platform(Px(10) + 0.5, Px(10));
    cChara& walker = Walker(Px(10) + 8.5, platform.m_dY - 1);
    Ride(walker, platform);
    RemoveChara(g_CharaList, platform);
    const double y = walker.m_dY;
    for (std::int32_t i = 0; i < 5; ++i) {
        BeginSubStep();
        ASSERT_EQ(CharaPass(walker), 0);
    }
    EXPECT_EQ(walker.m_bRiding, 0);
    EXPECT_GT(walker.m_dY, y + 1);
    EXPECT_EQ(scene().m_BlockCharas.size(), 0u);
}

// A rider overlapping its ride by a pixel row while the ride moves
// sideways lands on it again, never pushed by it.
TEST_F(BlockCharaTest, ARiderIsNeverPushedSidewaysByItsOwnRide) {
    cChara& platform = Platform(Px(10) + 0.5, Px(12));
    cChara& walker = Walker(Px(10) + 8.5, platform.m_dY);
    Ride(walker, platform);
    for (const double vx : {3.0, -3.0, 5.0}) {
        const double x = walker.m_dX;
        BeginSubStep();
        BlockCharaPass(platform, vx, 0);
        ASSERT_EQ(CharaPass(walker), 0);
        EXPECT_EQ(walker.m_bEdgeL + walker.m_bEdgeR, 0) << vx;
        EXPECT_EQ(walker.m_dX - x, vx);
        EXPECT_EQ(walker.m_bRiding, 1);
        EXPECT_EQ(walker.m_dBottom, platform.m_dY - 1);
    }
}

}  // namespace
