// The flow records at the current version held against the Python reference:
// our reader takes every member from where the reference put it, and our
// writer writes the reference's bytes, with every optional block present and
// absent.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/flow/flow.h"
#include "flow_fixture.h"
#include "support/files.h"

namespace {

using flowtest::Dump;
using flowtest::FlowTest;
using flowtest::ReferenceDump;
using flowtest::WriteFixture;

const char* const kCondition = R"({"m_nKind": 4, "m_nValue": -123456, "m_nRandMin": -7, "m_nRandMax": 99999,
  "m_nObject": 1, "m_nStatus": 14, "m_nCompare": 1, "m_nScope": 1, "m_nVarIndex": -300, "m_nSource": 3,
  "m_nSrcObject": 2, "m_nSrcStatus": 4, "m_nSrcScope": 1, "m_nSrcIndex": 1234, "m_nOp": 5, "m_bPercent": 1,
  "m_nRange": 6})";

const char* const kKeyCondition = R"({"m_bMirror": 1, "m_nMinTime": -2, "m_nMaxTime": 300, "m_bAnyTime": 1,
  "m_nMode": 2, "m_Keys": [0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 1]})";

// Every member a value of its own, so that two swapped members show.
const char* const kMove = R"({"m_nMoveMode": 2, "m_nDirection": 12, "m_nAngle": -45, "m_nAngleStep": 3,
  "m_bMirrorAngle": 0, "m_bUseX": 0, "m_bUseY": 2, "m_nCellX": -5, "m_nCellY": 6, "m_nDotX": 7, "m_nDotY": -8,
  "m_nCoordKind": 3, "m_bStopAtTarget": 0, "m_bFixX": 1, "m_bFixY": 3, "m_bMirrorX": 0, "m_bMirrorY": 1,
  "m_bTurnBack": 0, "m_bSnap": 1, "m_bKeepFacing": 1, "m_nSpeedMode": 2, "m_nSpeed": 123, "m_nSpeedStep": -9,
  "m_nDistance": 30, "m_nDistanceStep": 11, "m_bDots": 1, "m_nRadius": 20, "m_nRadiusStep": 12,
  "m_bInertia": 1, "m_nMaxSpeed": 99, "m_dTurnFactor": 0.1, "m_bNoAnime": 1})";

const char* const kShot = R"({"m_nPerVolley": 3, "m_nPattern": 5, "m_PatternParams": [6, -7, 8], "m_nDirection": 11,
  "m_bAim": 1, "m_nAngle": 270, "m_nAngleStep": -15, "m_bMirrorAngle": 0, "m_nSpread": 33, "m_bRotateLaunch": 1,
  "m_nExtraVolleys": 4, "m_nOffsetX": 10, "m_nOffsetXStep": 5, "m_nOffsetY": -12, "m_nOffsetYStep": -2,
  "m_bMirrorX": 0, "m_bMirrorY": 1, "m_nGraphic": 17, "m_nExtraA": 18, "m_bInvisible": 1, "m_bOwnerLayer": 0,
  "m_nLayer": 7, "m_nExtraB": 19, "m_nSize": 3, "m_nExtraC": 20, "m_nSteering": 1, "m_SteerParams": [21, 22, -23],
  "m_bPlainAim": 1, "m_nSpeed": 40, "m_nSpeedStep": 41, "m_bAccel": 1, "m_nAccel": -42, "m_nAccelStep": 43,
  "m_bLimitRange": 1, "m_nRange": 44, "m_nRangeStep": 45, "m_bStopAtRange": 1, "m_bLimitLife": 1,
  "m_nLife": 46, "m_nLifeStep": 47, "m_nBlockMode": 1, "m_nPierce": 2, "m_bShotVsShot": 1, "m_nStrength": 48,
  "m_nPower": 999999, "m_nExtraD": -49, "m_nImpact": -20, "m_nHitEffect": 2, "m_nItemSrc": 2,
  "m_nItemIndex": 1, "m_nBlockSummon": 2, "m_nExtraE": 50, "m_nExtraF": 51, "m_bStagePalette": 1,
  "m_nSummonIndex": 1, "m_nSummonLayer": 2, "m_nExtraG": 52, "m_bSummonReversed": 1})";

// A command with everything: both blocks, a text, sub-flows (one of them a
// test flow, kept while the editor link is on) and its 18 parameters.
std::string FullCommand() {
    return std::string(R"({"m_bItem": 0, "m_nType": 22, "m_nTime": 25, "m_nTimeStep": -3, "m_bNoWait": 1,
      "m_nSound": 3, "m_nSoundCond": 0, "m_nAnime": 4, "m_strText": "\u30e1\u30c3\u30bb\u30fc\u30b8\r\n\u30bd",
      "move": )") + kMove + R"(, "shot": )" + kShot + R"(,
      "m_SubFlows": [{"m_nId": 1, "m_bTest": 1, "m_CondList": [)" + kCondition + R"(],
                      "m_CommandList": [{"m_nType": 1, "m_nTime": 5}]},
                     {"m_nTrigger": 19, "m_KeyCondList": [)" + kKeyCondition + R"(]}],
      "m_Params": [0, 1, 2, 0, 5, 6, 2, 8, 9, 10, 11, 12, 0, 4, 15, 1, 17, -18]})";
}

// The records in order: the reference writes them, we read and write them.
struct cRoundTrip {
    const char* name;
    const char* kind;
    std::string values;
};

template <class T>
void ExpectRoundTrip(const cRoundTrip& c) {
    SCOPED_TRACE(c.name);
    const std::string file = std::string(c.name) + ".ref";
    WriteFixture(c.kind, c.values, file);
    T record;
    ASSERT_TRUE(record.Load(file));
    EXPECT_EQ(g_nFileVersion.load(), 217);
    EXPECT_EQ(Dump(record), ReferenceDump(c.kind, file));
    const std::string ours = std::string(c.name) + ".ours";
    ASSERT_TRUE(record.Save(ours));
    EXPECT_EQ(flowtest::Hex(testfiles::Read(ours).data(), testfiles::Read(ours).size()),
              flowtest::Hex(testfiles::Read(file).data(), testfiles::Read(file).size()));
    // And what we wrote reads back the same.
    T again;
    ASSERT_TRUE(again.Load(ours));
    EXPECT_EQ(Dump(again), Dump(record));
}

TEST_F(FlowTest, TheReferenceHoldsTheLayoutsSizes) { EXPECT_EQ(flowtest::RunFlows("selftest"), "ok\n"); }

TEST_F(FlowTest, EveryRecordAt217ReadsAndWritesAsTheReference) {
    m_Context.m_bEditorLink = true;
    ExpectRoundTrip<cEdCondition>({"condition", "condition", kCondition});
    ExpectRoundTrip<cEdCondition>({"condition_zero", "condition", "{}"});
    ExpectRoundTrip<cEdKeyCondition>({"keys", "keycondition", kKeyCondition});
    // The count of keys is the file's.
    ExpectRoundTrip<cEdKeyCondition>({"keys5", "keycondition", R"({"m_nMode": 1, "m_Keys": [2, 2, 1, 0, 1]})"});
    ExpectRoundTrip<cEdMove>({"move", "move", kMove});
    ExpectRoundTrip<cEdMove>({"move_default", "move", "{}"});
    ExpectRoundTrip<cEdShot>({"shot", "shot", kShot});
    ExpectRoundTrip<cEdShot>({"shot_default", "shot", "{}"});
    ExpectRoundTrip<cEdCommand>({"command_full", "command", FullCommand()});
    // No blocks, no sub-flows, no parameters, an empty text.
    ExpectRoundTrip<cEdCommand>({"command_bare", "command", R"({"m_nType": 1, "m_nTime": 30})"});
    ExpectRoundTrip<cEdCommand>({"command_item", "command", R"({"m_bItem": 1, "m_nType": 1, "m_Params": [2, 1],
        "m_SubFlows": [{"m_nRunGroup": 26, "m_CommandList": [{"m_nType": 9, "m_Params": [3]}]}]})"});
    // A sword lasts its sword type's frames (3 + 4 tenths).
    ExpectRoundTrip<cEdCommand>({"command_sword", "command",
                                 std::string(R"({"m_nType": 12, "m_nTime": 7, "shot": )") + kShot + "}"});
    ExpectRoundTrip<cEdFlow>({"flow_empty", "flow", "{}"});
    ExpectRoundTrip<cEdFlow>({"flow", "flow", std::string(R"({"m_nId": 26, "m_nRunGroup": 3, "m_bTest": 1,
        "m_nCondMode": 1, "m_bCondLatch": 1, "m_nTrigger": 18, "m_nKeyTolerance": 9, "m_bKeyContinuous": 1,
        "m_CondList": [)") + kCondition + R"(, {"m_nKind": 7, "m_nValue": 4, "m_nOp": 1, "m_nRange": 6}],
        "m_KeyCondList": [)" + kKeyCondition + R"(, {"m_Keys": [1, 1, 1, 1, 1]}],
        "m_CommandList": [)" + FullCommand() + R"(, {"m_nType": 1}, {"m_bItem": 1, "m_nType": 21}]})"});
}

// Records built in the program (their defaults, as the list readers and
// NewMove / NewShot make them) are written as the reference writes them.
TEST_F(FlowTest, DefaultRecordsAreWrittenAsTheReferenceWritesThem) {
    struct cCase {
        const char* kind;
        std::string values;
        std::function<bool(const std::string&)> save;
    };
    boost::shared_ptr<cEdMove> move;
    NewMove(move);
    boost::shared_ptr<cEdShot> shot;
    NewShot(shot);
    cEdCommand command;
    command.Reset();
    cEdFlow flow;
    cEdKeyCondition keys;
    const cCase cases[] = {
        {"move", "{}", [&](const std::string& n) { return move->Save(n); }},
        {"shot", "{}", [&](const std::string& n) { return shot->Save(n); }},
        {"command", "{}", [&](const std::string& n) { return command.Save(n); }},
        {"flow", "{}", [&](const std::string& n) { return flow.Save(n); }},
        {"keycondition", "{}", [&](const std::string& n) { return keys.Save(n); }},
    };
    for (const cCase& c : cases) {
        SCOPED_TRACE(c.kind);
        WriteFixture(c.kind, c.values, "reference.dat");
        ASSERT_TRUE(c.save("ours.dat"));
        EXPECT_EQ(testfiles::Read("ours.dat"), testfiles::Read("reference.dat"));
    }
    // The sizes that the layouts give at 217: a move of 32 fields and 52
    // bytes of values, a shot of 58 descriptors and 91 bytes.
    EXPECT_EQ(testfiles::Read("ours.dat").size(), 4u + 38u);
    ASSERT_TRUE(move->Save("move.dat"));
    const std::string bytes = testfiles::Read("move.dat");
    ASSERT_EQ(bytes.size(), 4u + 4 + 52 + 4);
    EXPECT_EQ(bytes.substr(4, 4), std::string("\x20\0\0\0", 4));
    EXPECT_EQ(bytes.substr(60, 4), std::string("\0\0\0\0", 4));
    ASSERT_TRUE(shot->Save("shot.dat"));
    EXPECT_EQ(testfiles::Read("shot.dat").size(), 4u + 4 + 91 + 4);
    EXPECT_EQ(testfiles::Read("shot.dat").substr(4, 4), std::string("\x3a\0\0\0", 4));
}

}  // namespace
