// ステータスの操作: the operators at each width, and the worker over its
// targets, calculation modes and side effects.
#include <gtest/gtest.h>

#include <climits>

#include "app/save_data.h"
#include "data/stage/stage_data.h"
#include "flow/status_ops.h"
#include "host/crt.h"
#include "play/targets.h"
#include "support/main_window_probe.h"
#include "support/play_fixture.h"

namespace {

using testplay::PlayFixture;

// The order gives the operator numbers 0 to 6 that the tables and the stored operations use. A
// number past the end, such as the 9 in a later row, leaves the value as it is but still clamps
// it.
enum { kAssign, kAdd, kSub, kMul, kDiv, kMod, kPercent };
constexpr std::int32_t kBig = 1431655766;  // × 3 wraps 32 bits to 2

// The result is 64 bits wide because the operators return the unclamped value, which can lie
// outside what the stored field holds; the field itself gets the value after the clamp to min and
// max.
struct OpRow {
    std::int32_t value, operand, op, min, max, after;
    std::int64_t result;  // before the clamp
};

// The edges of 32-bit arithmetic. INT32_MIN / -1 has no 32-bit result, so it must come back as
// 2147483648 and be stored as INT32_MAX. Division truncates towards zero (-7 / 2 is -3), while a
// percentage rounds halves away from zero (50 % of 7 is 3.5, giving 4, and of -7 gives -4). A
// divisor of 0 keeps the value, yet the clamp still brings 2000000 down to 999999.
TEST(ApplyOp, ThirtyTwoBits) {
    const OpRow rows[] = {
        {999999, 10, kMul, 0, 999999, 999999, 9999990},
        {-5, 3, kMul, -999999, 999999, -15, -15},
        {999999, 3000, kMul, -999999, 999999, 999999, 2999997000},
        {3, kBig, kMul, -999999, 999999, 999999, 4294967298},
        {-3, kBig, kMul, -999999, 999999, -999999, -4294967298},
        {7, 0, kDiv, 0, 999999, 7, 7},
        {7, 0, kMod, 0, 999999, 7, 7},
        {2000000, 0, kDiv, -999999, 999999, 999999, 2000000},
        {-7, 2, kDiv, -999999, 999999, -3, -3},
        {-7, 2, kMod, -999999, 999999, -1, -1},
        {INT32_MIN, -1, kDiv, INT32_MIN, INT32_MAX, INT32_MAX, 2147483648},
        {INT32_MIN, -1, kMod, INT32_MIN, INT32_MAX, 0, 0},
        {INT32_MIN, 1, kSub, INT32_MIN, INT32_MAX, INT32_MIN, -2147483649},
        {INT32_MAX, INT32_MAX, kAdd, -999999, 999999, 999999, 4294967294},
        {7, 50, kPercent, 0, 999999, 4, 4},
        {-7, 50, kPercent, -999999, 999999, -4, -4},
        {5, 123, kAssign, 0, 100, 100, 123},
        {2000000, 1, 9, -999999, 999999, 999999, 2000000},
    };
    // The operator writes through the pointer, so each row works on its own copy. The returned
    // value and the stored one are checked apart, since a right clamp could hide a sum that had
    // already wrapped.
    for (const OpRow& row : rows) {
        std::int32_t value = row.value;
        EXPECT_EQ(ApplyOpInt(&value, row.operand, row.op, row.min, row.max), row.result)
            << row.value << " op" << row.op << " " << row.operand;
        EXPECT_EQ(value, row.after) << row.value << " op" << row.op << " " << row.operand;
    }
}

// Only the operand is narrowed to the width of the field: 65541 is 65536 + 5 and adds 5. The
// calculation itself is wider, so 100 + 32767 gives 32867 and clamps to 200 instead of wrapping to
// a negative number that would clamp to 0.
TEST(ApplyOp, SixteenBits) {
    const OpRow rows[] = {
        {10, 65541, kAdd, 0, 200, 15, 15},         // the operand is taken at 16 bits
        {100, 32767, kAdd, 0, 200, 200, 32867},    // a 16-bit sum would wrap below 0
        {-32768, -1, kDiv, -200, 200, 200, 32768},
        {-32768, -1, kMod, -200, 200, 0, 0},
        {150, 0, kDiv, 0, 119, 119, 150},          // division by 0 still clamps
        {200, 50, kPercent, 0, 200, 100, 100},
    };
    for (const OpRow& row : rows) {
        std::int16_t value = static_cast<std::int16_t>(row.value);
        EXPECT_EQ(ApplyOpShort(&value, row.operand, row.op, row.min, row.max), row.result)
            << row.value << " op" << row.op << " " << row.operand;
        EXPECT_EQ(value, row.after) << row.value << " op" << row.op << " " << row.operand;
    }
}

// The same rule at 8 bits: 300 - 256 leaves an operand of 44, but the product 3 x 100 stays 300
// and is held at 99. Subtracting -3 from 5 gives 8, which the upper limit turns into 7.
TEST(ApplyOp, EightBits) {
    const OpRow rows[] = {
        {10, 300, kAdd, 0, 99, 54, 54},       // 300 adds 44
        {90, 50, kAdd, 0, 99, 99, 140},       // an 8-bit sum would wrap to -116
        {-128, -1, kDiv, -20, 20, 20, 128},
        {3, 100, kMul, 0, 99, 99, 300},
        {40, 50, kPercent, 0, 40, 20, 20},
        {5, 0, kMod, 0, 7, 5, 5},
        {5, -3, kSub, 0, 7, 7, 8},
    };
    for (const OpRow& row : rows) {
        std::int8_t value = static_cast<std::int8_t>(row.value);
        EXPECT_EQ(ApplyOpByte(&value, row.operand, row.op, row.min, row.max), row.result)
            << row.value << " op" << row.op << " " << row.operand;
        EXPECT_EQ(value, row.after) << row.value << " op" << row.op << " " << row.operand;
    }
}

// One stored ステータスの操作 with its 18 parameters.
struct Operation {
    // Left at the defaults, an operation assigns the constant 0 to variable 0 of the character
    // that runs it, so a test sets only the fields it is about. With what at 1, scope picks the
    // list: 0 the common variables, 1 the stage's. For the operand, source 0 takes the constant, 1
    // a random number and 2 another value.
    std::int32_t what = 0, scope = 0, var = 0, object = 0, index = 0, op = kAssign, source = 0, constant = 0;
    std::int32_t randMin = 0, randMax = 0, srcScope = 0, srcVar = 0, srcObject = 0, srcIndex = 0;
    std::int32_t percent = 0, calcMode = 0, gauge = 0, skipInvincible = 0;

    // The parameters are read by position, so this order is the stored format: swapping two
    // entries would still compile but feed the worker the wrong values. Counting from 0,
    // skipInvincible is parameter 17.
    cEdCommand Command() const {
        cEdCommand command;
        command.m_nType = 22;
        command.m_Params = {what,    scope,    var,    object,    index,    op,      source,   constant, randMin,
                            randMax, srcScope, srcVar, srcObject, srcIndex, percent, calcMode, gauge,    skipInvincible};
        return command;
    }
};

class StatusOperation : public ::testing::Test {
protected:
    // The play data is global and outlives a test, so it is cleared first. HP and SP start below
    // their maxima on chara, which leaves room to move both ways; other starts full at 10.
    void SetUp() override {
        g_PlayData.Clear();
        chara.m_Def.m_nMaxHP = 80;
        chara.m_nHP = 50;
        chara.m_Def.m_nMaxSP = 20;
        chara.m_nSP = 10;
        other.m_Def.m_nMaxHP = 10;
        other.m_nHP = 10;
        SetTarget(chara, &other);
    }

    // Without a second argument chara runs the operation; the player is passed where a status or
    // variable of its own is meant.
    std::int32_t Run(const Operation& operation, cCharaBase* on = nullptr) {
        return DoStatusOperation(on ? *on : chara, operation.Command());
    }

    // Must stay ahead of the two references: members are initialised in the order of declaration,
    // and both are made by calls on the fixture.
    PlayFixture fixture;
    cChara& chara = fixture.AddChara(testplay::CharaDef(80), 3, 0);
    cChara& other = fixture.AddChara(testplay::CharaDef(10), 5, 0);
};

// The mode says what the operand is a percentage of: 0 takes it as it is, 1 takes it of the
// maximum, 2 of the current value. Adding 50 in mode 1 to an SP of 10 out of 20 therefore adds 10
// and gives 20.
TEST_F(StatusOperation, HPAndSPByCalculationMode) {
    struct Row {
        std::int32_t status, op, operand, mode, hp, sp;
    } rows[] = {
        {1, kAdd, 50, 1, 80, 10},   // 50 + 50 % of 80 is 90, AddHP keeps 80
        {1, kSub, 50, 2, 25, 10},   // half of the current 50
        {1, kAdd, 5, 0, 55, 10},
        {1, kAssign, 5, 3, 50, 10},  // another mode applies a difference of 0
        {1, kSub, 999, 0, 0, 10},
        {2, kAdd, 50, 1, 50, 20},
        {2, kMul, 3, 2, 50, 0},     // 10 × (3 % of 10, which rounds to 0)
        {2, kSub, 4, 0, 50, 6},
    };
    // Both values are set back for each row, as the expected numbers start from HP 50 and SP 10
    // and also show that the other status was not touched.
    for (const Row& row : rows) {
        chara.m_nHP = 50;
        chara.m_nSP = 10;
        Operation operation;
        operation.index = row.status;
        operation.op = row.op;
        operation.constant = row.operand;
        operation.calcMode = row.mode;
        Run(operation);
        EXPECT_EQ(chara.m_nHP, row.hp) << row.status << " op" << row.op << " mode " << row.mode;
        EXPECT_EQ(chara.m_nSP, row.sp) << row.status << " op" << row.op << " mode " << row.mode;
    }
}

// The request to check HP is raised when the operation reaches the target, not when a character
// changes itself. It is also raised when HP falls only because its maximum was lowered.
TEST_F(StatusOperation, CheckHPOnlyForAnotherObject) {
    cPlayScene& scene = fixture.Scene();
    Operation kill;
    kill.index = 1;
    kill.constant = 0;
    Run(kill);
    EXPECT_EQ(chara.m_nHP, 0);
    EXPECT_EQ(scene.m_bCheckHP, 0) << "the running character itself";

    kill.object = 1;
    Run(kill);
    EXPECT_EQ(other.m_nHP, 0);
    EXPECT_EQ(scene.m_bCheckHP, 1);

    // The flag is still up from the kill and HP is already 0, so both are reset; otherwise the
    // checks below would pass without the change of the maximum doing anything.
    scene.m_bCheckHP = 0;
    other.m_nHP = 5;
    Operation maxHP;
    maxHP.object = 1;
    maxHP.index = 3;
    maxHP.constant = 0;
    Run(maxHP);
    EXPECT_EQ(other.m_Def.m_nMaxHP, 0) << "max HP may go down to 0 here";
    EXPECT_EQ(other.m_nHP, 0);
    EXPECT_EQ(scene.m_bCheckHP, 1);
}

TEST_F(StatusOperation, MaximaAndInvincibility) {
    Operation maxHP;
    maxHP.index = 3;
    maxHP.constant = 30;
    Run(maxHP);
    EXPECT_EQ(chara.m_Def.m_nMaxHP, 30);
    EXPECT_EQ(chara.m_nHP, 30) << "HP follows its maximum down";

    Operation maxSP;
    maxSP.index = 4;
    // The operator itself takes the percentage here: 50 % of the maximum 20 is 10. SP is already
    // 10, so it has no need to follow.
    maxSP.op = kPercent;
    maxSP.constant = 50;
    Run(maxSP);
    EXPECT_EQ(chara.m_Def.m_nMaxSP, 10);
    EXPECT_EQ(chara.m_nSP, 10);

    // With parameter 17 an invincible target keeps every status; without it
    // a loss of HP is still refused by the change of HP itself.
    other.m_Def.m_nInvincible = 2;
    Operation power;
    power.object = 1;
    power.index = 9;
    power.constant = 77;
    power.skipInvincible = 1;
    Run(power);
    EXPECT_EQ(other.m_Def.m_nPower, 0);
    power.skipInvincible = 0;
    Run(power);
    EXPECT_EQ(other.m_Def.m_nPower, 77);
    Operation hurt;
    hurt.object = 1;
    hurt.index = 1;
    hurt.op = kSub;
    hurt.constant = 3;
    Run(hurt);
    EXPECT_EQ(other.m_nHP, 10);

    // The new constant differs from the 77 already stored, so a write that wrongly reached the old
    // target would show.
    SetTarget(chara, nullptr);
    power.constant = 5;
    Run(power);
    EXPECT_EQ(other.m_Def.m_nPower, 77) << "no target: nothing";
}

TEST_F(StatusOperation, NarrowStatusesAndTheirRefreshes) {
    Operation id;
    id.index = 5;
    id.op = kAdd;
    id.constant = 300;
    chara.m_Def.m_nCharaId = 10;
    Run(id);
    EXPECT_EQ(chara.m_Def.m_nCharaId, 54) << "300 adds 44";
    id.op = kAssign;
    // The percentage flag turns the operand into a share of the current value before the operator
    // runs: 50 % of 54 is 27, which is then assigned.
    id.percent = 1;
    id.constant = 50;
    Run(id);
    EXPECT_EQ(chara.m_Def.m_nCharaId, 27) << "half of the value";

    // Friction is derived from this status, so the operation has to refresh it as well; a changed
    // status alone would leave the old rate in use.
    Operation stop;
    stop.index = 13;
    stop.constant = 50;
    Run(stop);
    EXPECT_EQ(chara.m_Def.m_nStop, 50);
    EXPECT_DOUBLE_EQ(chara.m_dFriction, PercentToRate(50));

    // The sight belongs to the player: it sets the light radius and builds
    // the darkness anew; on a character nothing changes.
    Operation sight;
    sight.index = 8;
    sight.constant = 99;
    cPlayScene& scene = fixture.Scene();
    // Taken before either run, so the counter can show that the character causes no build and the
    // player exactly one.
    const std::int32_t builds = scene.m_nDarknessBuilds;
    Run(sight);
    EXPECT_EQ(chara.m_Def.m_nSight, 0);
    EXPECT_EQ(scene.m_nDarknessBuilds, builds);
    cPlayer& hero = fixture.Hero();
    Run(sight, &hero);
    // 99 is held at 40, and the radius of 640 pixels follows from the clamped value at 16 pixels a
    // unit.
    EXPECT_EQ(hero.m_Def.m_nSight, 40);
    EXPECT_EQ(hero.m_nSightPx, 640);
    EXPECT_EQ(scene.m_nDarknessBuilds, builds + 1);
    ASSERT_TRUE(scene.m_sdDarkness.lpSurface);
    EXPECT_EQ(scene.m_sdDarkness.lpSurface->Width(), 1280 + 2 * 640);
}

// Object 2 addresses values of the game instead of a character: index 0 is the timer, 1 and 2 the
// automatic scrolling of the axes, 4 the lives.
TEST_F(StatusOperation, SystemValuesAndVariables) {
    cPlayScene& scene = fixture.Scene();
    // Only the horizontal axis is switched on, so the same operation can be compared on both: the
    // speed is stored for each, but the vertical axis does not start to scroll. The 600 asked for
    // is held at 480.
    scene.m_bAutoScrollX = 1;
    Operation scroll;
    scroll.object = 2;
    scroll.index = 1;
    scroll.constant = 600;
    Run(scroll);
    EXPECT_EQ(scene.m_nAutoScrollX, 480);
    EXPECT_EQ(scene.m_ScrollX.m_bAuto, 1);
    EXPECT_DOUBLE_EQ(scene.m_ScrollX.m_dSpeed, 480 * 0.1 / g_StageData.m_dSubSteps);
    scroll.index = 2;
    scroll.constant = -30;
    Run(scroll);
    EXPECT_EQ(scene.m_nAutoScrollY, -30);
    EXPECT_EQ(scene.m_ScrollY.m_bAuto, 0) << "the stage's setting of the axis is off";
    EXPECT_EQ(g_StageData.m_nAutoScrollY, 0) << "play never writes the stage";

    Operation lives;
    lives.object = 2;
    lives.index = 4;
    lives.op = kAdd;
    lives.constant = 200;
    // The unlimited count is a special value that arithmetic must leave alone. From an ordinary 5
    // the same operation reaches 205 and is held at 99.
    g_PlayData.m_nLives = kUnlimitedLives;
    Run(lives);
    EXPECT_EQ(g_PlayData.m_nLives, kUnlimitedLives);
    g_PlayData.m_nLives = 5;
    Run(lives);
    EXPECT_EQ(g_PlayData.m_nLives, 99);

    Operation time;
    time.object = 2;
    time.index = 0;
    time.op = kPercent;
    time.constant = 50;
    scene.m_nTimer = 300;
    Run(time);
    EXPECT_EQ(scene.m_nTimer, 150);

    // A variable with the percentage flag: the operand is that per cent of it.
    Operation var;
    var.what = 1;
    var.scope = 1;
    var.var = 4;
    var.op = kAdd;
    var.constant = 50;
    var.percent = 1;
    // 50 % of 200 is 100, so the sum is 300. If the second run with scope 2 wrote here too, it
    // would be 450.
    VecAt(scene.m_StageVars, 4) = 200;
    Run(var);
    EXPECT_EQ(VecAt(scene.m_StageVars, 4), 300);
    var.scope = 2;
    Run(var);
    EXPECT_EQ(VecAt(scene.m_StageVars, 4), 300) << "another scope: nothing";
}

TEST_F(StatusOperation, OperandsFromTheSources) {
    Operation op;
    op.what = 1;
    op.var = 1;
    op.source = 1;
    op.randMin = 4;
    op.randMax = 3;  // a span of 0: the minimum, with one draw
    crt::srand(99);
    Run(op);
    EXPECT_EQ(VecAt(g_PlayData.m_CommonVars, 1), 4);
    // One step of the generator from seed 99. The draw is made even though the empty span makes
    // its value irrelevant, so the numbers drawn afterwards do not depend on the span.
    EXPECT_EQ(crt::RandState(), 99u * 214013u + 2531011u);

    op.source = 2;
    op.srcObject = 1;
    op.srcIndex = 1;  // the target's HP
    Run(op);
    EXPECT_EQ(VecAt(g_PlayData.m_CommonVars, 1), 10);
    // A source that cannot be read skips the whole operation: the variable keeps the 10 from
    // before and is not assigned 0.
    op.srcIndex = 8;  // the sight of a character: nothing
    Run(op);
    EXPECT_EQ(VecAt(g_PlayData.m_CommonVars, 1), 10);
    op.srcObject = 0;
    op.srcIndex = 0;
    op.srcVar = 2;
    chara.m_Vars[2] = -8;
    Run(op);
    EXPECT_EQ(VecAt(g_PlayData.m_CommonVars, 1), -8) << "own v2";

    // The player runs an item's operation on itself.
    Operation item;
    item.index = 0;
    item.var = 3;
    item.constant = 12;
    Run(item, &fixture.Hero());
    EXPECT_EQ(fixture.Hero().m_Vars[3], 12);
}

// The probe has to exist before the operation runs, because it counts the close message that the
// bad index sends to the main window. The write is not dropped: the 5 lands in element 0, which
// the set-up had cleared.
TEST_F(StatusOperation, AVariableOutsideItsListGoesThroughTheCheckedAccess) {
    MainWindowProbe window;
    Operation op;
    op.what = 1;
    op.var = 300;
    op.constant = 5;
    Run(op);
    EXPECT_EQ(window.Count(WM_CLOSE), 1);
    EXPECT_EQ(VecAt(g_PlayData.m_CommonVars, 0), 5) << "element 0 stands in, as for every checked access";
}

}  // namespace
