// Copies of flows and commands are deep: a copy owns movement and shot
// parameters of its own at every level, and changing it leaves its source
// alone.
#include <gtest/gtest.h>

#include "data/flow/command_info.h"
#include "flow_fixture.h"

namespace {

using flowtest::Dump;
using flowtest::FlowTest;

// A flow whose command has both blocks and a sub-flow whose command has a move.
cEdFlow NestedFlow() {
    cEdCommand inner;
    inner.Reset();
    inner.m_nType = kCmdStraightMove;
    NewMove(inner.m_pMove);
    inner.m_pMove->m_nSpeed = 33;
    cEdFlow sub;
    sub.m_CommandList = {inner};

    cEdCommand outer;
    outer.Reset();
    outer.m_bItem = 1;
    outer.m_nType = kItemCmdChangeFlows;
    outer.m_Params = {1, 2};
    outer.m_strText = "テキスト";
    NewMove(outer.m_pMove);
    outer.m_pMove->m_dTurnFactor = 0.25;
    NewShot(outer.m_pShot);
    outer.m_pShot->m_nPower = 50;
    outer.m_SubFlows = {sub};

    cEdFlow flow;
    flow.m_nTrigger = 4;
    cEdCondition condition;
    condition.m_nKind = 3;
    flow.m_CondList = {condition};
    flow.m_KeyCondList.resize(1);
    flow.m_CommandList = {outer};
    return flow;
}

TEST_F(FlowTest, CopiesOwnTheirParametersAtEveryLevel) {
    const cEdFlow source = NestedFlow();
    const std::string before = Dump(source);

    cEdFlow copy(source);
    EXPECT_EQ(Dump(copy), before);
    cEdCommand& command = copy.m_CommandList[0];
    const cEdCommand& original = source.m_CommandList[0];
    EXPECT_NE(command.m_pMove.get(), original.m_pMove.get());
    EXPECT_NE(command.m_pShot.get(), original.m_pShot.get());
    EXPECT_EQ(command.m_pMove.use_count(), 1);
    command.m_pMove->m_dTurnFactor = 9.0;
    command.m_pShot->m_nPower = 1;
    command.m_SubFlows[0].m_CommandList[0].m_pMove->m_nSpeed = 1;
    command.m_Params[0] = 7;
    command.m_strText.clear();
    copy.m_CondList[0].m_nKind = 1;
    copy.m_KeyCondList[0].m_Keys[3] = 2;
    EXPECT_EQ(Dump(source), before);

    // Assignment, of a list too, is as deep.
    cVector<cEdFlow> flows;
    flows = {source, source};
    flows[1].m_CommandList[0].m_SubFlows[0].m_CommandList[0].m_pMove->m_nSpeed = 2;
    EXPECT_EQ(Dump(flows[0]), before);
    EXPECT_EQ(Dump(source), before);

    // A source without blocks takes them from the copy.
    cEdCommand bare;
    bare.Reset();
    command = bare;
    EXPECT_FALSE(command.m_pMove);
    EXPECT_FALSE(command.m_pShot);
    EXPECT_TRUE(command.m_SubFlows.empty());

    // Onto itself, a command keeps what it has.
    cEdCommand self(original);
    const cEdCommand& alias = self;
    self = alias;
    ASSERT_TRUE(self.m_pMove);
    ASSERT_TRUE(self.m_pShot);
    EXPECT_EQ(self.m_pShot->m_nPower, 50);
    EXPECT_EQ(Dump(self), Dump(original));
}

// The descriptor tables belong to their record: a copy of a record that was
// just read, cleared afterwards, leaves the source as it was.
TEST_F(FlowTest, ClearingACopyLeavesTheSource) {
    const cEdFlow flow = NestedFlow();
    ASSERT_TRUE(const_cast<cEdFlow&>(flow).Save("flow.dat"));
    cEdFlow read;
    ASSERT_TRUE(read.Load("flow.dat"));
    const std::string before = Dump(read);

    cEdCommand command(read.m_CommandList[0]);
    command.Reset();
    cEdShot shot(*read.m_CommandList[0].m_pShot);
    shot.Clear();
    cEdCondition condition = read.m_CondList[0];
    condition.Clear();
    cEdFlow copy = read;
    copy.Clear();
    EXPECT_EQ(Dump(read), before);
    EXPECT_EQ(copy.m_nTrigger, 0);
    EXPECT_EQ(shot.m_nPower, 0);
}

}  // namespace
