// The definitions held against the Python reference: files of the current
// version read to the reference's values and are written back byte for
// byte; character files of every version where a member or an upgrade
// begins read as the reference reads them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "definitions_fixture.h"

namespace {

using deftest::DefinitionTest;
using deftest::Dump;
using deftest::ReferenceDump;
using deftest::WriteFixture;

// Every member a value of its own, so that two swapped members show; the
// references lie in range, so that nothing is repaired.
const char* const kBlock = R"({"m_nTplSrc": 1, "m_nTplIndex": 0, "m_nCondMode": 1, "m_bCondLatch": 1,
  "m_nImage": 300, "m_nImageSrc": 4, "m_nImageSub": -2, "m_nLayer": 7, "m_bHidden": 1, "m_nMarkOn": 1,
  "m_nMark": 119, "m_nSolid": 2, "m_nPassLayer": 5, "m_nSpecial": 3, "m_nSpecialParam": -70000,
  "m_nItemSrc": 2, "m_nItemIndex": 1, "m_bFixed": 1, "m_strName": "ブロック\u30bd", "m_nCol": -3, "m_nRow": 400,
  "m_Inherit": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0],
  "m_CondList": [{"m_nKind": 4, "m_nValue": -12, "m_nStatus": 3}, {"m_nKind": 7, "m_nRange": 2}]})";

const char* const kItem = R"({"m_nTplSrc": 2, "m_nTplIndex": 0, "m_nCondMode": 1, "m_bCondLatch": 1,
  "m_nPlaceOffX": -16, "m_nPlaceOffY": 8, "m_nImage": 12, "m_nImageSrc": 3, "m_nImageSub": 9, "m_nLayer": 2,
  "m_bHidden": 1, "m_nMarkOn": 1, "m_nMark": 40, "m_bTakePicture": 0, "m_nTakeKind": 2, "m_nSize": 5,
  "m_nTakeSound": 3, "m_strName": "アイテム", "m_nCol": 17, "m_nRow": -1,
  "m_Inherit": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9],
  "m_CondList": [{"m_nKind": 1, "m_nValue": 5}],
  "m_CommandList": [{"m_bItem": 1, "m_nType": 2, "m_Params": [1, 2, 3, 4, 5]},
                    {"m_bItem": 1, "m_nType": 0, "m_nTime": 7, "m_strText": "t"}]})";

// At 217 the members added over the versions hold values of their own too.
const char* const kChara = R"({"m_nTplSrc": 1, "m_nTplIndex": 0, "m_nCondMode": 1, "m_bCondLatch": 1,
  "m_nFacing": 1, "m_nCopies": -1, "m_nCopyOffX": 8, "m_nCopyOffXStep": -4, "m_nCopyOffY": 3,
  "m_nCopyOffYStep": 5, "m_bCopyMirrorX": 1, "m_bCopyMirrorY": 1, "m_nImage": 14, "m_nImageSrc": 4,
  "m_nImageSub": 6, "m_nAnimeSet": 2, "m_nZ": 7, "m_bHidden": 1, "m_nAppearEffect": 2, "m_nAppearMode": 2,
  "m_bAppearLoop": 0, "m_nDeathEffect": 1, "m_nDeathMode": 1, "m_nMarkOn": 1, "m_nMark": 33, "m_nKind": 0,
  "m_nInput": 2, "m_nLayer": 4, "m_nCharaId": 99, "m_nMove": 3, "m_bFacingFixed": 0, "m_nInvincible": 2,
  "m_bBlockChara": 1, "m_nSize": 10, "m_bScrollSync": 1, "m_nLight": 4, "m_nSight": 40, "m_nMaxHP": 999999,
  "m_nMaxSP": 12345, "m_nStop": 200, "m_nBoxKind": 3, "m_nPower": -5, "m_nImpact": -20, "m_nHitEffect": 2,
  "m_nDefence": 77, "m_nImpactResist": 20, "m_nScore": 654321, "m_nCharaExtra2": 9, "m_bGroupOn": 1,
  "m_nGroup": 300, "m_nActRange": 3, "m_nActOption": 2, "m_strName": "主人公", "m_nCol": 2, "m_nRow": 13,
  "m_nHeldItem": -1,
  "m_Inherit": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                0, 0, 0, 0, 0, 0, 0, 0],
  "m_CondList": [{"m_nKind": 2, "m_nValue": 1}],
  "m_FlowList": [{"m_nId": 1, "m_nTrigger": 3, "m_CommandList": [{"m_nType": 1, "m_nTime": 4}]},
                 {"m_CondList": [{"m_nKind": 7}]},
                 {"m_nRunGroup": 2, "m_KeyCondList": [{"m_Keys": [1, 0, 2]}]}]})";

// The same character as a file of an older version writes it: the flags as
// that version's editor wrote them (one fewer for each member added since),
// and a box kind whose number moved at 206.
std::string OldChara(int flags) {
    std::string json = R"({"m_nTplSrc": 0, "m_nFacing": 1, "m_nCopies": 2, "m_nCopyOffX": -8, "m_nImage": 3,
      "m_nAnimeSet": 2, "m_nZ": 5, "m_nAppearEffect": 1, "m_nAppearMode": 2, "m_bAppearLoop": 0,
      "m_nDeathEffect": 2, "m_nDeathMode": 1, "m_nKind": 0, "m_nSize": 3, "m_bScrollSync": 1, "m_nLight": 2,
      "m_nMaxHP": 50, "m_nStop": 30, "m_nBoxKind": 2, "m_nPower": 9, "m_nDefence": 40, "m_nScore": 70,
      "m_nGroup": 8, "m_nActOption": 1, "m_strName": "old", "m_nHeldItem": 4,
      "m_FlowList": [{"m_nTrigger": 2, "m_CommandList": [{"m_nType": 1}]}], "m_Inherit": [)";
    for (int i = 0; i < flags; ++i) json += std::string(i ? ", " : "") + (i % 3 == 0 ? "1" : "0");
    return json + "]}";
}

template <class T>
void ExpectRoundTrip(const cReadContext& context, const char* kind, const std::string& values) {
    SCOPED_TRACE(kind);
    const std::string file = std::string(kind) + ".ref";
    WriteFixture(kind, values, file);
    T record;
    ASSERT_TRUE(record.Load(file));
    EXPECT_EQ(Dump(record), ReferenceDump(kind, context, file));
    const std::string ours = std::string(kind) + ".ours";
    ASSERT_TRUE(record.Save(ours));
    EXPECT_EQ(testfiles::Read(ours), testfiles::Read(file));
    T again;
    ASSERT_TRUE(again.Load(ours));
    EXPECT_EQ(Dump(again), Dump(record));
}

TEST_F(DefinitionTest, TheReferenceHoldsTheLayoutsSizes) { EXPECT_EQ(deftest::RunDefinitions("selftest"), "ok\n"); }

TEST_F(DefinitionTest, EveryDefinitionAt217ReadsAndWritesAsTheReference) {
    ExpectRoundTrip<cBlockData>(m_Palettes, "block", kBlock);
    ExpectRoundTrip<cItemData>(m_Palettes, "item", kItem);
    ExpectRoundTrip<cCharaData>(m_Palettes, "chara", kChara);
}

// A definition as the list readers make it is what the reference writes of
// no values, but for the solidity that an image of 0 takes away on writing.
TEST_F(DefinitionTest, DefaultDefinitionsAreWrittenAsTheReferenceWritesThem) {
    struct cCase {
        const char* kind;
        const char* values;
        std::size_t bodyBytes;
        std::function<bool(const std::string&)> save;
    };
    cBlockData block = DefaultBlock();
    cItemData item = DefaultItem();
    cCharaData chara = DefaultChara();
    const cCase cases[] = {
        {"block", R"({"m_nSolid": 0})", 61, [&](const std::string& n) { return block.Save(n); }},
        {"item", "{}", 65, [&](const std::string& n) { return item.Save(n); }},
        {"chara", "{}", 150, [&](const std::string& n) { return chara.Save(n); }},
    };
    for (const cCase& c : cases) {
        SCOPED_TRACE(c.kind);
        WriteFixture(c.kind, c.values, "reference.dat");
        ASSERT_TRUE(c.save("ours.dat"));
        EXPECT_EQ(testfiles::Read("ours.dat"), testfiles::Read("reference.dat"));
        EXPECT_EQ(testfiles::Read("ours.dat").size(), 4 + c.bodyBytes);
    }
    EXPECT_EQ(block.m_nSolid, 0);
    EXPECT_EQ(block.m_nPassLayer, 255);
}

// Each version where the stored fields or a conversion change, on both
// sides of the change; the editor of each version wrote one flag per group it
// knew.
TEST_F(DefinitionTest, CharactersOfEveryVersionReadAsTheReferenceReadsThem) {
    struct cVersion {
        int version;
        int flags;
    };
    const cVersion versions[] = {{150, 34}, {167, 34}, {168, 35}, {195, 35}, {196, 35}, {200, 35}, {201, 36},
                                 {205, 36}, {206, 36}, {209, 36}, {210, 37}, {216, 37}, {217, 37}};
    std::vector<std::string> files;
    std::vector<std::string> ours;
    for (const cVersion& v : versions) {
        files.push_back("chara" + std::to_string(v.version) + ".ref");
        WriteFixture("chara", OldChara(v.flags), files.back(), v.version);
        cCharaData chara;
        ASSERT_TRUE(chara.Load(files.back()));
        EXPECT_EQ(g_nFileVersion.load(), v.version);
        EXPECT_EQ(chara.m_Inherit.size(), 37u) << v.version;
        ours.push_back(Dump(chara));
    }
    const std::vector<std::string> theirs = deftest::ReferenceDumps("chara", m_Palettes, files);
    ASSERT_EQ(theirs.size(), ours.size());
    for (std::size_t i = 0; i < ours.size(); ++i) EXPECT_EQ(ours[i], theirs[i]) << files[i];
}

// Neither blocks nor items convert anything: an old file reads as the same
// file of the current version (their conditions and commands, which do
// convert, left out).
TEST_F(DefinitionTest, BlocksAndItemsOfAnOldVersionReadAsCurrentOnes) {
    for (const auto& [kind, all] : {std::pair{"block", kBlock}, {"item", kItem}}) {
        SCOPED_TRACE(kind);
        std::string values(all);
        values = values.substr(0, values.rfind(',', values.find("\"m_CondList\""))) + "}";
        WriteFixture(kind, values, "old.ref", 100);
        WriteFixture(kind, values, "new.ref");
        std::string old;
        std::string now;
        if (std::string(kind) == "block") {
            cBlockData a, b;
            ASSERT_TRUE(a.Load("old.ref") && b.Load("new.ref"));
            old = Dump(a);
            now = Dump(b);
        } else {
            cItemData a, b;
            ASSERT_TRUE(a.Load("old.ref") && b.Load("new.ref"));
            old = Dump(a);
            now = Dump(b);
        }
        EXPECT_EQ(old, now);
    }
}

}  // namespace
