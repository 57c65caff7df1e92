// Activity and start conditions: the status condition over its kinds,
// objects, sources, widths, percentages and operators; the list modes, the
// latch and the four owners; the percentages and the random operand.
#include <gtest/gtest.h>

#include <climits>

#include "app/save_data.h"
#include "flow/conditions.h"
#include "host/crt.h"
#include "play/block_map.h"
#include "play/targets.h"
#include "support/play_fixture.h"

namespace {

using testplay::PlayFixture;

// The operators used throughout are 0 equal, 1 not equal, 2 at least, 3 at most, 4 greater and 5
// less. Kinds 1, 2 and 3 read a common, stage or own variable by the index; kind 4 is the status
// condition.
cEdCondition Kind(std::int8_t kind, std::int16_t index, std::uint8_t op, std::int32_t value) {
    cEdCondition c;
    c.m_nKind = kind;
    c.m_nVarIndex = index;
    c.m_nOp = op;
    c.m_nValue = value;
    return c;
}

// A status (object 0 self, 1 target, 2 system) compared with a constant.
cEdCondition Status(std::uint8_t object, std::uint8_t status, std::uint8_t op, std::int32_t value) {
    // The variable index stays 0 here; CharaVar fills it in when status 0, the object's own
    // variables, is meant.
    cEdCondition c = Kind(4, 0, op, value);
    c.m_nObject = object;
    c.m_nStatus = status;
    return c;
}
// Compare 1 puts a variable on the left side in place of a status; scope 0 is common and 1 is
// stage.
cEdCondition Variable(std::uint8_t scope, std::int16_t index, std::uint8_t op, std::int32_t value) {
    cEdCondition c = Kind(4, index, op, value);
    c.m_nCompare = 1;
    c.m_nScope = scope;
    return c;
}
// Like the helpers below, it changes its own copy and returns it, so calls can be nested, as in
// Percent(Status(...)).
cEdCondition Percent(cEdCondition c) {
    c.m_bPercent = 1;
    return c;
}
cEdCondition CharaVar(cEdCondition c, std::int16_t index) {
    c.m_nVarIndex = index;
    return c;
}
// Source 1 replaces the constant on the right side with a random number between the two bounds.
cEdCondition FromRandom(cEdCondition c, std::int32_t min, std::int32_t max) {
    c.m_nSource = 1;
    c.m_nRandMin = min;
    c.m_nRandMax = max;
    return c;
}
// Source 2 takes the right side from a status. The index matters just for status 0, where it picks
// the variable.
cEdCondition FromStatus(cEdCondition c, std::uint8_t object, std::uint8_t status, std::int16_t index = 0) {
    c.m_nSource = 2;
    c.m_nSrcObject = object;
    c.m_nSrcStatus = status;
    c.m_nSrcIndex = index;
    return c;
}
cEdCondition FromVariable(cEdCondition c, std::uint8_t scope, std::int16_t index) {
    c.m_nSource = 3;
    c.m_nSrcScope = scope;
    c.m_nSrcIndex = index;
    return c;
}
// Sets nothing but the source number, for sources that do not exist.
cEdCondition FromSource(cEdCondition c, std::uint8_t source) {
    c.m_nSource = source;
    return c;
}

// Holds three characters: self with known values, target that self aims at, and lonely without a
// target for the cases where one is missing.
class Conditions : public ::testing::Test {
protected:
    void SetUp() override {
        // The play data is global and survives from test to test, so it is emptied before the
        // known values go in. Variables that are not set below therefore read 0.
        g_PlayData.Clear();
        self.m_Def.m_nMaxHP = 7;
        self.m_nHP = 4;
        self.m_Def.m_nCharaId = 44;
        self.m_Def.m_nMark = 5;
        self.m_Def.m_nSight = 3;
        self.m_Def.m_nImpact = -20;
        self.m_Vars[1] = 3;
        target.m_nHP = 0;
        target.m_Def.m_nMaxHP = 9;
        SetTarget(self, &target);
        fixture.Scene().m_nTimer = 100;
        // A stopped timer that still holds 100 separates the two ways of reading it: 100 as the
        // compared value, 0 as a source.
        fixture.Scene().m_bTimerStopped = 1;
        g_PlayData.m_nLives = kUnlimitedLives;
        g_PlayData.m_nStageScore = 500;
        VecAt(g_PlayData.m_CommonVars, 2) = 4;
        VecAt(fixture.Scene().m_StageVars, 3) = 9;
    }

    std::int32_t Check(const cEdCondition& c, cCharaBase& object) {
        return fixture.Scene().CheckCondition(c, object);
    }

    // Declared first because the characters below are created through it.
    PlayFixture fixture;
    cChara& self = fixture.AddChara(testplay::CharaDef(7), 3, 0);
    cChara& target = fixture.AddChara(testplay::CharaDef(9), 5, 0);
    cChara& lonely = fixture.AddChara(testplay::CharaDef(7), 7, 0);
};

// A percentage is taken of the maximum and rounded half away from zero: 50% of 7 is 3.5 and
// becomes 4. A narrow status cuts the right side to its own width first, so 300 is compared as 300
// - 256 = 44 and 65541 as 65541 - 65536 = 5.
TEST_F(Conditions, StatusConditionTable) {
    // self: HP 4 of 7, キャラID 44, mark 5, sight 3, 衝撃 -20, v1 3, kind 1,
    // its target at HP 0 of 9; lonely has no target. Timer 100 (stopped),
    // lives unlimited, score 500; C2 = 4, S3 = 9.
    enum { kSelf, kLonely };
    // The field on picks the character the row is checked against, and holds is the expected
    // result, where a condition that cannot be evaluated usually gives 0.
    struct Row {
        const char* what;
        cEdCondition c;
        int on;
        std::int32_t holds;
    } rows[] = {
        {"HP >= 50% of 7 rounds 3.5 up to 4", Percent(Status(0, 1, 2, 50)), kSelf, 1},
        {"HP > 50% of 7", Percent(Status(0, 1, 4, 50)), kSelf, 0},
        {"HP >= 57% of 7 (3.99)", Percent(Status(0, 1, 2, 57)), kSelf, 1},
        {"-50% of 9 is -5, clamped to 0", Percent(Status(1, 1, 0, -50)), kSelf, 1},
        {"a target's HP, no target", Status(1, 1, 3, 100), kLonely, 0},
        {"the target's HP", Status(1, 1, 0, 0), kSelf, 1},
        {"キャラID against 300 compares with 44", Status(0, 5, 0, 300), kSelf, 1},
        {"mark against 65541 compares with 5", Status(0, 7, 0, 65541), kSelf, 1},
        {"衝撃 is signed", Status(0, 10, 5, 0), kSelf, 1},
        {"a narrow status in percentage mode compares with 0", Percent(Status(0, 5, 4, 50)), kSelf, 1},
        {"v1 through the variable index", CharaVar(Status(0, 0, 0, 3), 1), kSelf, 1},
        {"a status index outside 0-14 holds", Status(0, 15, 0, 1), kSelf, 1},
        {"a compared sight of a character reads its definition", Status(0, 8, 0, 3), kSelf, 1},
        {"random 3..3 is 3", FromRandom(CharaVar(Status(0, 0, 0, 0), 1), 3, 3), kSelf, 1},
        {"source: the target's max HP", FromStatus(Status(0, 3, 4, 0), 1, 3), kSelf, 0},
        {"source: own HP", FromStatus(Status(0, 1, 0, 0), 0, 1), kSelf, 1},
        {"source: a target that is missing fails", FromStatus(Status(0, 1, 1, 0), 1, 1), kLonely, 0},
        {"source: the sight of a character fails", FromStatus(Status(0, 1, 1, 0), 0, 8), kSelf, 0},
        {"source: v1", FromStatus(Status(0, 5, 4, 0), 0, 0, 1), kSelf, 1},
        {"source: a status outside the table is 0", FromStatus(Status(0, 1, 2, 0), 0, 20), kSelf, 1},
        {"source: an object outside 0-2 is 0", FromStatus(Status(0, 1, 2, 0), 7, 1), kSelf, 1},
        {"source: a stopped timer reads 0", FromStatus(Variable(0, 0, 0, 0), 2, 0), kSelf, 1},
        {"source: unlimited lives read 0", FromStatus(Variable(0, 0, 0, 0), 2, 4), kSelf, 1},
        {"source: the score", FromStatus(Variable(0, 0, 5, 0), 2, 3), kSelf, 1},
        {"source: a stage variable", FromVariable(Status(0, 7, 5, 0), 1, 3), kSelf, 1},
        {"source: a common variable", FromVariable(Status(0, 1, 0, 0), 0, 2), kSelf, 1},
        {"source: another scope gives 0", FromVariable(Variable(0, 0, 0, 0), 2, 2), kSelf, 1},
        {"source: another source gives 0", FromSource(Variable(0, 0, 0, 0), 4), kSelf, 1},
        {"a common variable", Variable(0, 2, 0, 4), kSelf, 1},
        {"a stage variable", Variable(1, 3, 3, 9), kSelf, 1},
        {"a variable's percentage is 0", Percent(Variable(1, 3, 4, 50)), kSelf, 1},
        {"another variable scope fails", Variable(2, 3, 1, 0), kSelf, 0},
        {"another compared thing fails", [] {
             // HP at least 0 would hold, so the 0 expected here comes from the unknown compare
             // number alone.
             cEdCondition c = Status(0, 1, 2, 0);
             c.m_nCompare = 2;
             return c;
         }(),
         kSelf, 0},
        {"compared time reads the timer as it is", Status(2, 0, 0, 100), kSelf, 1},
        {"the score in percentage mode compares with 0", Percent(Status(2, 3, 4, 50)), kSelf, 1},
        {"unlimited lives fail", Status(2, 4, 2, 0), kSelf, 0},
        {"a system index outside 0-4 fails", Status(2, 5, 2, 0), kSelf, 0},
        {"a compared object outside 0-2 fails", Status(3, 1, 2, 0), kSelf, 0},
        {"operator 6 fails", Status(0, 1, 6, 4), kSelf, 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Check(row.c, row.on == kSelf ? static_cast<cCharaBase&>(self) : lonely), row.holds) << row.what;
}

// The same table serves all three widths, since the operands fit into a signed byte.
TEST_F(Conditions, OperatorsAtEachWidth) {
    // a op b for a < b, a = b, a > b.
    const std::int32_t expected[6][3] = {{0, 1, 0}, {1, 0, 1}, {0, 1, 1}, {1, 1, 0}, {0, 0, 1}, {1, 0, 0}};
    // Column by column the pairs are -2 and 5, 5 and 5, 7 and 5; the negative number also checks
    // that the comparison is signed.
    const std::int32_t a[3] = {-2, 5, 7}, b[3] = {5, 5, 5};
    for (std::int32_t op = 0; op < 6; ++op) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(CompareOp(a[i], b[i], op), expected[op][i]) << op << " " << i;
            EXPECT_EQ(CompareByte(static_cast<std::int8_t>(a[i]), static_cast<std::int8_t>(b[i]), op), expected[op][i]);
            EXPECT_EQ(CompareShort(static_cast<std::int16_t>(a[i]), static_cast<std::int16_t>(b[i]), op),
                      expected[op][i]);
        }
    }
    // 1 and 1 are equal, yet an operator outside 0 to 5 gives 0.
    for (std::int32_t op : {-1, 6, 255}) EXPECT_EQ(CompareOp(1, 1, op), 0) << op;
}

TEST_F(Conditions, KindsOtherThanTheStatusCondition) {
    // With -6 in v2, "at most -6" holds for self but not for lonely, which shows that the variable
    // is read from the object passed in.
    self.m_Vars[2] = -6;
    EXPECT_EQ(Check(Kind(1, 2, 0, 4), self), 1) << "common variable";
    EXPECT_EQ(Check(Kind(2, 3, 5, 10), self), 1) << "stage variable";
    EXPECT_EQ(Check(Kind(3, 2, 3, -6), self), 1) << "the object's own variable";
    EXPECT_EQ(Check(Kind(3, 2, 3, -6), lonely), 0);
    EXPECT_EQ(Check(Kind(0, 0, 0, 0), self), 0) << "kind 0 never holds";
    // The operands would be equal here, so the 0 is due to the kind.
    EXPECT_EQ(Check(Kind(8, 0, 0, 0), self), 0);
}

TEST_F(Conditions, ReadingTheStopAsASourceRefreshesTheRate) {
    // Checking a condition is not a pure read: taking the stop value as a source also recomputes
    // the friction from it. The friction starts at 0 so that the change shows.
    self.m_Def.m_nStop = 40;
    self.m_dFriction = 0;
    EXPECT_EQ(Check(FromStatus(Status(0, 13, 0, 0), 0, 13), self), 1);
    EXPECT_DOUBLE_EQ(self.m_dFriction, PercentToRate(40));
}

// Mode 0 needs all conditions and ends at the first that fails; mode 1 needs one and ends at the
// first that holds. Stopping early matters beyond speed, because a skipped random condition draws
// no number and later draws depend on that.
TEST_F(Conditions, ListModesStopEarly) {
    cPlayScene& scene = fixture.Scene();
    const cEdCondition fails = Kind(1, 2, 1, 4), holds = Kind(1, 2, 0, 4);
    // Compares v1, which is 3, with a random number from 0 to 9. The expected results rely on seed
    // 7 giving a number of at most 3.
    const cEdCondition draws = FromRandom(CharaVar(Status(0, 0, 2, 0), 1), 0, 9);
    struct Row {
        cVector<cEdCondition> list;
        std::int32_t mode, result;
        bool drew;
    } rows[] = {
        {{fails, draws}, 0, 0, false}, {{holds, draws}, 0, 1, true}, {{holds, draws}, 1, 1, false},
        {{fails, draws}, 1, 1, true},  {{fails, fails}, 1, 0, false}, {{holds}, 2, 0, false},
        {{}, 0, 1, false},             {{}, 1, 0, false},
    };
    for (const Row& row : rows) {
        // Seeded for each row. The state stays exactly 7 unless a number is drawn, which tells
        // whether the second condition was reached.
        crt::srand(7);
        EXPECT_EQ(scene.CheckConditions(row.list, row.mode, self), row.result) << row.list.size() << " " << row.mode;
        EXPECT_EQ(crt::RandState() != 7, row.drew) << row.list.size() << " " << row.mode;
    }
}

TEST_F(Conditions, EachOwnerIsJudgedAgainstItsObject) {
    // v1 = 1 holds on the player only.
    fixture.Hero().m_Vars[1] = 1;
    // Reads variable 1 of whichever object is judged. On self it is 3 from the set-up, so the
    // condition fails there.
    const cEdCondition heroOnly = Kind(3, 1, 0, 1);
    cPlayScene& scene = fixture.Scene();

    cBlockData blockDef;
    blockDef.m_CondList = {heroOnly};
    cBlockInstance block(blockDef, 0);
    // Blocks and items have no variables of their own here, and their conditions are judged
    // against the player.
    EXPECT_EQ(scene.CheckBlockConditions(block), 1);

    cItemData itemDef;
    itemDef.m_CondList = {heroOnly};
    cItem item;
    item.m_Def = itemDef;
    EXPECT_EQ(scene.CheckItemConditions(item), 1);

    self.m_Def.m_CondList = {heroOnly};
    // A character's own list is judged against the character itself, so the same condition fails.
    EXPECT_EQ(scene.CheckCharaConditions(self), 0);

    cEdFlow flowDef;
    flowDef.m_CondList = {heroOnly};
    cFlow flow;
    flow.m_pEdFlow = &flowDef;
    // A flow is judged against the object handed in: the same flow fails for self and holds for
    // the hero.
    EXPECT_EQ(scene.CheckFlowConditions(flow, self), 0);
    EXPECT_EQ(scene.CheckFlowConditions(flow, fixture.Hero()), 1);

    // An empty list holds whatever its mode.
    flowDef.m_CondList.clear();
    // An unknown mode does not matter while the list is empty. CheckConditions itself gives 0 for
    // an empty list in mode 1, so the empty case has to be settled before it is called.
    flowDef.m_nCondMode = 2;
    EXPECT_EQ(scene.CheckFlowConditions(flow, self), 1);
    flowDef.m_CondList = {heroOnly};
    EXPECT_EQ(scene.CheckFlowConditions(flow, fixture.Hero()), 0) << "mode 2 fails";
}

// The latch is set once the conditions have held, but it is consulted just when the definition's
// option is on.
TEST_F(Conditions, TheLatchBothWays) {
    cPlayScene& scene = fixture.Scene();
    for (std::uint8_t option : {0, 1}) {
        SCOPED_TRACE(option);
        // The condition has to hold on the first check to set the latch; it is then made false to
        // see whether the latch carries the result.
        self.m_Vars[1] = 1;
        cEdFlow flowDef;
        flowDef.m_CondList = {Kind(3, 1, 0, 1)};
        flowDef.m_bCondLatch = option;
        cFlow flow;
        flow.m_pEdFlow = &flowDef;
        EXPECT_EQ(scene.CheckFlowConditions(flow, self), 1);
        EXPECT_EQ(flow.m_bCondLatched, 1) << "set with or without the option";
        self.m_Vars[1] = 0;
        EXPECT_EQ(scene.CheckFlowConditions(flow, self), option) << "only the option keeps it holding";
    }
    // The latch of a block is its cell's, not its definition's.
    cBlockData def;
    def.m_bCondLatch = 1;
    // C5 is 0 after the set-up, so this condition fails and nothing but a latch can make the check
    // succeed.
    def.m_CondList = {Kind(1, 5, 0, 1)};
    // The second argument is the latch the cell starts with. Both cells share one definition, yet
    // the first holds and the second does not.
    cBlockInstance latched(def, 1), fresh(def, 0);
    EXPECT_EQ(scene.CheckBlockConditions(latched), 1);
    EXPECT_EQ(scene.CheckBlockConditions(fresh), 0);
    EXPECT_EQ(fresh.IsSolidFor(0), 0) << "a block whose conditions fail lets everyone through";
}

// Halves round away from zero, so 3.5 gives 4 and -3.5 gives -4. 999999 x 3000 no longer fits in
// 32 bits although the result after dividing by 100 does, so the product needs a wider type.
// Results that do not fit stop at the 32-bit limits.
TEST(ConditionArithmetic, Percentages) {
    struct Row {
        std::int32_t base, percent, expected;
    } rows[] = {
        {7, 50, 4},      {7, -50, -4},      {1, 50, 1},   {1, -50, -1},           {3, 50, 2},  {200, 33, 66},
        {999999, 3000, 29999970}, {INT32_MAX, INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MAX, INT32_MIN},
        {0, 12345, 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(PercentInt(row.base, row.percent), row.expected) << row.base << " " << row.percent;
    EXPECT_EQ(PercentByte(-128, 50), -64);
    EXPECT_EQ(PercentShort(-32768, 150), -49152) << "the 32-bit result is not cut to the base's width";

    std::int8_t b = 90;
    // The clamps write the value back through the pointer; ClampInt also returns it.
    ClampByte(&b, 0, 40);
    EXPECT_EQ(b, 40);
    std::int32_t i = -5;
    EXPECT_EQ(ClampInt(&i, 0, 10), 0);
    EXPECT_EQ(i, 0);
}

// The span is max - min + 1, worked out without 32-bit overflow. A span of 0, as for 5 and 4,
// gives the minimum with no division. With a negative span the remainder still takes the sign of
// the draw, so 10 and 0 give 10 + draw % 9, never below 10.
TEST(ConditionArithmetic, RandomOperandDrawsOnceWhateverTheSpan) {
    struct Row {
        std::int32_t min, max;
        std::int64_t span;  // as C's remainder takes it
    } rows[] = {
        {1, 6, 6},   {3, 3, 1}, {5, 4, 0}, {10, 0, -9}, {INT32_MIN, INT32_MAX, 1ll << 32},
        {INT32_MAX, INT32_MIN, -(1ll << 32) + 2},
    };
    for (const Row& row : rows) {
        // Seeding twice with the same number lets the test see the draw that RandomOperand is
        // about to get.
        crt::srand(1234);
        const std::int64_t drawn = crt::rand();
        crt::srand(1234);
        const std::int64_t expected = row.span == 0 ? row.min : row.min + drawn % row.span;
        // The sum can pass the 32-bit range, as when the minimum is INT32_MAX, and is then
        // expected to wrap around.
        EXPECT_EQ(RandomOperand(row.min, row.max), static_cast<std::int32_t>(static_cast<std::uint32_t>(expected)))
            << row.min << ".." << row.max;
        // The state after exactly one step of the generator from 1234. It must be the same even
        // where the span is 0 or 1 and the draw cannot change the result.
        EXPECT_EQ(crt::RandState(), 1234u * 214013u + 2531011u) << "one draw";
    }
}

}  // namespace
