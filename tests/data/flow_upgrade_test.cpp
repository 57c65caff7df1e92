// Files of older data versions, written by the Python reference in their old
// meanings, read to the values the conversions give: each step, its version
// boundary, and the order of the steps where it matters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow_fixture.h"

namespace {

using flowtest::FlowTest;

// A row passes through the test below twice. Kind, version and values go to the reference, which
// writes the file; then kind and file go to our reader, whose dump is held against expect. The
// values are in the meaning of the stored version and the expectations in the current one, so a
// member often stands with two numbers, as m_nKind 5 and 7 in the first row.
struct cUpgradeCase {
    const char* step;
    const char* kind;
    // The version the file is written at. A step is pinned by a row on each side of its boundary,
    // such as K2 at 165, where the stored 0 becomes 1, and at 166, where it stays.
    int version;
    // A JSON object that names just the members the case needs. It may use members of an old
    // layout, such as old_word1 at version 100.
    const char* values;
    // Texts of the form member=value as the dump prints them. Nested members carry their path, as
    // in move.m_nSpeed or m_CommandList[0].m_Params, and a list is joined by commas, so m_Params=
    // with nothing after it demands an empty list.
    std::vector<std::string> expect;
};

// Where several steps apply, a row gives the result of the whole chain. Trigger 12 at 130 becomes
// 13 by F1 and 15 by F3; trigger 10 is below F1's start at 11 and gets 12 from F3 alone, while F3
// first would give 12 and then 13, so F1 must come before F3. Parameter lists end at the length of
// their command's table entry: [1, 7, 8, 9] of command 30 gains a 0 at index 1 and is cut to
// 1,0,7, and [1, 2, 3] of command 21 is filled with zeros to ten.
const cUpgradeCase kCases[] = {
    // Conditions. C1: kinds from 5 up moved by 2 (two kinds were inserted).
    {"C1", "condition", 150, R"({"m_nKind": 5})", {"m_nKind=7"}},
    {"C1 below 5", "condition", 159, R"({"m_nKind": 4})", {"m_nKind=4"}},
    {"C1 at 160", "condition", 160, R"({"m_nKind": 5})", {"m_nKind=5"}},
    // C2: the test of state 2 of ステータス条件3 was inverted.
    {"C2", "condition", 160, R"({"m_nKind": 6, "m_nStatus": 2, "m_nOp": 0})", {"m_nOp=1"}},
    {"C2 other state", "condition", 160, R"({"m_nKind": 6, "m_nStatus": 1, "m_nOp": 0})", {"m_nOp=0"}},
    {"C2 after C1", "condition", 150, R"({"m_nKind": 6, "m_nStatus": 2, "m_nOp": 0})", {"m_nKind=8", "m_nOp=0"}},
    {"C2 at 161", "condition", 161, R"({"m_nKind": 6, "m_nStatus": 2, "m_nOp": 0})", {"m_nOp=0"}},
    // C3 and C4: statuses inserted at 10 and at 5; older files get both.
    {"C3+C4", "condition", 150, R"({"m_nKind": 4, "m_nStatus": 10})", {"m_nStatus=12"}},
    {"C3+C4 from 5", "condition", 150, R"({"m_nKind": 4, "m_nStatus": 5})", {"m_nStatus=6"}},
    {"C3+C4 system", "condition", 150, R"({"m_nKind": 4, "m_nObject": 2, "m_nStatus": 10})", {"m_nStatus=10"}},
    {"C3+C4 a variable", "condition", 150, R"({"m_nKind": 4, "m_nCompare": 1, "m_nStatus": 10})",
     {"m_nStatus=10"}},
    // 9 is below 10 for C3 and moves once in C4; the other order gave 11.
    {"C3 then C4", "condition", 150, R"({"m_nKind": 4, "m_nSource": 2, "m_nSrcStatus": 9})", {"m_nSrcStatus=10"}},
    {"C3+C4 source of the system", "condition", 150,
     R"({"m_nKind": 4, "m_nSource": 2, "m_nSrcObject": 2, "m_nSrcStatus": 9})", {"m_nSrcStatus=9"}},
    // Compared as signed bytes: 200 is -56, below both thresholds.
    {"C3+C4 signed", "condition", 150, R"({"m_nKind": 4, "m_nStatus": 200})", {"m_nStatus=200"}},
    {"C3 at 167", "condition", 167, R"({"m_nKind": 4, "m_nStatus": 10})", {"m_nStatus=12"}},
    {"C4 alone", "condition", 168, R"({"m_nKind": 4, "m_nStatus": 10})", {"m_nStatus=11"}},
    {"C4 source", "condition", 202, R"({"m_nKind": 4, "m_nSource": 2, "m_nSrcObject": 1, "m_nSrcStatus": 7})",
     {"m_nSrcStatus=8"}},
    {"C4 at 203", "condition", 203, R"({"m_nKind": 4, "m_nStatus": 5})", {"m_nStatus=5"}},
    // C5: a value of ステータス条件2 inserted at 6.
    {"C5", "condition", 205, R"({"m_nKind": 5, "m_nStatus": 6})", {"m_nKind=5", "m_nStatus=7"}},
    {"C5 system", "condition", 205, R"({"m_nKind": 5, "m_nObject": 2, "m_nStatus": 6})", {"m_nStatus=6"}},
    {"C5 below 6", "condition", 209, R"({"m_nKind": 5, "m_nStatus": 5})", {"m_nStatus=5"}},
    {"C5 at 210", "condition", 210, R"({"m_nKind": 5, "m_nStatus": 6})", {"m_nStatus=6"}},
    // Layouts before 110 and 43: two words thrown away, no percentage.
    {"layout 100", "condition", 100,
     R"({"m_nKind": 1, "m_nValue": 77, "old_word1": 5, "old_word2": 6, "m_nOp": 3, "m_bPercent": 1, "m_nRange": 2})",
     {"m_nKind=1", "m_nValue=77", "m_nVarIndex=0", "m_nRandMin=0", "m_nOp=3", "m_bPercent=1", "m_nRange=2"}},
    {"layout 40", "condition", 40, R"({"m_nKind": 2, "m_nValue": -9, "m_nOp": 4, "m_nRange": 5})",
     {"m_nValue=-9", "m_nOp=4", "m_bPercent=0", "m_nRange=5"}},

    // Flows. F1 at 131 and below, F2 below 163, F3 below 164.
    {"F1+F2+F3", "flow", 130, R"({"m_nTrigger": 12, "m_nRunGroup": 5})", {"m_nTrigger=15", "m_nRunGroup=0"}},
    {"F1 at 131", "flow", 131, R"({"m_nTrigger": 11, "m_nRunGroup": 1})", {"m_nTrigger=14", "m_nRunGroup=0"}},
    {"F1 below 11", "flow", 130, R"({"m_nTrigger": 10})", {"m_nTrigger=12"}},
    {"F1 at 132", "flow", 132, R"({"m_nTrigger": 11})", {"m_nTrigger=13"}},
    {"F2 keeps trigger 0", "flow", 162, R"({"m_nTrigger": 0, "m_nRunGroup": 4})", {"m_nTrigger=0", "m_nRunGroup=4"}},
    {"F2", "flow", 162, R"({"m_nTrigger": 3, "m_nRunGroup": 4})", {"m_nTrigger=3", "m_nRunGroup=0"}},
    {"F3", "flow", 163, R"({"m_nTrigger": 5, "m_nRunGroup": 2})", {"m_nTrigger=7", "m_nRunGroup=2"}},
    {"F3 at 164", "flow", 164, R"({"m_nTrigger": 5})", {"m_nTrigger=5"}},
    {"F signed", "flow", 150, R"({"m_nTrigger": -1, "m_nRunGroup": 3})", {"m_nTrigger=-1", "m_nRunGroup=0"}},
    // A flow's own conditions and commands are read at the file's version.
    {"F lists", "flow", 150,
     R"({"m_CondList": [{"m_nKind": 5}], "m_CommandList": [{"m_nType": 21, "m_Params": [1, 2, 3]}]})",
     {"m_CondList[0].m_nKind=7", "m_CommandList[0].m_Params=1,2,0,3,0,0,0,0,0,0"}},

    // Commands. K1: ステージクリア grew to 5 parameters.
    {"K1", "command", 144, R"({"m_nType": 17, "m_Params": [1, 2]})", {"m_Params=1,2,0,0,0"}},
    {"K1 item", "command", 144, R"({"m_bItem": 1, "m_nType": 2, "m_Params": [1, 2, 3, 4, 5, 6]})",
     {"m_Params=1,2,3,4,5"}},
    // K2: BGMの再生 gained its loop parameter.
    {"K2", "command", 165, R"({"m_nType": 35, "m_Params": [2]})", {"m_Params=2,1"}},
    {"K2 sets it", "command", 165, R"({"m_nType": 35, "m_Params": [2, 0]})", {"m_Params=2,1"}},
    {"K2 at 166", "command", 166, R"({"m_nType": 35, "m_Params": [2, 0]})", {"m_Params=2,0"}},
    {"K2 item", "command", 165, R"({"m_bItem": 1, "m_nType": 20, "m_Params": [1]})", {"m_Params=1,1"}},
    // K3 and K9: the two status insertions of ステータスの操作.
    {"K3+K9", "command", 167,
     R"({"m_nType": 22, "m_Params": [0, 0, 0, 0, 10, 0, 2, 0, 0, 0, 0, 0, 0, 12, 0, 0, 0, 0]})",
     {"m_Params=0,0,0,0,12,0,2,0,0,0,0,0,0,14,0,0,0,0"}},
    // Stored with 5 parameters: converted as if the rest were 0.
    {"K3+K9 short", "command", 150, R"({"m_nType": 22, "m_Params": [0, 0, 0, 0, 9]})",
     {"m_Params=0,0,0,0,10,0,0,0,0,0,0,0,0,0,0,0,0,0"}},
    {"K9", "command", 200, R"({"m_nType": 22, "m_Params": [0, 0, 0, 1, 5]})",
     {"m_Params=0,0,0,1,6,0,0,0,0,0,0,0,0,0,0,0,0,0"}},
    {"K9 system", "command", 200, R"({"m_nType": 22, "m_Params": [0, 0, 0, 2, 5]})",
     {"m_Params=0,0,0,2,5,0,0,0,0,0,0,0,0,0,0,0,0,0"}},
    {"K9 item", "command", 200,
     R"({"m_bItem": 1, "m_nType": 7, "m_Params": [0, 0, 0, 1, 7, 0, 2, 0, 0, 0, 0, 0, 1, 5, 0, 0, 0, 0]})",
     {"m_Params=0,0,0,1,8,0,2,0,0,0,0,0,1,6,0,0,0,0"}},
    {"K9 at 203", "command", 203, R"({"m_nType": 22, "m_Params": [0, 0, 0, 1, 5]})",
     {"m_Params=0,0,0,1,5,0,0,0,0,0,0,0,0,0,0,0,0,0"}},
    // K4: ターゲットの設定 gained parameter 2.
    {"K4", "command", 188, R"({"m_nType": 21, "m_Params": [1, 2, 3, 4, 5, 6, 7, 8]})",
     {"m_Params=1,2,0,3,4,5,6,7,8,0"}},
    {"K4 item", "command", 188, R"({"m_bItem": 1, "m_nType": 6, "m_Params": [1, 2, 3, 4, 5, 6, 7, 8]})",
     {"m_Params=1,2,0,3,4,5,6,7,8,0"}},
    {"K4 at 189", "command", 189, R"({"m_nType": 21, "m_Params": [1, 2, 3, 4, 5, 6, 7, 8]})",
     {"m_Params=1,2,3,4,5,6,7,8,0,0"}},
    // K5: ピクチャーの表示 gained parameter 6, 1 for old pictures.
    {"K5", "command", 193, R"({"m_nType": 31, "m_Params": [2, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11]})",
     {"m_Params=2,2,3,4,5,6,1,7,8,9,10"}},
    {"K5 item", "command", 193, R"({"m_bItem": 1, "m_nType": 16, "m_Params": [2, 2, 3, 4, 5, 6]})",
     {"m_Params=2,2,3,4,5,6,1,0,0,0,0"}},
    // K6: the effect commands gained parameter 1.
    {"K6 chara effect", "command", 194, R"({"m_nType": 29, "m_Params": [2, 5]})", {"m_Params=2,0,5"}},
    {"K6 screen effect", "command", 194, R"({"m_nType": 30, "m_Params": [1, 7, 8, 9]})", {"m_Params=1,0,7"}},
    {"K6 item", "command", 194, R"({"m_bItem": 1, "m_nType": 14, "m_Params": [2, 5]})", {"m_Params=2,0,5"}},
    {"K6 at 195", "command", 195, R"({"m_nType": 29, "m_Params": [2, 5]})", {"m_Params=2,5,0"}},
    // K7 and K8.
    {"K7", "command", 202, R"({"m_nType": 14, "shot": {}, "m_Params": [1, 2, 3]})", {"m_Params="}},
    {"K8", "command", 202, R"({"m_nType": 16, "m_Params": [1, 2, 3, 4]})", {"m_Params=1,2,3"}},
    // The item flag comes first: item 16 is ピクチャーの表示, not フローの操作.
    {"K8 not an item rule", "command", 202,
     R"({"m_bItem": 1, "m_nType": 16, "m_Params": [2, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11]})",
     {"m_Params=2,2,3,4,5,6,7,8,9,10,11"}},
    // K10: a value of ステータスの操作2 inserted at 6.
    {"K10", "command", 209, R"({"m_nType": 23, "m_Params": [0, 6, 9]})", {"m_Params=0,7,9"}},
    {"K10 mode 2", "command", 209, R"({"m_nType": 23, "m_Params": [2, 6, 9]})", {"m_Params=2,6,9"}},
    {"K10 below 6", "command", 209, R"({"m_nType": 23, "m_Params": [1, 5, 0]})", {"m_Params=1,5,0"}},
    {"K10 short", "command", 209, R"({"m_nType": 23, "m_Params": [0]})", {"m_Params=0,0,0"}},
    {"K10 item", "command", 209, R"({"m_bItem": 1, "m_nType": 8, "m_Params": [1, 8, 0]})", {"m_Params=1,9,0"}},
    {"K10 at 210", "command", 210, R"({"m_nType": 23, "m_Params": [0, 6, 9]})", {"m_Params=0,6,9"}},

    // Movement parameters: what an old file lacks means off.
    {"M1-M3", "move", 150, R"({"m_nSpeed": 7, "m_dTurnFactor": 2.5, "m_nMaxSpeed": 3, "m_bInertia": 1})",
     {"m_bMirrorAngle=0", "m_bDots=0", "m_bKeepFacing=0", "m_bNoAnime=0", "m_nSpeed=7", "m_dTurnFactor=2.5",
      "m_nMaxSpeed=3", "m_bInertia=1", "m_bUseX=1", "m_bTurnBack=1"}},
    {"M turn factor stored", "move", 150, R"({"m_dTurnFactor": 0.0})", {"m_dTurnFactor=0.0"}},
    {"M2+M3 at 158", "move", 158, R"({"m_bMirrorAngle": 1, "m_nMaxSpeed": 5})",
     {"m_bMirrorAngle=1", "m_bDots=0", "m_bNoAnime=0", "m_nMaxSpeed=5"}},
    {"M3 at 161", "move", 161, R"({"m_bDots": 1, "m_nRadius": 9, "m_dTurnFactor": -1.5})",
     {"m_bDots=1", "m_bKeepFacing=0", "m_nRadius=9", "m_dTurnFactor=-1.5"}},
    {"M at 162", "move", 162, R"({"m_bKeepFacing": 1, "m_bNoAnime": 1, "m_bMirrorAngle": 0})",
     {"m_bKeepFacing=1", "m_bNoAnime=1", "m_bMirrorAngle=0"}},
    {"M in a command", "command", 150, R"({"m_nType": 2, "move": {"m_nSpeed": 4}})",
     {"move.m_bMirrorAngle=0", "move.m_nSpeed=4"}},

    // Shot parameters.
    {"S1-S4", "shot", 150,
     R"({"m_nSteering": 6, "m_nExtraE": 5, "m_nPower": 77, "m_nSummonIndex": 3, "m_bSummonReversed": 1})",
     {"m_bMirrorAngle=0", "m_nExtraF=5", "m_bPlainAim=1", "m_bAccel=0", "m_nAccel=0", "m_nAccelStep=0",
      "m_nPower=77", "m_nSummonIndex=3", "m_bSummonReversed=1"}},
    {"S2", "shot", 190, R"({"m_nExtraE": 8})", {"m_nExtraF=8", "m_bMirrorAngle=1"}},
    {"S2 at 197", "shot", 197, R"({"m_nExtraE": 8, "m_nExtraF": 2})", {"m_nExtraF=2"}},
    {"S3 homing", "shot", 200, R"({"m_nSteering": 4})", {"m_bPlainAim=1", "m_bAccel=0"}},
    {"S3 homing last", "shot", 200, R"({"m_nSteering": 7})", {"m_bPlainAim=1"}},
    {"S3 aiming", "shot", 200, R"({"m_nSteering": 3})", {"m_bPlainAim=0"}},
    {"S3 wave", "shot", 200, R"({"m_nSteering": 8})", {"m_bPlainAim=0"}},
    {"S3 over a stored 211 value", "shot", 211, R"({"m_nSteering": 0, "m_bPlainAim": 1})", {"m_bPlainAim=0"}},
    {"S3 at 212", "shot", 212, R"({"m_nSteering": 0, "m_bPlainAim": 1, "m_nSpeed": 12})",
     {"m_bPlainAim=1", "m_bAccel=0", "m_nSpeed=12"}},
    {"S4 at 213", "shot", 213, R"({"m_bAccel": 1, "m_nAccel": 5, "m_nAccelStep": -6, "m_nRange": 9})",
     {"m_bAccel=1", "m_nAccel=5", "m_nAccelStep=-6", "m_nRange=9"}},
    {"S5 size 0", "shot", 217, R"({"m_nSize": 0})", {"m_nSize=1"}},
    {"S5 size -3", "shot", 217, R"({"m_nSize": -3})", {"m_nSize=1"}},
    {"S5 hit effect at the count", "shot", 217, R"({"m_nHitEffect": 3})", {"m_nHitEffect=0"}},
    {"S5 hit effect -1", "shot", 217, R"({"m_nHitEffect": -1})", {"m_nHitEffect=0"}},
    {"S5 hit effect kept", "shot", 217, R"({"m_nHitEffect": 2, "m_nSize": 10})", {"m_nHitEffect=2", "m_nSize=10"}},
};

// Runs in two passes over the same table: the first collects one fixture per row, the second reads
// each file back. A new case needs only a new row, because both passes are bounded by the table's
// size.
TEST_F(FlowTest, OlderFilesReadToTheConvertedValues) {
    std::vector<flowtest::cFixtureFile> fixtures;
    // The file is named after the index, as case0.dat for the first row, because labels hold
    // spaces and signs and the files all have to exist side by side before the first is read.
    for (std::size_t i = 0; i < std::size(kCases); ++i)
        fixtures.push_back({kCases[i].kind, kCases[i].version, kCases[i].values, "case" + std::to_string(i) + ".dat"});
    flowtest::WriteFixtures(fixtures);
    for (std::size_t i = 0; i < std::size(kCases); ++i) {
        const cUpgradeCase& c = kCases[i];
        // The rows share the same assertions, so the trace is what tells a failing row, for
        // example C1 at 160 (version 160).
        SCOPED_TRACE(std::string(c.step) + " (version " + std::to_string(c.version) + ")");
        const std::string dump = flowtest::LoadAndDump(c.kind, fixtures[i].out);
        // The reader leaves the file's own version in this global and the next load replaces it,
        // so it has to be looked at right after the load. Neighbouring rows often differ in
        // version, as C2 at 161 and C3+C4 at 150, so a value left from the row before shows.
        EXPECT_EQ(g_nFileVersion.load(), c.version);
        flowtest::ExpectMembers(dump, c.expect);
    }
}

// The field counts of a movement body by version, and a shot body of every
// range, read whole: the last member lands where the file put it.
TEST_F(FlowTest, OlderLayoutsReadEveryMemberInPlace) {
    std::vector<flowtest::cFixtureFile> fixtures;
    // The versions stand on both sides of changes in layout and meaning. A move body grows at 158,
    // 159 and 162, while 159 and 161 share one layout, as the count table at the end shows. 197,
    // 212 and 213 are where the S2, S3 and S4 rows above stand.
    const int versions[] = {157, 158, 159, 161, 162, 196, 197, 210, 211, 212, 213};
    for (const int version : versions) {
        // The flag m_bNoAnime is asked for at every version, also below 162, where it has to read
        // as 0. 0.1 has no exact binary form, so a turn factor read from the wrong bytes or
        // squeezed through a float would not come back as the same number.
        fixtures.push_back({"move", version, R"({"m_nMaxSpeed": -77, "m_dTurnFactor": 0.1, "m_bNoAnime": 1})",
                         "move" + std::to_string(version) + ".dat"});
        // None of the steps tested above changes these members, so they must come back as written
        // from every version. They are not zero, and a reader that takes too few or too many bytes
        // for a field absent from an old body would shift them.
        fixtures.push_back({"shot", version, R"({"m_nSummonIndex": 2, "m_nSummonLayer": 2, "m_bSummonReversed": 1,
                         "m_nExtraG": 9, "m_nPower": -5})",
                         "shot" + std::to_string(version) + ".dat"});
    }
    flowtest::WriteFixtures(fixtures);
    for (const int version : versions) {
        SCOPED_TRACE(version);
        const std::string move = flowtest::LoadAndDump("move", "move" + std::to_string(version) + ".dat");
        // The flag was written as 1 throughout, yet a file of 161 has to give 0 and one of 162
        // gives 1. Speed limit and turn factor are expected as written in all eleven versions.
        flowtest::ExpectMembers(move, {"m_nMaxSpeed=-77", "m_dTurnFactor=0.1",
                                       version >= 162 ? "m_bNoAnime=1" : "m_bNoAnime=0"});
        const std::string shot = flowtest::LoadAndDump("shot", "shot" + std::to_string(version) + ".dat");
        flowtest::ExpectMembers(shot, {"m_nSummonIndex=2", "m_nSummonLayer=2", "m_bSummonReversed=1", "m_nExtraG=9",
                                       "m_nPower=-5"});
    }
    // The body sizes of the versions: 28, 29, 30 and 32 move fields.
    const std::pair<int, std::size_t> moveFields[] = {{157, 28}, {158, 29}, {159, 30}, {161, 30}, {162, 32}};
    // Looks at the raw files and not at a record, to prove that the reference really wrote bodies
    // of different lengths; otherwise the loop above could pass with a single layout. It uses the
    // move files that the first loop left behind.
    for (const auto& [version, fields] : moveFields) {
        const std::string bytes = testfiles::Read("move" + std::to_string(version) + ".dat");
        // Four bytes stand before the body and its field count takes the next four, so eight are
        // needed. ASSERT ends the test here, as bytes[4] below must not be read from a shorter
        // file.
        ASSERT_GE(bytes.size(), 8u);
        // The low byte of the count is enough, as the largest is 32. The cast keeps a char, which
        // may be signed, from being taken as negative before it is compared with an unsigned size.
        EXPECT_EQ(static_cast<std::uint8_t>(bytes[4]), fields) << version;
    }
}

}  // namespace
