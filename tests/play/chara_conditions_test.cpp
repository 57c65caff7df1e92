// The condition kinds that look at a character: status flags (5), state (6)
// and the first player's distance (7), each through its subjects, items,
// operators and shapes.
#include <gtest/gtest.h>

#include "support/play_fixture.h"

namespace {

using testplay::PlayFixture;

cEdCondition Condition(std::int8_t kind, std::uint8_t subject, std::uint8_t item, std::uint8_t op, std::int16_t number = 0) {
    cEdCondition condition;
    condition.m_nKind = kind;
    condition.m_nObject = subject;
    condition.m_nStatus = item;
    condition.m_nOp = op;
    condition.m_nVarIndex = number;
    return condition;
}

class CharaConditions : public ::testing::Test {
protected:
    CharaConditions() : chara(fixture.AddChara(testplay::CharaDef(), 8, 3)) {}
    PlayFixture fixture;
    cChara& chara;
};

TEST_F(CharaConditions, StatusFlagsOfTheCharacterItsParentAndTheSystem) {
    chara.m_Def.m_bHidden = 1;
    chara.m_Def.m_nSize = 4;
    chara.m_Def.m_nMove = 2;
    chara.m_pParent = nullptr;
    fixture.Scene().m_bAutoScrollY = 1;
    struct Case {
        std::uint8_t subject, item, op;
        std::int16_t number;
        std::int32_t holds;
    } cases[] = {
        {0, 1, 0, 1, 1},  // 透明 = 1
        {0, 1, 1, 1, 0},
        {0, 5, 2, 4, 1},  // 巨大化 >= 4
        {0, 5, 4, 4, 0},  // > 4
        {0, 3, 5, 3, 1},  // 飛行 < 3
        {0, 2, 0, 1, 1},  // 向き固定 defaults to 1
        {0, 4, 0, 0, 1},  // 無敵
        {0, 6, 0, 0, 1},  // オートスクロールとシンクロ
        {0, 0, 0, 0, 0},  // 消滅 is no value to compare
        {0, 7, 0, 0, 0},
        {0, 1, 6, 1, 0},  // no such operator
        {1, 1, 0, 0, 0},  // no parent
        {2, 0, 0, 0, 1},  // horizontal auto-scroll off
        {2, 1, 0, 1, 1},  // vertical on
        {2, 2, 0, 0, 0},
        {3, 1, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "subject " << int(c.subject) << " item " << int(c.item) << " op " << int(c.op));
        EXPECT_EQ(chara.TestValueCondition(Condition(5, c.subject, c.item, c.op, c.number)), c.holds);
    }
    // The parent's, not the target's.
    cChara& parent = fixture.AddChara(testplay::CharaDef(), 9, 3);
    parent.m_Def.m_bHidden = 1;
    chara.m_Def.m_bHidden = 0;
    chara.m_pParent = &parent;
    chara.m_pTarget = &chara;
    EXPECT_EQ(chara.TestValueCondition(Condition(5, 1, 1, 0, 1)), 1);
}

TEST_F(CharaConditions, StatesAndTheirNegation) {
    cPlayer& hero = fixture.Hero();
    chara.m_pParent = &hero;
    chara.m_bFaceRight = 1;
    chara.m_bFlying = 0;
    chara.m_bJumping = 0;
    chara.m_bFalling = 0;
    chara.m_bOnScreen = 0;
    hero.m_bFaceRight = 0;
    struct Case {
        std::uint8_t subject, item, op;
        std::int32_t holds;
    } cases[] = {
        {0, 0, 0, 0}, {0, 1, 0, 1}, {0, 1, 1, 0}, {0, 0, 1, 1},  // facing, negated
        {0, 2, 0, 1},                                            // standing
        {0, 3, 0, 0},                                            // its on-screen mark
        {1, 0, 0, 1},                                            // the parent faces left
        {1, 3, 0, 1},                                            // the hero asks where it is
        {0, 4, 0, 0}, {0, 4, 1, 0},                              // no such state, negated or not
        {0, 1, 2, 0},                                            // no such negation
        {2, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "subject " << int(c.subject) << " item " << int(c.item) << " op " << int(c.op));
        EXPECT_EQ(chara.TestStateCondition(Condition(6, c.subject, c.item, c.op)), c.holds);
    }
    const cEdCondition standing = Condition(6, 0, 2, 0);
    chara.m_bFalling = 1;
    EXPECT_EQ(chara.TestStateCondition(standing), 0);
    chara.m_bRiding = 1;  // on a block character, falling or not
    EXPECT_EQ(chara.TestStateCondition(standing), 1);
    chara.m_bFlying = 1;
    EXPECT_EQ(chara.TestStateCondition(standing), 0);
    chara.m_pParent = nullptr;
    EXPECT_EQ(chara.TestStateCondition(Condition(6, 1, 0, 1)), 0);
}

struct RangeCase {
    std::uint8_t shape;
    bool faceRight;
    std::int32_t r;
    std::int32_t playerX, playerY;  // the player's sprite's top-left on the screen
    bool inRange;
};

// The character's sprite covers (100..131, 200..231), centre (116, 216); the
// player's sprite has 8 pixels of offset on each side of its body.
TEST_F(CharaConditions, RangeShapesReachFromTheCentre) {
    chara.m_rcScreen = {100, 200, 131, 231};
    chara.m_nDrawW = chara.m_nDrawH = 32;
    cPlayer& hero = fixture.Hero();
    hero.m_nDrawOffX = hero.m_nDrawOffY = 8;
    const RangeCase cases[] = {
        // 横 at r = 0: the centre to the right edge, whatever the facing.
        {0, true, 0, 92, 0, false}, {0, true, 0, 93, 0, true}, {0, false, 0, 123, 0, true}, {0, true, 0, 124, 0, false},
        {0, true, 1, 77, 0, true},  {0, true, 1, 76, 0, false}, {0, true, 1, 139, 0, true}, {0, true, 1, 140, 0, false},
        // 前 and 後 by the facing.
        {1, true, 0, 93, 0, true},   {1, true, 0, 84, 0, false}, {1, false, 0, 84, 0, true}, {1, false, 0, 123, 0, false},
        {2, true, 0, 84, 0, true},   {2, true, 0, 123, 0, false}, {2, false, 0, 123, 0, true},
        // 縦, 前Y and 後Y on the vertical axis.
        {3, true, 0, 0, 192, false}, {3, true, 0, 0, 193, true}, {3, true, 0, 0, 223, true},
        {4, true, 0, 0, 223, true},  {4, false, 0, 0, 223, false}, {4, false, 0, 0, 184, true},
        {5, true, 0, 0, 184, true},  {5, false, 0, 0, 223, true},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "shape " << int(c.shape) << " right " << c.faceRight << " r " << c.r
                                        << " at " << c.playerX << "," << c.playerY);
        chara.m_bFaceRight = c.faceRight;
        hero.m_rcScreen = {c.playerX, c.playerY, c.playerX + 31, c.playerY + 31};
        cEdCondition within = Condition(7, 0, 0, 0);
        within.m_nRange = c.shape;
        within.m_nValue = c.r;
        EXPECT_EQ(chara.TestRangeCondition(within), c.inRange);
        within.m_nOp = 1;
        EXPECT_EQ(chara.TestRangeCondition(within), !c.inRange);
        within.m_nOp = 2;
        EXPECT_EQ(chara.TestRangeCondition(within), 0);
    }
    cEdCondition shape7 = Condition(7, 0, 0, 0);
    shape7.m_nRange = 7;
    EXPECT_EQ(chara.TestRangeCondition(shape7), 0);
}

TEST_F(CharaConditions, TheCircleMeasuresBetweenTheBodiesCentres) {
    cPlayer& hero = fixture.Hero();
    cEdCondition circle = Condition(7, 0, 0, 0);
    circle.m_nRange = 6;
    chara.m_dX = 500;
    chara.m_dY = 300;
    chara.m_nWidth = chara.m_nHeight = 20;
    hero.m_nWidth = hero.m_nHeight = 10;
    hero.m_dX = 505;  // centres (510, 310) and (510, 310)
    hero.m_dY = 305;
    EXPECT_EQ(chara.TestRangeCondition(circle), 1);  // r = 0: only the same centre
    hero.m_dX = 505 + 48;
    hero.m_dY = 305 + 64;  // 80 pixels away, 5 hbl
    circle.m_nValue = 4;
    EXPECT_EQ(chara.TestRangeCondition(circle), 0);
    circle.m_nValue = 5;
    EXPECT_EQ(chara.TestRangeCondition(circle), 1);
    circle.m_nValue = -5;
    EXPECT_EQ(chara.TestRangeCondition(circle), 0);
}

}  // namespace
