// Block judgement: landing, dying, walls and ceilings, the side order, the
// probes under the feet, the special blocks and event blocks of the player,
// the screen edges of an auto-scroll and the test of a place.
#include <gtest/gtest.h>

#include <cmath>

#include "data/stage/stage_data.h"
#include "play/frame_passes.h"
#include "play/judge_support.h"
#include "support/sound_log.h"

namespace {

using judgetest::BlockDef;
using judgetest::Cell;
using judgetest::Px;
using judgetest::Put;
using judgetest::PutOn;
using judgetest::SetCell;
using testplay::PlayFixture;

class BlockJudgeTest : public ::testing::Test {
protected:
    explicit BlockJudgeTest(std::int32_t level = 1) : fixture(testplay::OpenStage(40, 30, 2, 2, -1, level)) {}
    cPlayScene& scene() { return fixture.Scene(); }
    cPlayer& hero() { return fixture.Hero(); }
    PlayFixture fixture;
    SoundLog sounds;
};

// The floor is row 20; bodies stand with their bottom on its top row.
TEST_F(BlockJudgeTest, WhoLandsAndWhoDiesOnTheFloor) {
    struct Case {
        const char* what;
        std::int32_t move;  // -1 the hero
        std::uint8_t solid;
        std::int32_t result;
        bool landed;
    } cases[] = {
        {"a walker on a block", 0, 1, 0, true},
        {"a walker of kind 1 on a deadly block", 0, 2, 0, true},
        {"the hero on a deadly block", -1, 2, 2, false},
        {"the hero on a block", -1, 1, 0, true},
        {"a flyer stopped by blocks", 2, 1, 0, true},
        {"a flyer that dies on blocks", 3, 1, 2, false},
        {"a flyer through blocks", 1, 1, 0, false},
    };
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(std::size(cases)); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        const std::int32_t column = 2 + 2 * i;
        SetCell(column, 20, BlockDef(c.solid));
        cCharaBase& object = c.move < 0 ? static_cast<cCharaBase&>(hero()) : judgetest::AddChara(fixture, c.move);
        object.ClearEdges();
        PutOn(object, Px(column) + 8, Px(20) + 3);
        object.m_dSpeedY = 3;
        EXPECT_EQ(scene().BlockJudgeY(object), c.result);
        EXPECT_EQ(object.m_bEdgeD == 1, c.landed);
        if (c.landed) {
            EXPECT_EQ(object.m_dBottom, Px(20) - 1) << "on the block's top row";
            EXPECT_EQ(object.m_dSpeedY, 0);
            EXPECT_EQ(object.m_pBlockUnder, &Cell(column, 20));
        }
    }
}

TEST_F(BlockJudgeTest, APassThroughLayerIsPassable) {
    cBlockData& def = const_cast<cBlockData&>(BlockDef(1));
    def.m_nPassLayer = 3;
    SetCell(4, 20, def);
    cChara& walker = judgetest::AddChara(fixture, 0);
    walker.m_nLayer = 3;
    PutOn(walker, Px(4) + 8, Px(20) + 3);
    walker.m_dSpeedY = 3;
    EXPECT_EQ(scene().BlockJudgeY(walker), 0);
    EXPECT_EQ(walker.m_pBlockUnder, nullptr);
    EXPECT_EQ(walker.m_nAirSteps, 1);
}

TEST_F(BlockJudgeTest, TheMostSolidBlockUnderAnEdgeWins) {
    SetCell(5, 20, BlockDef(1));
    cChara& walker = judgetest::AddChara(fixture, 0);
    // Its left half over the empty cell 4, its right half over the block.
    PutOn(walker, Px(5) - 8.5, Px(20) + 2);
    walker.m_dSpeedY = 2;
    EXPECT_EQ(scene().BlockJudgeY(walker), 0);
    EXPECT_EQ(walker.m_bEdgeD, 1);
    EXPECT_EQ(walker.m_pBlockUnder, &Cell(5, 20));
    // The squeeze test after the landing finds no ground under the snapped
    // feet and leaves the block and the air count as the landing left them.
    EXPECT_EQ(scene().BlockJudgeUD(walker), 0);
    EXPECT_EQ(walker.m_pBlockUnder, &Cell(5, 20));
    EXPECT_EQ(walker.m_nAirSteps, 0);
}

TEST_F(BlockJudgeTest, WallsStopAtTheBoundaryAndKeepTheFraction) {
    SetCell(10, 10, BlockDef(1));
    SetCell(10, 11, BlockDef(1));
    cChara& walker = judgetest::AddChara(fixture, 0);
    // Right edge 2.5 pixels into the wall on the right.
    Put(walker, Px(10) - 12.5, Px(10) + 4);
    walker.m_dSpeedX = 1;
    walker.m_dMoveX = 0.5;
    EXPECT_EQ(scene().BlockJudgeX(walker), 0);
    EXPECT_EQ(walker.m_dX, Px(10) - 15.5);
    EXPECT_EQ(walker.m_dRight, Px(10) - 0.5);
    EXPECT_EQ(walker.m_bEdgeR, 1);
    EXPECT_EQ(walker.m_nLastSide, 1);
    EXPECT_EQ(walker.m_dMoveX, 0);
    // Left edge 2.5 pixels into the wall on the left.
    walker.ClearEdges();
    Put(walker, Px(11) - 2.5, Px(10) + 4);
    walker.m_dSpeedX = -1;
    EXPECT_EQ(scene().BlockJudgeX(walker), 0);
    EXPECT_EQ(walker.m_dX, Px(11) + 0.5);
    EXPECT_EQ(walker.m_bEdgeL, 1);
    EXPECT_EQ(walker.m_nLastSide, 0);
}

TEST_F(BlockJudgeTest, ACeilingStopsARisingWalker) {
    SetCell(8, 9, BlockDef(1));
    cChara& walker = judgetest::AddChara(fixture, 0);
    Put(walker, Px(8) + 8.5, Px(10) - 5.25);
    walker.m_dSpeedY = -4;
    EXPECT_EQ(scene().BlockJudgeY(walker), 0);
    EXPECT_EQ(walker.m_dY, Px(10) + 0.75) << "below the block, the fraction kept";
    EXPECT_EQ(walker.m_bEdgeU, 1);
    EXPECT_EQ(walker.m_dSpeedY, 0);
    EXPECT_EQ(walker.m_bJumping, 1);
    EXPECT_EQ(walker.m_bCeilingJump, 1);
}

// A block on the hero's left and a deadly one on its right: the right side
// tested first kills it untouched; the left side first pushes it first.
TEST_F(BlockJudgeTest, TheSideOrderFollowsTheMoveAndTheBlockMode) {
    struct Case {
        std::int32_t moveKind;
        double speedX;
        bool pushedLeftFirst;
    } cases[] = {{0, 1, false}, {0, 0, true}, {0, -1, true}, {2, 0, false}, {2, -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "move kind " << c.moveKind << ", speed " << c.speedX);
        SetCell(10, 10, BlockDef(1));
        SetCell(11, 10, BlockDef(2));
        hero().SetMoveMode(c.moveKind, false);
        hero().ClearEdges();
        Put(hero(), Px(10) + 20, Px(10) + 4);
        hero().m_dSpeedX = c.speedX;
        EXPECT_EQ(scene().BlockJudgeX(hero()), 2);
        EXPECT_EQ(hero().m_bEdgeL == 1, c.pushedLeftFirst);
    }
}

TEST_F(BlockJudgeTest, BlockModeTwoDiesOnEverySide) {
    SetCell(10, 10, BlockDef(1));
    cChara& flyer = judgetest::AddChara(fixture, 3);
    Put(flyer, Px(10) - 10, Px(10) + 8);
    EXPECT_EQ(scene().BlockJudgeX(flyer), 2);
    Put(flyer, Px(10) + 8, Px(10) - 10);
    EXPECT_EQ(scene().BlockJudgeY(flyer), 2);
    EXPECT_EQ(flyer.m_bEdgeR + flyer.m_bEdgeD, 0) << "never stopped";
}

// Falling counts sub-steps in the air; at 8 n exactly the object falls.
TEST_F(BlockJudgeTest, FallingStartsAtEightSubStepsPerFrame) {
    cChara& walker = judgetest::AddChara(fixture, 0);
    Put(walker, Px(8), Px(8));
    walker.m_bFalling = 0;
    const std::int32_t threshold = g_StageData.m_nSubSteps8;
    for (std::int32_t i = 1; i < threshold; ++i) scene().BlockJudgeY(walker);
    EXPECT_EQ(walker.m_bFalling, 0);
    scene().BlockJudgeY(walker);
    EXPECT_EQ(walker.m_bFalling, 1);
    // The hero: also ready to jump, unless it rides a block character.
    for (const std::int32_t riding : {1, 0}) {
        hero().m_nAirSteps = threshold - 1;
        hero().m_bFalling = 0;
        hero().m_bJumpReady = 0;
        hero().m_bRiding = riding;
        Put(hero(), Px(8), Px(4));
        scene().BlockJudgeY(hero());
        EXPECT_EQ(hero().m_bFalling, 1 - riding);
        EXPECT_EQ(hero().m_bJumpReady, 1 - riding);
    }
}

// Spring in cell 10, a plain block in 11: the feet point nearest the body's
// middle names the block under the hero; the spring throws it only then.
TEST_F(BlockJudgeTest, TheBlockUnderTheFeetIsTheOneNearestTheMiddle) {
    SetCell(10, 20, BlockDef(1, 1, 4));
    SetCell(11, 20, BlockDef(1));
    struct Case {
        double x;
        bool spring;
    } cases[] = {{Px(10) + 8, true}, {Px(10) + 20, true}, {Px(10) + 24, false}, {Px(10) + 26, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x - Px(10));
        hero().m_nBlockSteps = 0;
        PutOn(hero(), c.x, Px(20) + 1);
        hero().m_dSpeedY = 1;
        ASSERT_EQ(scene().BlockJudgeY(hero()), 0);
        EXPECT_EQ(hero().m_pBlockUnder, c.spring ? &Cell(10, 20) : &Cell(11, 20));
        sounds.numbers.clear();
        scene().BlockEffects(hero());
        EXPECT_EQ(sounds.Count(10), c.spring ? 1 : 0);
        EXPECT_EQ(hero().m_dSpeedY < 0, c.spring);
    }
}

TEST_F(BlockJudgeTest, ProbesOfALineAndOfTheFeet) {
    // A horizontal line of a scale-2 body (three points 15 apart): on equal
    // solidity the point nearest the line's middle wins.
    cChara& walker = judgetest::AddChara(fixture, 0);
    walker.m_Def.m_nSize = 2;
    const std::int32_t y = static_cast<std::int32_t>(Px(20));
    SetCell(4, 20, BlockDef(1));
    SetCell(5, 20, BlockDef(1));
    const std::int32_t x = static_cast<std::int32_t>(Px(5)) - 15;
    EXPECT_EQ(scene().PickBlockOnLine(walker, x, y, x + 31, y).block, &Cell(5, 20));
    // A vertical line keeps the first of equal points; other lines and a
    // negative scale find the empty block.
    SetCell(4, 21, BlockDef(1));
    EXPECT_EQ(scene().PickBlockOnLine(walker, x, y, x, y + 40).block, &Cell(4, 20));
    EXPECT_EQ(scene().PickBlockOnLine(walker, x, y, x + 1, y + 1).solid, 0);
    walker.m_Def.m_nSize = -1;
    EXPECT_TRUE(scene().PickBlockOnLine(walker, x, y, x + 31, y).block->IsEmpty());
    EXPECT_TRUE(scene().PickBlockUnderFeet(walker).block->IsEmpty());
}

// In the sub-step's order: the landing finds the spring, the squeeze test
// after it (the landing touched the bottom edge) keeps it, and the next
// sub-step throws the hero. At n = 10 every bounce takes the same number of
// sub-steps, rarely a whole number of frames, and reaches a coin two cells
// above the hero's start (the sample's yard) at the first bounce.
TEST(SpringThroughThePasses, ThrowsTheHeroAtEachLandingUpToTheCoin) {
    PlayFixture fixture(testplay::OpenStage(20, 15, 3, 10, 13, 10));
    SoundLog sounds;
    SetCell(3, 13, BlockDef(1, 1, 8));
    cItemData coin;
    coin.m_nImage = 1;
    coin.m_nTakeSound = 5;
    coin.m_bTakePicture = 0;
    cItem& item = g_ItemList.emplace_back();
    item.Init(0, coin, 0);
    item.PlaceAtCell(3, 8);
    item.m_bExists = 1;
    cPlayer& hero = fixture.Hero();
    std::vector<std::int32_t> throws, taken;
    double apex = hero.m_dY;
    for (std::int32_t step = 1; step <= 2000; ++step) {
        judgetest::BeginSubStep();
        const std::size_t heard = sounds.numbers.size();
        ASSERT_EQ(judgetest::PlayerPass(hero), "");
        ASSERT_EQ(fixture.Scene().ItemJudge(hero), 0);
        for (std::size_t i = heard; i < sounds.numbers.size(); ++i)
            (sounds.numbers[i] == 10 ? throws : taken).push_back(step);
        apex = std::min(apex, hero.m_dY);
    }
    ASSERT_EQ(throws.size(), 4u);
    EXPECT_EQ(throws[2] - throws[1], throws[1] - throws[0]);
    EXPECT_EQ(throws[3] - throws[2], throws[1] - throws[0]);
    EXPECT_NE((throws[1] - throws[0]) % 10, 0);
    EXPECT_NEAR(Px(13) - 24 - apex, 122.8, 0.5) << "eight half-blocks, less the hero's factor";
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_GT(taken[0], throws[0]);
    EXPECT_LT(taken[0], throws[1]);
}

// A conveyor pushing right at 3 tenths of a pixel a frame, n = 3: the block
// found by one sub-step's downward test acts in the next one, for n
// sub-steps, then lets the player sink onto it again.
class ConveyorTest : public BlockJudgeTest {
protected:
    ConveyorTest() : BlockJudgeTest(3) {}
};

TEST_F(ConveyorTest, PushesSubStepBySubStep) {
    SetCell(10, 20, BlockDef(1, 5, 30));
    cBlockInstance* on = &Cell(10, 20);
    // The downward test of sub-steps 1 to 4 finds it; after that the player
    // has left it.
    const bool found[] = {true, true, true, true, false, false, false, false};
    const double pushes[] = {0, 1, 1, 1, 1, 1, 1, 0};
    const std::int32_t steps[] = {0, 2, 1, 0, 2, 1, 0, 0};
    hero().m_pBlockUnder = nullptr;
    for (std::size_t i = 0; i < std::size(found); ++i) {
        SCOPED_TRACE(i + 1);
        hero().m_dSpeedX = 0;
        hero().m_dSpeedY = 0;
        hero().m_dMoveX = -0.5;
        scene().BlockEffects(hero());
        EXPECT_NEAR(hero().m_dSpeedX, pushes[i], 1e-12);
        EXPECT_EQ(hero().m_nBlockSteps, steps[i]);
        EXPECT_EQ(hero().m_dMoveX, pushes[i] != 0 ? 0 : -0.5) << "walking against it does not hold";
        EXPECT_EQ(hero().m_dSpeedY, pushes[i] != 0 && steps[i] == 0 ? 1 : 0) << "sinks onto it at the end";
        hero().m_pBlockUnder = found[i] ? on : nullptr;
    }
}

TEST_F(BlockJudgeTest, SpeedBlocksAndTheHoldCancel) {
    hero().m_pBlockUnder = &Cell(10, 20);
    SetCell(10, 20, BlockDef(1, 3, 150));
    hero().m_dSpeedX = 2;
    scene().BlockEffects(hero());
    EXPECT_EQ(hero().m_dSpeedX, 2 * 1.5);
    EXPECT_EQ(hero().m_nBlockKind, 3);
    // The hold-cancel block sets the mark; any other clears it, but not while
    // an effect runs.
    hero().m_nBlockSteps = 0;
    SetCell(10, 20, BlockDef(1, 2));
    scene().BlockEffects(hero());
    EXPECT_EQ(hero().m_bHoldBlock, 1);
    SetCell(10, 20, BlockDef(1));
    hero().m_nBlockSteps = 1;
    scene().BlockEffects(hero());
    EXPECT_EQ(hero().m_bHoldBlock, 1);
    scene().BlockEffects(hero());
    EXPECT_EQ(hero().m_bHoldBlock, 0);
    // Nothing for a flyer.
    hero().SetMoveMode(2, false);
    SetCell(10, 20, BlockDef(1, 1, 4));
    scene().BlockEffects(hero());
    EXPECT_EQ(sounds.Count(10), 0);
}

TEST_F(BlockJudgeTest, DamagedSpecialBlocksStayWithinTheLimits) {
    // A spring byte above 127 is a negative height: a finite, feeble throw.
    SetCell(10, 20, BlockDef(1, 1, 200));
    hero().m_pBlockUnder = &Cell(10, 20);
    scene().BlockEffects(hero());
    EXPECT_TRUE(std::isfinite(hero().m_dSpeedY));
    EXPECT_LE(hero().m_dSpeedY, 0);
    EXPECT_GT(hero().m_dSpeedY, -1);
    // The largest factor and conveyor speed move no faster than the limit.
    for (const std::uint8_t special : {3, 5}) {
        SetCell(10, 20, BlockDef(1, special, INT32_MAX));
        hero().m_nBlockSteps = 0;
        Put(hero(), Px(15), Px(15));
        const double x = hero().m_dX;
        hero().m_dSpeedX = 1;
        scene().BlockEffects(hero());
        hero().MoveX();
        EXPECT_EQ(hero().m_dX - x, g_StageData.m_dSpeedLimitStep) << int(special);
    }
}

TEST_F(BlockJudgeTest, TheScreenHoldsThePlayerWhileTheViewScrollsByItself) {
    cScroll &sx = scene().m_ScrollX, &sy = scene().m_ScrollY;
    sx.m_bAuto = sy.m_bAuto = 1;
    sx.m_dPos = 600;
    sy.m_dPos = 400;
    struct Case {
        double x, bottom;  // body, relative to the view
        std::int32_t result, left, right, up, down;
        double toX, toBottom;
    } cases[] = {
        {100, 200, 0, 0, 0, 0, 0, 100, 200},
        {-3, 200, 0, 1, 0, 0, 0, 0, 200},
        {623, 200, 0, 0, 0, 0, 0, 623, 200},
        {624, 200, 0, 0, 1, 0, 0, 623, 200},  // the body's right edge at 638
        {100, 22, 0, 0, 0, 1, 0, 100, 23},
        {100, 486, 0, 0, 0, 0, 0, 100, 486},
        {100, 487, 2, 0, 0, 0, 1, 100, 478},  // a bottom-aligned body: 8 rows below the screen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.bottom);
        hero().ClearEdges();
        PutOn(hero(), sx.m_dPos + c.x, sy.m_dPos + c.bottom);
        EXPECT_EQ(scene().ScreenEdgeX(hero()), 0);
        EXPECT_EQ(scene().ScreenEdgeY(hero()), c.result);
        EXPECT_EQ(hero().m_bEdgeL, c.left);
        EXPECT_EQ(hero().m_bEdgeR, c.right);
        EXPECT_EQ(hero().m_bEdgeU, c.up);
        EXPECT_EQ(hero().m_bEdgeD, c.down);
        EXPECT_EQ(hero().m_dX - sx.m_dPos, c.toX);
        EXPECT_EQ(hero().m_dBottom - sy.m_dPos, c.toBottom);
    }
    // Pushed at the bottom while flying is no death; without auto-scroll and
    // walking nothing holds the player.
    hero().SetMoveMode(2, false);
    PutOn(hero(), sx.m_dPos + 100, sy.m_dPos + 490);
    EXPECT_EQ(scene().ScreenEdgeY(hero()), 0);
    EXPECT_EQ(hero().m_bEdgeD, 1);
    hero().SetMoveMode(0, false);
    sy.m_bAuto = 0;
    hero().ClearEdges();
    PutOn(hero(), sx.m_dPos + 100, sy.m_dPos + 490);
    EXPECT_EQ(scene().ScreenEdgeY(hero()), 0);
    EXPECT_EQ(hero().m_bEdgeD, 0);
}

// Event blocks: blocks A and B give the stage palette's item 0, whose take
// sound is database sound 5 (request 21).
class EventBlockTest : public BlockJudgeTest {
protected:
    EventBlockTest() {
        cItemData item;
        item.m_nImage = 3;
        item.m_nTakeSound = 5;
        item.m_bTakePicture = 0;
        g_StageData.m_PaletteItems = {item};
        cBlockData& def = const_cast<cBlockData&>(BlockDef(1));
        def.m_nItemSrc = 2;
        def.m_nItemIndex = 0;
        SetCell(10, 20, def);
        SetCell(11, 20, def);
        a = &Cell(10, 20);
        b = &Cell(11, 20);
        Stand(a);
        hero().m_bFalling = 0;
    }
    ~EventBlockTest() override { g_StageData.m_PaletteItems.clear(); }
    void Stand(cBlockInstance* block) { hero().m_pBlockUnder = hero().m_pLastBlock = block; }
    // A sub-step: the last block saved at its start, the downward test
    // (standing on onto, when given), then the event pass.
    std::int32_t SubStep(cBlockInstance* onto = nullptr) {
        hero().SavePrevBlock();
        if (onto) Stand(onto);
        return scene().BlockEvents(hero());
    }
    int Given() const { return sounds.Count(21); }
    cBlockInstance *a = nullptr, *b = nullptr;
};

TEST_F(EventBlockTest, GivesOncePerSecondAndAgainOnAnotherBlock) {
    EXPECT_EQ(SubStep(), 0);
    EXPECT_EQ(Given(), 1);
    for (std::int32_t i = 2; i <= 60; ++i) SubStep();
    EXPECT_EQ(Given(), 1);
    SubStep();
    EXPECT_EQ(Given(), 2) << "60 n sub-steps later";
    // Onto the other block: the wait ends there, and it gives at once.
    hero().m_dSpeedY = 0;
    SubStep(b);
    EXPECT_EQ(hero().m_nEventWait, 0);
    EXPECT_EQ(hero().m_dSpeedY, 1) << "sinks onto it";
    SubStep();
    EXPECT_EQ(Given(), 3);
    // Falling ends the wait.
    hero().m_bFalling = 1;
    hero().m_pBlockUnder = nullptr;
    SubStep();
    EXPECT_EQ(hero().m_nEventWait, 0);
}

TEST_F(EventBlockTest, ABlockNamingNoItemGivesNone) {
    for (const std::int16_t index : {std::int16_t{1}, std::int16_t{-1}}) {
        cBlockData& def = const_cast<cBlockData&>(BlockDef(1));
        def.m_nItemSrc = 2;
        def.m_nItemIndex = index;
        SetCell(12, 20, def);
        SubStep(&Cell(12, 20));
        EXPECT_EQ(Given(), 0);
        EXPECT_EQ(hero().m_nEventWait, 0);
    }
}

TEST_F(BlockJudgeTest, APlaceIsBlockedByBlocksAndBlockCharacters) {
    SetCell(10, 10, BlockDef(1));
    cChara& platform = judgetest::AddChara(fixture, 2, 20, 10, true);
    const double p = platform.m_dX;
    struct Case {
        std::int32_t moveKind;
        double x, y;
        std::int32_t blocked;
    } cases[] = {
        {0, Px(10) + 8, Px(10) + 4, 1}, {1, Px(10) + 8, Px(10) + 4, 0}, {0, Px(14), Px(10), 0},
        {2, p + 20, Px(10) + 20, 1},    {0, p - 15, Px(10), 1},         {0, p - 16, Px(10), 0},
    };
    for (const Case& c : cases) {
        cChara& chara = judgetest::AddChara(fixture, c.moveKind, 2, 2);
        Put(chara, c.x, c.y);
        EXPECT_EQ(scene().IsPlaceBlocked(chara), c.blocked) << c.moveKind << " at " << c.x << ", " << c.y;
    }
    EXPECT_EQ(scene().IsPlaceBlocked(platform), 0) << "not blocked by itself";
}

}  // namespace
