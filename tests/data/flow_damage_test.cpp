// Damaged flow files: cut anywhere, with huge counts, with command types
// outside the tables and with sub-flows nested without end. They read as a
// short file reads, and what they leave is safe to run: every command's type
// lies in its table with the table's parameters and the blocks it runs on.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/flow/command_info.h"
#include "flow_fixture.h"

namespace {

using flowtest::FlowTest;

const char* const kFlow = R"({"m_nId": 3, "m_nTrigger": 7, "m_nKeyTolerance": 5,
  "m_CondList": [{"m_nKind": 4, "m_nValue": 9}, {"m_nKind": 7, "m_nRange": 2}],
  "m_KeyCondList": [{"m_nMode": 1, "m_Keys": [1, 2, 0, 0, 1]}, {}],
  "m_CommandList": [
    {"m_nType": 22, "m_strText": "abc", "move": {"m_nSpeed": 5}, "shot": {"m_nPower": 6},
     "m_Params": [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17]},
    {"m_nType": 12, "shot": {"m_nSteering": 1}},
    {"m_bItem": 1, "m_nType": 1, "m_Params": [1, 0], "m_SubFlows": [
      {"m_nTrigger": 19, "m_CommandList": [{"m_nType": 2, "move": {}}, {"m_nType": 19, "m_strText": "x"}]},
      {"m_CondList": [{"m_nKind": 1}]}]},
    {"m_nType": 31, "m_Params": [2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1]}]})";

// Counts the records of a tree and checks what every runner relies on.
struct cTreeCheck {
    std::size_t records = 0;
    std::int32_t deepest = 0;

    void Flow(const cEdFlow& flow, std::int32_t depth) {
        deepest = std::max(deepest, depth);
        records += 1 + flow.m_CondList.size() + flow.m_KeyCondList.size();
        for (const cEdCommand& command : flow.m_CommandList) Command(command, depth);
    }
    void Command(const cEdCommand& command, std::int32_t depth) {
        ++records;
        const bool item = command.m_bItem != 0;
        const cCommandInfo* info = FindCommandInfo(item, command.m_nType);
        ASSERT_NE(info, nullptr) << int{command.m_nType};
        EXPECT_EQ(static_cast<std::int32_t>(command.m_Params.size()), info->m_nParamCount);
        const std::int32_t t = command.m_nType;
        const bool usesMove = item ? t == 5 : (t >= 2 && t <= 8) || t == kCmdWarp;
        const bool usesShot = !item && t >= kCmdShot && t <= kCmdSummonItem;
        EXPECT_TRUE(!usesMove || command.m_pMove) << t;
        EXPECT_TRUE(!usesShot || command.m_pShot) << t;
        for (const cEdFlow& flow : command.m_SubFlows) Flow(flow, depth + 1);
    }
};

cTreeCheck ReadBytes(const std::string& bytes, cEdFlow& flow) {
    cRecordReader reader("damaged", std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    reader.ReadRecord(flow);
    cTreeCheck check;
    check.Flow(flow, 0);
    return check;
}

TEST_F(FlowTest, AFlowFileCutAnywhereReadsAsFarAsItGoes) {
    m_Context.m_bEditorLink = true;
    flowtest::WriteFixture("flow", kFlow, "whole.dat");
    const std::string whole = testfiles::Read("whole.dat");
    ASSERT_GT(whole.size(), 300u);
    cEdFlow complete;
    ReadBytes(whole, complete);
    for (std::size_t size = 0; size < whole.size(); ++size) {
        SCOPED_TRACE(size);
        cEdFlow flow;
        const cTreeCheck check = ReadBytes(whole.substr(0, size), flow);
        EXPECT_LE(check.records * kMinRecordBytes, size + kMinRecordBytes);
    }
    // Cut after the flow's own fields: they are read, its lists are empty.
    cEdFlow flow;
    ReadBytes(whole.substr(0, 4 + 4 + 8 + 4), flow);
    EXPECT_EQ(flow.m_nId, 3);
    EXPECT_EQ(flow.m_nKeyTolerance, 5);
    EXPECT_TRUE(flow.m_CondList.empty());
    EXPECT_TRUE(flow.m_CommandList.empty());
}

TEST_F(FlowTest, HugeCountsAreCutToWhatTheFileHolds) {
    // A field count above the declaration runs into the failed access, as
    // the record files have it.
    m_bBadAccessExpected = true;
    const std::vector<std::size_t> offsets = flowtest::WriteFixture("flow", kFlow, "whole.dat");
    const std::string whole = testfiles::Read("whole.dat");
    ASSERT_GT(offsets.size(), 40u);
    for (const std::uint32_t value : {0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 0x00100000u}) {
        for (const std::size_t offset : offsets) {
            SCOPED_TRACE(std::to_string(value) + " at " + std::to_string(offset));
            std::string damaged = whole;
            std::memcpy(damaged.data() + offset, &value, 4);
            cEdFlow flow;
            const cTreeCheck check = ReadBytes(damaged, flow);
            EXPECT_LE(check.records * kMinRecordBytes, damaged.size());
        }
    }
}

TEST_F(FlowTest, CommandTypesOutsideTheTablesBecomeNoCommand) {
    flowtest::WriteFixture("flow", R"({"m_CommandList": [
        {"m_nType": 100, "m_Params": [1, 2]}, {"m_nType": -5, "shot_word": 4294967295},
        {"m_bItem": 1, "m_nType": 50}, {"m_bItem": 7, "m_nType": 1, "m_Params": [5, 6]},
        {"m_nType": 2, "move_word": 7}]})",
                           "types.dat");
    cEdFlow flow;
    ASSERT_TRUE(flow.Load("types.dat"));
    ASSERT_EQ(flow.m_CommandList.size(), 5u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(flow.m_CommandList[i].m_nType, 0) << i;
        EXPECT_TRUE(flow.m_CommandList[i].m_Params.empty()) << i;
    }
    // Any flag but 0 is an item command; any presence word but 0 a block.
    EXPECT_EQ(flow.m_CommandList[3].m_Params, (cVector<std::int32_t>{5, 6}));
    EXPECT_TRUE(flow.m_CommandList[1].m_pShot);
    ASSERT_TRUE(flow.m_CommandList[4].m_pMove);
    EXPECT_EQ(flow.m_CommandList[4].m_pMove->m_nSpeed, 10);
    const std::string log = testfiles::Read("Report_Game.txt");
    EXPECT_NE(log.find("type 100 lies outside"), std::string::npos) << log;
    EXPECT_NE(log.find("type 50 lies outside the item command table"), std::string::npos) << log;
}

TEST_F(FlowTest, SubFlowsNestedBeyondAnyEditorReadAsTheEndOfTheFile) {
    std::string values = R"({"m_nType": 9})";
    for (int level = 0; level < 60; ++level)
        values = R"({"m_bItem": 1, "m_nType": 1, "m_SubFlows": [{"m_CommandList": [)" + values +
                 R"(]}], "m_Params": [9, 9]})";
    flowtest::WriteFixture("command", values, "deep.dat");
    cEdCommand command;
    ASSERT_TRUE(command.Load("deep.dat"));
    cTreeCheck check;
    check.Command(command, 0);
    EXPECT_EQ(check.deepest, kMaxSubFlowDepth);
    // Everything after the cut is missing, the outer parameters too.
    EXPECT_EQ(command.m_Params, (cVector<std::int32_t>{0, 0}));
    EXPECT_NE(testfiles::Read("Report_Game.txt").find("nested deeper than 8 levels"), std::string::npos);
}

}  // namespace
