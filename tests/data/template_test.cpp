// Template inheritance: which references copy (a table of cases over the three
// definition classes), forward and self references while a palette is read,
// the copy of every group held against the reference's group tables, and
// deep copies that are independent of their template.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/definitions/template.h"
#include "definitions_fixture.h"
#include "stage_fixture.h"
#include "support/files.h"

namespace {

using deftest::DefinitionTest;
using deftest::Dump;
using deftest::WriteFixture;

struct cTemplateCase {
    const char* what;
    int source, index;
    std::vector<int> flags;  // -1: the class's groups, all clear, then one set flag
    int expectedSource, expectedIndex;
    bool copied;  // group 0, the name, came from the template
};

// The common palette has 4 entries of each class, the stage palette 2; entry
// 3 of the common and entry 1 of the stage palette are the templates.
const cTemplateCase kCases[] = {
    {"common template", 1, 3, {1}, 1, 3, true},
    {"stage template", 2, 1, {1}, 2, 1, true},
    {"no source", 0, 3, {1}, 0, 3, false},
    {"index 0", 1, 0, {1}, 1, 0, false},
    {"index 0 of the stage", 2, 0, {1}, 2, 0, false},
    // Out of range: the source is cleared, the index stays.
    {"index at the common count", 1, 4, {1}, 0, 4, false},
    {"index at the stage count", 2, 2, {1}, 0, 2, false},
    {"index -1", 1, -1, {1}, 0, -1, false},
    {"index -1 of the stage", 2, -1, {1}, 0, -1, false},
    // Any other source: the definition is its own template.
    {"source 3", 3, 3, {1}, 3, 3, false},
    {"source 255", 255, 1, {1}, 255, 1, false},
    {"no flags at all", 1, 3, {}, 1, 3, false},
    {"group 0 clear", 1, 3, {0, 1}, 1, 3, false},
    {"only a flag beyond the groups", 1, 3, {-1}, 1, 3, false},
};

std::string FlagsJson(const std::vector<int>& flags, std::int32_t groups) {
    std::vector<int> list = flags;
    if (list == std::vector<int>{-1}) {
        list.assign(static_cast<std::size_t>(groups), 0);
        list.push_back(1);
    }
    std::string json = "[";
    for (std::size_t i = 0; i < list.size(); ++i) json += (i ? ", " : "") + std::to_string(list[i]);
    return json + "]";
}

template <class T>
void RunCases(const std::string& kind, std::int32_t groups) {
    std::vector<deftest::cFixtureFile> files;
    for (const cTemplateCase& c : kCases)
        files.push_back({kind,
                         "{\"m_strName\": \"own\", \"m_nTplSrc\": " + std::to_string(c.source) +
                             ", \"m_nTplIndex\": " + std::to_string(c.index) +
                             ", \"m_Inherit\": " + FlagsJson(c.flags, groups) + "}",
                         kind + "_" + std::to_string(files.size()) + ".dat"});
    deftest::WriteFixtures(files);
    for (std::size_t i = 0; i < files.size(); ++i) {
        const cTemplateCase& c = kCases[i];
        SCOPED_TRACE(kind + ": " + c.what);
        T definition;
        ASSERT_TRUE(definition.Load(files[i].out));
        EXPECT_EQ(definition.m_nTplSrc, c.expectedSource);
        EXPECT_EQ(definition.m_nTplIndex, c.expectedIndex);
        EXPECT_EQ(definition.m_strName, c.copied ? "tpl" : "own");
    }
}

template <class T>
void MakeTemplates(cVector<T>& common, cVector<T>& stage) {
    common.resize(4);
    stage.resize(2);
    common[3].m_strName = "tpl";
    stage[1].m_strName = "tpl";
}

TEST_F(DefinitionTest, TemplatesAreTakenOnlyFromEntriesInRange) {
    MakeTemplates(m_Common.m_Blocks, m_StageBlocks);
    MakeTemplates(m_Common.m_Items, m_StageItems);
    MakeTemplates(m_Common.m_Charas, m_StageCharas);
    RunCases<cBlockData>("block", kBlockGroupCount);
    RunCases<cItemData>("item", kItemGroupCount);
    RunCases<cCharaData>("chara", kCharaGroupCount);

    // The edge case of the image group: whatever the block stored, it takes
    // the image, the sheet and the sub-index of common block 3, and nothing
    // else.
    m_Common.m_Blocks[3].m_nImage = 7;
    m_Common.m_Blocks[3].m_nImageSrc = 1;
    m_Common.m_Blocks[3].m_nImageSub = 2;
    m_Common.m_Blocks[3].m_nLayer = 5;
    WriteFixture("block", R"({"m_nTplSrc": 1, "m_nTplIndex": 3, "m_Inherit": [0, 0, 1], "m_nImage": 9,
        "m_nImageSrc": 4, "m_nImageSub": 8, "m_nLayer": 2})", "block.dat");
    cBlockData block;
    ASSERT_TRUE(block.Load("block.dat"));
    EXPECT_EQ(block.m_nImage, 7);
    EXPECT_EQ(block.m_nImageSrc, 1);
    EXPECT_EQ(block.m_nImageSub, 2);
    EXPECT_EQ(block.m_nLayer, 2);
    EXPECT_EQ(block.m_strName, "");
}

// While the palette is read, its list holds only the entries read before:
// a template later in the list, or the entry itself, is out of range, though
// the list already holds default entries there.
TEST_F(DefinitionTest, APaletteBeingReadOffersOnlyTheEntriesAlreadyRead) {
    WriteFixture("palette", R"({"m_Blocks": [{}, {"m_nImage": 5, "m_nLayer": 4},
        {"m_nImage": 1, "m_nTplSrc": 1, "m_nTplIndex": 3, "m_Inherit": [0, 0, 1, 1]},
        {"m_nImage": 9, "m_nLayer": 3},
        {"m_nImage": 2, "m_nTplSrc": 1, "m_nTplIndex": 4, "m_Inherit": [0, 0, 1, 1]},
        {"m_nImage": 3, "m_nTplSrc": 1, "m_nTplIndex": 1, "m_Inherit": [0, 0, 1, 1]},
        {"m_nImage": 6, "m_nTplSrc": 2, "m_nTplIndex": 1, "m_Inherit": [0, 0, 1, 1]}],
      "m_Charas": [{}, {"m_nImage": 1, "m_nTplSrc": 1, "m_nTplIndex": 1, "m_Inherit": [1]}]})",
                 "palette.dat");
    ASSERT_TRUE(m_Common.Load("palette.dat"));
    const cVector<cBlockData>& blocks = m_Common.m_Blocks;
    ASSERT_EQ(blocks.size(), 7u);
    // Forward: nothing copied, the source cleared, the index kept.
    EXPECT_EQ(blocks[2].m_nImage, 1);
    EXPECT_EQ(blocks[2].m_nLayer, 0);
    EXPECT_EQ(blocks[2].m_nTplSrc, 0);
    EXPECT_EQ(blocks[2].m_nTplIndex, 3);
    // Itself: the same.
    EXPECT_EQ(blocks[4].m_nImage, 2);
    EXPECT_EQ(blocks[4].m_nTplSrc, 0);
    EXPECT_EQ(blocks[4].m_nTplIndex, 4);
    // Backward: copied, and the reference stays.
    EXPECT_EQ(blocks[5].m_nImage, 5);
    EXPECT_EQ(blocks[5].m_nLayer, 4);
    EXPECT_EQ(blocks[5].m_nTplSrc, 1);
    EXPECT_EQ(blocks[5].m_nTplIndex, 1);
    // The stage palette holds one entry before a stage is loaded.
    EXPECT_EQ(blocks[6].m_nImage, 6);
    EXPECT_EQ(blocks[6].m_nTplSrc, 0);
    EXPECT_EQ(blocks[6].m_nTplIndex, 1);
    // The first character is its own entry 1: out of range while it is read.
    EXPECT_EQ(m_Common.m_Charas[1].m_nTplSrc, 0);
    // Nothing is left to inherit; the flag lists keep their lengths.
    for (const cBlockData& block : blocks)
        EXPECT_EQ(block.m_Inherit, cVector<std::uint8_t>(block.m_Inherit.size(), 0));
    EXPECT_EQ(blocks[2].m_Inherit.size(), 4u);
    EXPECT_EQ(Dump(m_Common), deftest::ReferenceDump("palette", m_Palettes, "palette.dat"));
}

// Values of a template (T) and of a definition that inherits from it (O),
// every member different between the two and in range, so that nothing is
// repaired and every group's copy shows.
struct cClassValues {
    const char* list;
    std::int32_t groups;
    const char* templateValues;
    const char* ownValues;
};

const cClassValues kClasses[] = {
    {"m_Blocks", kBlockGroupCount,
     R"({"m_strName": "T", "m_CondList": [{"m_nKind": 1, "m_nValue": 11}], "m_nCondMode": 1, "m_bCondLatch": 1,
       "m_nImage": 21, "m_nImageSrc": 1, "m_nImageSub": 22, "m_nLayer": 3, "m_bHidden": 1, "m_nMarkOn": 1,
       "m_nMark": 23, "m_nSolid": 2, "m_nPassLayer": 4, "m_nSpecial": 5, "m_nSpecialParam": 24, "m_nItemSrc": 1,
       "m_nItemIndex": 1, "m_bFixed": 1})",
     R"({"m_strName": "O", "m_CondList": [{"m_nKind": 2}, {"m_nKind": 3}], "m_nImage": 31, "m_nImageSrc": 2,
       "m_nImageSub": 32, "m_nLayer": 6, "m_nMark": 33, "m_nSolid": 0, "m_nPassLayer": 7, "m_nSpecial": 2,
       "m_nSpecialParam": -34, "m_nItemSrc": 2, "m_nItemIndex": 0)"},
    {"m_Items", kItemGroupCount,
     R"({"m_strName": "T", "m_CondList": [{"m_nKind": 1}], "m_nCondMode": 1, "m_bCondLatch": 1, "m_nPlaceOffX": 5,
       "m_nPlaceOffY": 6, "m_nImage": 7, "m_nImageSrc": 1, "m_nImageSub": 8, "m_nLayer": 2, "m_bHidden": 1,
       "m_nMarkOn": 1, "m_nMark": 9, "m_nSize": 3, "m_nTakeKind": 1, "m_bTakePicture": 0, "m_nTakeSound": 2,
       "m_CommandList": [{"m_bItem": 1, "m_nType": 2, "m_Params": [1, 2, 3, 4, 5]}]})",
     R"({"m_strName": "O", "m_nPlaceOffX": -5, "m_nPlaceOffY": -6, "m_nImage": 17, "m_nImageSrc": 3,
       "m_nImageSub": 18, "m_nLayer": 4, "m_nMark": 19, "m_nSize": 2, "m_nTakeKind": 2, "m_nTakeSound": 3,
       "m_CommandList": [{"m_bItem": 1, "m_nType": 0, "m_nTime": 4}, {"m_bItem": 1, "m_nType": 0}])"},
    {"m_Charas", kCharaGroupCount,
     R"({"m_strName": "T", "m_nKind": 0, "m_nInput": 2, "m_nLayer": 3, "m_nCharaId": 4,
       "m_CondList": [{"m_nKind": 1}], "m_nCondMode": 1, "m_bCondLatch": 1, "m_nFacing": 1, "m_nCopies": 2,
       "m_nCopyOffX": 5, "m_nCopyOffXStep": 6, "m_bCopyMirrorX": 1, "m_nCopyOffY": 7, "m_nCopyOffYStep": 8,
       "m_bCopyMirrorY": 1, "m_nImage": 9, "m_nImageSrc": 2, "m_nImageSub": 10, "m_nAnimeSet": 1, "m_nZ": 5,
       "m_bHidden": 1, "m_nAppearEffect": 1, "m_nAppearMode": 1, "m_bAppearLoop": 0, "m_nDeathEffect": 2,
       "m_nDeathMode": 2, "m_nMarkOn": 1, "m_nMark": 11, "m_bFacingFixed": 0, "m_nMove": 1, "m_nInvincible": 1,
       "m_bBlockChara": 1, "m_nSize": 2, "m_bScrollSync": 1, "m_nLight": 1, "m_nSight": 12, "m_nMaxHP": 13,
       "m_nMaxSP": 14, "m_nBoxKind": 1, "m_nPower": 15, "m_nImpact": -3, "m_nHitEffect": 1, "m_nDefence": 16,
       "m_nImpactResist": 4, "m_nStop": 17, "m_nActRange": 1, "m_nActOption": 1, "m_bGroupOn": 1, "m_nGroup": 18,
       "m_nScore": 19, "m_nCharaExtra2": 5, "m_FlowList": [{"m_nId": 1, "m_CommandList": [{"m_nType": 1}]}]})",
     R"({"m_strName": "O", "m_nInput": 3, "m_nLayer": 6, "m_nCharaId": 40, "m_CondList": [{"m_nKind": 2},
       {"m_nKind": 3}], "m_nCopies": -1, "m_nCopyOffX": -5, "m_nCopyOffXStep": -6, "m_nCopyOffY": -7,
       "m_nCopyOffYStep": -8, "m_nImage": 29, "m_nImageSrc": 3, "m_nImageSub": 30, "m_nAnimeSet": 2, "m_nZ": 6,
       "m_nAppearEffect": 2, "m_nAppearMode": 2, "m_nDeathEffect": 1, "m_nDeathMode": 1, "m_nMark": 31,
       "m_nMove": 2, "m_nInvincible": 2, "m_nSize": 4, "m_nLight": 2, "m_nSight": 32, "m_nMaxHP": 33,
       "m_nMaxSP": 34, "m_nBoxKind": 2, "m_nPower": 35, "m_nImpact": 3, "m_nHitEffect": 2, "m_nDefence": 36,
       "m_nImpactResist": 5, "m_nStop": 37, "m_nActRange": 2, "m_nActOption": 2, "m_nGroup": 38, "m_nScore": 39,
       "m_nCharaExtra2": 6, "m_FlowList": [{"m_nId": 2, "m_CondList": [{}]}, {"m_nId": 3, "m_KeyCondList": [{}]}])"},
};

// Each group of each class alone, then all of them, from entry 1 of the
// common palette while it is read; the reference's group tables are its own
// transcription of the groups.
TEST_F(DefinitionTest, EveryGroupCopiesItsMembersAsTheReferenceSays) {
    std::string json = "{";
    for (const cClassValues& c : kClasses) {
        json += std::string(json.size() > 1 ? ", " : "") + "\"" + c.list + "\": [{}, " + c.templateValues;
        for (std::int32_t group = 0; group <= c.groups; ++group) {
            std::string flags = "[";
            for (std::int32_t i = 0; i < c.groups; ++i)
                flags += std::string(i ? ", " : "") + (i == group || group == c.groups ? "1" : "0");
            json += std::string(", ") + c.ownValues + R"(, "m_nTplSrc": 1, "m_nTplIndex": 1, "m_Inherit": )" +
                    flags + "]}";
        }
        json += "]";
    }
    WriteFixture("palette", json + "}", "groups.dat");
    ASSERT_TRUE(m_Common.Load("groups.dat"));
    EXPECT_EQ(m_Common.m_Charas.size(), 2u + kCharaGroupCount + 1);
    EXPECT_EQ(Dump(m_Common), deftest::ReferenceDump("palette", m_Palettes, "groups.dat"));
    // The last entry of each class took everything the groups hold.
    EXPECT_EQ(m_Common.m_Charas.back().m_nDefence, 16);
    EXPECT_EQ(m_Common.m_Charas.back().m_FlowList.size(), 1u);
    EXPECT_EQ(m_Common.m_Items.back().m_CommandList.size(), 1u);
    EXPECT_EQ(m_Common.m_Blocks.back().m_nSpecialParam, 24);
}

// Lists copied from a template are copies of their own: changing them
// changes nothing in the template, and each command holds its own
// movement and shot parameters.
TEST_F(DefinitionTest, CopiedListsAreIndependentOfTheirTemplate) {
    m_Common.m_Charas.resize(2);
    m_Common.m_Items.resize(2);
    m_Common.m_Blocks.resize(2);
    WriteFixture("chara", R"({"m_FlowList": [{"m_CommandList": [{"m_nType": 2, "move": {"m_nSpeed": 30}},
        {"m_nType": 11, "shot": {"m_nPower": 4}}]}]})", "tpl_chara.dat");
    WriteFixture("item", R"({"m_CommandList": [{"m_bItem": 1, "m_nType": 5, "move": {"m_nSpeed": 7}}],
        "m_CondList": [{"m_nKind": 1}]})", "tpl_item.dat");
    WriteFixture("block", R"({"m_CondList": [{"m_nKind": 5, "m_nValue": 3}]})", "tpl_block.dat");
    ASSERT_TRUE(m_Common.m_Charas[1].Load("tpl_chara.dat") && m_Common.m_Items[1].Load("tpl_item.dat") &&
                m_Common.m_Blocks[1].Load("tpl_block.dat"));

    std::string flags = "[";
    for (std::int32_t i = 0; i < kCharaGroupCount; ++i) flags += std::string(i ? ", " : "") + (i == 36 ? "1" : "0");
    WriteFixture("chara", R"({"m_nTplSrc": 1, "m_nTplIndex": 1, "m_Inherit": )" + flags + "]}", "chara.dat");
    WriteFixture("item", R"({"m_nTplSrc": 1, "m_nTplIndex": 1, "m_Inherit": [0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 1]})", "item.dat");
    WriteFixture("block", R"({"m_nTplSrc": 1, "m_nTplIndex": 1, "m_Inherit": [0, 1]})", "block.dat");
    cCharaData chara;
    cItemData item;
    cBlockData block;
    ASSERT_TRUE(chara.Load("chara.dat") && item.Load("item.dat") && block.Load("block.dat"));

    const cCharaData& charaTpl = m_Common.m_Charas[1];
    ASSERT_EQ(chara.m_FlowList.size(), 1u);
    const cEdCommand& move = chara.m_FlowList[0].m_CommandList[0];
    const cEdCommand& shot = chara.m_FlowList[0].m_CommandList[1];
    ASSERT_TRUE(move.m_pMove && shot.m_pShot);
    EXPECT_NE(move.m_pMove.get(), charaTpl.m_FlowList[0].m_CommandList[0].m_pMove.get());
    EXPECT_NE(shot.m_pShot.get(), charaTpl.m_FlowList[0].m_CommandList[1].m_pShot.get());
    move.m_pMove->m_nSpeed = 99;
    shot.m_pShot->m_nPower = 99;
    chara.m_FlowList[0].m_CommandList.clear();
    EXPECT_EQ(charaTpl.m_FlowList[0].m_CommandList[0].m_pMove->m_nSpeed, 30);
    EXPECT_EQ(charaTpl.m_FlowList[0].m_CommandList[1].m_pShot->m_nPower, 4);

    ASSERT_EQ(item.m_CommandList.size(), 1u);
    ASSERT_TRUE(item.m_CommandList[0].m_pMove);
    EXPECT_NE(item.m_CommandList[0].m_pMove.get(), m_Common.m_Items[1].m_CommandList[0].m_pMove.get());
    item.m_CommandList[0].m_pMove->m_nSpeed = 1;
    item.m_CondList[0].m_nKind = 3;
    EXPECT_EQ(m_Common.m_Items[1].m_CommandList[0].m_pMove->m_nSpeed, 7);
    EXPECT_EQ(m_Common.m_Items[1].m_CondList[0].m_nKind, 1);

    ASSERT_EQ(block.m_CondList.size(), 1u);
    EXPECT_EQ(block.m_CondList[0].m_nValue, 3);
    block.m_CondList[0].m_nValue = 8;
    EXPECT_EQ(m_Common.m_Blocks[1].m_CondList[0].m_nValue, 3);
}

// What inheritance copies is held to a budget: in a palette and in a stage,
// each inheriting entry charges the records its lists then hold; past the
// budget nothing more is copied and the file is refused as damaged.
TEST_F(DefinitionTest, InheritanceIsHeldToItsBudget) {
    // A template of 5 flows with one command each: 10 records an heir.
    std::string flows;
    for (int i = 0; i < 5; ++i) flows += std::string(i ? ", " : "") + R"({"m_CommandList": [{"m_nType": 1}]})";
    const std::string tpl = R"({"m_nImage": 1, "m_FlowList": [)" + flows + "]}";
    std::string flowsOnly = "[";
    for (int g = 0; g < 37; ++g) flowsOnly += std::string(g ? ", " : "") + (g == 36 ? "1" : "0");
    flowsOnly += "]";
    const auto heirs = [&](int count, int source) {
        std::string list;
        for (int i = 0; i < count; ++i)
            list += R"(, {"m_nImage": 2, "m_nTplSrc": )" + std::to_string(source) +
                    R"(, "m_nTplIndex": 1, "m_Inherit": )" + flowsOnly + "}";
        return list;
    };
    for (const int count : {3, 5}) {
        SCOPED_TRACE(count);
        WriteFixture("palette", R"({"m_Charas": [{}, )" + tpl + heirs(count, 1) + "]}", "palette.dat");
        const cInheritanceBudget budget(35);
        EXPECT_EQ(m_Common.Load("palette.dat"), count == 3);
        ASSERT_EQ(m_Common.m_Charas.size(), static_cast<std::size_t>(2 + count));
        EXPECT_EQ(m_Common.m_Charas[4].m_FlowList.size(), 5u);
        if (count == 5) {
            EXPECT_TRUE(m_Common.m_Charas[6].m_FlowList.empty()) << "nothing copied past the budget";
        }
    }
    EXPECT_NE(testfiles::Read("Report_Game.txt").find("more records than a file may hold"), std::string::npos);

    // A stage's placed characters inherit from its palette the same way.
    const std::string hero = R"({"m_nImage": 1, "m_nKind": 0})";
    for (const int count : {3, 5}) {
        SCOPED_TRACE(count);
        stagetest::WriteFixture(R"({"m_PaletteCharas": [{}, )" + tpl + R"(], "m_Charas": [)" + hero +
                                    heirs(count, 2) + "]}",
                                "stage.dat");
        cStageData stage;
        const cInheritanceBudget budget(35);
        EXPECT_EQ(stage.Load("stage.dat"), count == 3);
        EXPECT_EQ(stage.Damaged(), count == 5);
    }
}

}  // namespace
