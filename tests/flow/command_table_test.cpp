// Dispatch through both command tables (the item slots that share the flow
// workers, the other vocabulary and types outside the tables), the trace a
// flow leaves, the movement speeds from a distance, the shared comparison
// and the animation entries of a flow.
#include <gtest/gtest.h>

#include <string>

#include "flow/code_language.h"
#include "flow/compare.h"
#include "flow/status_ops.h"
#include "support/command_override.h"
#include "support/files.h"
#include "support/flow_builder.h"
#include "support/play_fixture.h"
#include "support/trace_capture.h"

namespace {

using testplay::PlayFixture;

class Dispatch : public ::testing::Test {
protected:
    Dispatch() : chara(fixture.AddChara(testplay::CharaDef(), 3, 3)) { testflow::Calls().clear(); }

    // Runs a stored command as the character's flows run it.
    void Exec(const cEdCommand& stored) { testflow::Exec(fixture.Scene(), chara, stored); }

    PlayFixture fixture;
    cChara& chara;
};

TEST_F(Dispatch, EveryKindReachesItsOwnEntry) {
    for (std::int32_t kind = 0; kind < kCharaCommandCount; ++kind) {
        SCOPED_TRACE(kind);
        const testflow::ScopedHandler recorder(kind, testflow::RecordHandler);
        Exec(testflow::Command(kind, "k"));
        EXPECT_EQ(testflow::TakeTags(), "k");
    }
}

TEST_F(Dispatch, ItemSlotsTwoToTwentyOneShareTheWorkersOfKindsSeventeenOn) {
    for (std::int32_t slot = 2; slot < kItemCommandCount; ++slot) {
        // An item's message continues the item's previous message, not a
        // flow's: it has a worker of its own (tested with the messages).
        if (slot == kCmdMessage - kItemCommandShift) continue;
        SCOPED_TRACE(slot);
        const testflow::ScopedWorker recorder(slot + kItemCommandShift, testflow::RecordWorker);
        Exec(testflow::Command(slot + kItemCommandShift, "c"));
        EXPECT_EQ(RunItemCommand(chara, testflow::ItemCommand(slot, "i")), 0);
        ASSERT_EQ(testflow::Calls().size(), 2u);
        EXPECT_FALSE(testflow::Calls()[0].item);
        EXPECT_TRUE(testflow::Calls()[1].item);
        EXPECT_EQ(testflow::TakeTags(), "ci");
    }
    // Slot 0 does nothing; slot 1 is the item's own flow change.
    const testflow::ScopedItemSlot flowChange(1, testflow::RecordWorker);
    EXPECT_EQ(RunItemCommand(chara, testflow::ItemCommand(0, "0")), 0);
    EXPECT_EQ(RunItemCommand(chara, testflow::ItemCommand(1, "1")), 0);
    EXPECT_EQ(testflow::TakeTags(), "1");
}

TEST_F(Dispatch, StatusOperationsAndCodeRunTheirWorkersInBothVocabularies) {
    EXPECT_EQ(g_CommandWorkers[kCmdStatusOp - kFirstWorkerKind], &DoStatusOperation);
    cEdCommand code = testflow::Command(kCmdCode);
    code.m_strText = "S1 = 3";
    Exec(code);
    EXPECT_EQ(VecAt(fixture.Scene().m_StageVars, 1), 3);
    cEdCommand item = testflow::ItemCommand(kCmdCode - kItemCommandShift);
    item.m_strText = "S1 = S1 + 4";
    EXPECT_EQ(RunItemCommand(chara, item), 0);
    EXPECT_EQ(VecAt(fixture.Scene().m_StageVars, 1), 7);
}

TEST_F(Dispatch, TheOtherVocabularyAndTypesOutsideTheTablesRunAsTheEmptyCommand) {
    const testflow::ScopedHandler kind7(7, testflow::RecordHandler);
    const testflow::ScopedItemSlot slot7(7, testflow::RecordWorker);
    Exec(testflow::ItemCommand(7, "item in a flow"));
    for (std::int32_t type : {-1, 37, 127}) Exec(testflow::Command(type, "outside"));
    EXPECT_EQ(RunItemCommand(chara, testflow::Command(7, "character command as an item")), 0);
    EXPECT_EQ(RunItemCommand(chara, testflow::ItemCommand(22, "outside")), 0);
    EXPECT_EQ(RunItemCommand(chara, testflow::ItemCommand(22, "outside again")), 0);
    EXPECT_EQ(testflow::TakeTags(), "");
    const std::string log = testfiles::Read("Report_Game.txt");
    EXPECT_NE(log.find("Item command of type 7 is a character command"), std::string::npos) << log;
    EXPECT_EQ(log.find("type 22 is outside"), log.rfind("type 22 is outside")) << log;

    // A character flow logs such commands once, when it is built.
    cCharaData def = testplay::CharaDef();
    def.m_strName = "damaged";
    def.m_FlowList.push_back(testflow::Flow(0, {testflow::ItemCommand(7), testflow::Command(1)}));
    fixture.AddChara(def, 4, 4);
    const std::string built = testfiles::Read("Report_Game.txt");
    EXPECT_NE(built.find("\"damaged\", flow 0: command 0 of type 7 is an item command"), std::string::npos) << built;
}

// Flows trace their starts and ends by serial, number and trigger, and
// leave the log clean.
TEST_F(Dispatch, FlowsLeaveTraceLines) {
    std::string serial;
    {
        const testfiles::Traced traced;
        const testflow::ScopedHandler recorder(22, testflow::RecordHandler);
        cCharaData def = testplay::CharaDef();
        def.m_FlowList.push_back(testflow::Flow(18, {testflow::Command(22, {}, true)}));
        cChara& starter = fixture.AddChara(def, 5, 5);
        starter.StartFlows(18);
        serial = std::to_string(starter.m_nSerial);
    }
    EXPECT_EQ(testfiles::Read("trace.txt"), "0 flow " + serial + " 0 start 18\n0 flow " + serial + " 0 end\n");
    EXPECT_EQ(testfiles::Read("Report_Game.txt"), "");
}

struct SpeedCase {
    std::uint8_t mode;
    std::int16_t distance, step;
    std::uint8_t dots;
    std::int32_t copy, length;
    double speed;
    std::int32_t wantLength;
    double wantSpeed;
};

TEST(CalcMoveSpeed, SpeedFromLengthOrLengthFromSpeed) {
    const SpeedCase cases[] = {
        {0, 10, 0, 0, 0, 60, 2.0, 60, 2.0},            // given both: nothing changes
        {1, 10, 0, 0, 0, 40, 0, 40, 4.0},              // 10 hbl over 40 steps
        {1, 10, 2, 0, 2, 56, 0, 56, 4.0},              // (10 + 2 × 2) hbl
        {1, 24, 0, 1, 0, 6, 0, 6, 4.0},                // dots
        {1, 3, 0, 0, 0, 0, 0, 0, 48.0},                // length 0 runs once: the whole way in one step
        {1, 3, 0, 0, 0, -5, 0, -5, 48.0},
        {2, 10, 0, 0, 0, 0, 3.0, 53, 3.0},             // 160 / 3, truncated
        {2, -10, 0, 0, 0, 0, 3.0, -53, 3.0},           // toward zero
        {2, 10, 0, 0, 0, 9, 0, 0, 0},                  // speed 0: length 0
        {2, 32767, 32767, 0, 32767, 0, 1e-9, INT32_MAX, 1e-9},  // clamped to 32 bits
    };
    for (const SpeedCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " distance " << c.distance << " length " << c.length);
        cEdCommand stored = testflow::Command(2);
        NewMove(stored.m_pMove);
        stored.m_pMove->m_nSpeedMode = c.mode;
        stored.m_pMove->m_nDistance = c.distance;
        stored.m_pMove->m_nDistanceStep = c.step;
        stored.m_pMove->m_bDots = c.dots;
        cCommand command;
        command.m_pEdCommand = &stored;
        command.m_nLength = c.length;
        command.m_dSpeed = c.speed;
        EXPECT_EQ(command.CalcMoveSpeed(c.copy), c.wantLength);
        EXPECT_EQ(command.m_nLength, c.wantLength);
        EXPECT_DOUBLE_EQ(command.m_dSpeed, c.wantSpeed);
    }
}

TEST(CompareOp, TheSixCodesAndNothingElse) {
    const struct {
        std::int32_t op;
        bool less, equal, greater;
    } codes[] = {{0, false, true, false}, {1, true, false, true},  {2, false, true, true}, {3, true, true, false},
                 {4, false, false, true}, {5, true, false, false}, {6, false, false, false}, {-1, false, false, false}};
    for (const auto& c : codes) {
        EXPECT_EQ(CompareOp(1, 2, c.op), c.less) << c.op;
        EXPECT_EQ(CompareOp(2, 2, c.op), c.equal) << c.op;
        EXPECT_EQ(CompareOp(INT32_MAX, INT32_MIN, c.op), c.greater) << c.op;
    }
}

TEST_F(Dispatch, AFlowsAnimationEntriesEndPauseAndResumeWithIt) {
    const auto add = [&](std::int32_t key, std::int32_t first, std::int32_t second) {
        cAnimEntry& entry = chara.m_AnimEntries.emplace_back();
        entry.m_nKey = key;
        entry.m_nFirstSteps = first;
        entry.m_nSecondSteps = second;
    };
    add(1, 0, 0);   // not advanced yet: pausing drops it
    add(1, 0, -3);  // advanced: pausing keeps it, marked
    add(2, 0, 0);
    add(1, 2, 0);
    chara.PauseFlowAnims(1);
    ASSERT_EQ(chara.m_AnimEntries.size(), 3u);
    for (const cAnimEntry& entry : chara.m_AnimEntries) EXPECT_EQ(entry.m_bPaused, entry.m_nKey == 1);
    chara.ResumeFlowAnims(1);
    for (const cAnimEntry& entry : chara.m_AnimEntries) EXPECT_EQ(entry.m_bPaused, 0);
    chara.RemoveFlowAnims(1);
    ASSERT_EQ(chara.m_AnimEntries.size(), 1u);
    EXPECT_EQ(chara.m_AnimEntries.front().m_nKey, 2);
}

}  // namespace
