// The common palette: its fixed first entries, the two-entry invariant,
// cleared inherit flags, the references clamped against the stage palette of
// start-up, the loaded project's path to it, and damaged files, which read
// as the reference reads them and never break the invariants.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/database/database.h"
#include "data/project_read_context.h"
#include "data/reference_files.h"
#include "definitions_fixture.h"

namespace {

using deftest::DefinitionTest;
using deftest::Dump;
using deftest::WriteFixture;

// One block, no characters, three items.
TEST_F(DefinitionTest, ShortListsAreFilledUpAndEntryZeroIsTheResetDefinition) {
    WriteFixture("palette", R"({"m_Blocks": [{"m_nImage": 4, "m_strName": "b0", "m_nCol": 3, "m_nRow": 2,
        "m_CondList": [{"m_nKind": 1}], "m_Inherit": [1, 1, 1]}],
      "m_Items": [{"m_nImage": 1, "m_nSize": 5, "m_CommandList": [{"m_bItem": 1, "m_nType": 0}],
                   "m_CondList": [{}]}, {"m_nImage": 2, "m_Inherit": [1]}, {"m_nImage": 3, "m_nSize": -1}]})",
                 "palette.dat");
    ASSERT_TRUE(m_Common.Load("palette.dat"));
    ASSERT_EQ(m_Common.m_Blocks.size(), 2u);
    ASSERT_EQ(m_Common.m_Charas.size(), 2u);
    ASSERT_EQ(m_Common.m_Items.size(), 3u);
    // A reset block has no image, so the validators make it passable.
    cBlockData block = DefaultBlock();
    block.Validate();
    EXPECT_EQ(Dump(m_Common.m_Blocks[0]), Dump(block));
    EXPECT_EQ(Dump(m_Common.m_Blocks[1]), Dump(block));
    EXPECT_EQ(Dump(m_Common.m_Charas[0]), Dump(DefaultChara()));
    EXPECT_EQ(Dump(m_Common.m_Charas[1]), Dump(DefaultChara()));
    EXPECT_EQ(Dump(m_Common.m_Items[0]), Dump(DefaultItem()));
    EXPECT_EQ(m_Common.m_Items[1].m_nImage, 2);
    EXPECT_EQ(m_Common.m_Items[2].m_nSize, 1);
    // No stored flag survives.
    EXPECT_EQ(m_Common.m_Items[1].m_Inherit, cVector<std::uint8_t>(1, 0));
    EXPECT_EQ(Dump(m_Common), deftest::ReferenceDump("palette", m_Palettes, "palette.dat"));
}

TEST_F(DefinitionTest, WhateverEntryZeroHoldsItReadsBackAsTheResetDefinition) {
    WriteFixture("palette", R"({"m_Blocks": [{"m_nImage": 4, "m_nSolid": 2, "m_nPassLayer": 3, "m_strName": "x",
        "m_CondList": [{"m_nKind": 1}]}, {"m_nImage": 1}],
      "m_Charas": [{"m_nMaxHP": 50, "m_nKind": 0, "m_nCol": 5, "m_nHeldItem": 7, "m_Inherit": [1, 1],
        "m_FlowList": [{"m_CommandList": [{"m_nType": 1}]}], "m_CondList": [{"m_nKind": 3}]}, {}],
      "m_Items": [{"m_nTakeKind": 2, "m_nLayer": 1, "m_CommandList": [{"m_bItem": 1, "m_nType": 0}]}, {}]})",
                 "palette.dat");
    ASSERT_TRUE(m_Common.Load("palette.dat"));
    cBlockData block = DefaultBlock();
    block.Validate();
    EXPECT_EQ(Dump(m_Common.m_Blocks[0]), Dump(block));
    EXPECT_EQ(Dump(m_Common.m_Charas[0]), Dump(DefaultChara()));
    EXPECT_EQ(Dump(m_Common.m_Items[0]), Dump(DefaultItem()));
    EXPECT_EQ(m_Common.m_Blocks[1].m_nImage, 1);
    EXPECT_EQ(m_Common.m_Blocks[1].m_nSolid, 1);
}

// A palette written right after construction has two default entries per
// list, as the reference writes them; what it wrote reads back equal.
TEST_F(DefinitionTest, AFreshPaletteIsWrittenWithTwoEntriesPerList) {
    cCommonPalette palette;
    ASSERT_TRUE(palette.Save("ours.dat"));
    WriteFixture("palette", R"({"m_Blocks": [{"m_nSolid": 0}, {"m_nSolid": 0}], "m_Charas": [{}, {}],
        "m_Items": [{}, {}]})", "reference.dat");
    EXPECT_EQ(testfiles::Read("ours.dat"), testfiles::Read("reference.dat"));
    ASSERT_TRUE(m_Common.Load("ours.dat"));
    EXPECT_EQ(Dump(m_Common), Dump(palette));

    // A palette with content: written, then read, the same.
    WriteFixture("palette", R"({"m_Blocks": [{}, {"m_nImage": 3, "m_nItemSrc": 1, "m_nItemIndex": 1}],
        "m_Charas": [{}, {"m_nImage": 2, "m_FlowList": [{"m_nTrigger": 1, "m_CommandList": [{"m_nType": 10,
          "m_Params": [0, 4, 4, 4, 4]}]}]}, {"m_nKind": 0, "m_nTplSrc": 1, "m_nTplIndex": 1}],
        "m_Items": [{}, {"m_nImage": 1, "m_CommandList": [{"m_bItem": 1, "m_nType": 2,
          "m_Params": [0, 0, 0, 0, 0]}]}]})", "content.dat");
    ASSERT_TRUE(m_Common.Load("content.dat"));
    ASSERT_TRUE(m_Common.Save("content2.dat"));
    cCommonPalette again;
    ASSERT_TRUE(again.Load("content2.dat"));
    EXPECT_EQ(Dump(again), Dump(m_Common));
}

// At start-up the stage palette holds one default entry per list, so every
// reference of the common palette into the stage palette is clamped against
// counts of 1.
TEST_F(DefinitionTest, ReferencesIntoTheStagePaletteAreClampedAgainstItsDefaultEntries) {
    WriteFixture("palette", R"({"m_Blocks": [{}, {"m_nImage": 1, "m_nItemSrc": 2, "m_nItemIndex": 1},
        {"m_nImage": 1, "m_nItemSrc": 2, "m_nItemIndex": 0}],
      "m_Charas": [{}, {"m_nTplSrc": 2, "m_nTplIndex": 1, "m_FlowList": [{"m_CommandList": [
        {"m_nType": 14, "shot": {"m_bStagePalette": 1, "m_nSummonIndex": 2}},
        {"m_nType": 14, "shot": {"m_bStagePalette": 0, "m_nSummonIndex": 1}}]}]}],
      "m_Items": [{}, {"m_CommandList": [{"m_bItem": 1, "m_nType": 9, "m_Params": [1, 3]}]}]})",
                 "palette.dat");
    ASSERT_TRUE(m_Common.Load("palette.dat"));
    EXPECT_EQ(m_Common.m_Blocks[1].m_nItemSrc, 0);
    EXPECT_EQ(m_Common.m_Blocks[1].m_nItemIndex, 0);
    EXPECT_EQ(m_Common.m_Blocks[2].m_nItemSrc, 2);
    EXPECT_EQ(m_Common.m_Charas[1].m_nTplSrc, 0);
    EXPECT_EQ(m_Common.m_Charas[1].m_nTplIndex, 1);
    const cVector<cEdCommand>& summons = m_Common.m_Charas[1].m_FlowList[0].m_CommandList;
    EXPECT_EQ(summons[0].m_pShot->m_nSummonIndex, 1);
    EXPECT_EQ(summons[1].m_pShot->m_nSummonIndex, 1);
    EXPECT_EQ(m_Common.m_Items[1].m_CommandList[0].m_Params, (cVector<std::int32_t>{1, 1}));
}

// The game's own path: the project context, installed at start-up, answers
// the palette questions from g_CommonPalette, so its templates are applied
// while it is loaded in place.
TEST(CommonPalette, TheProjectContextLooksTemplatesUpInTheGlobalPalette) {
    ASSERT_TRUE(InitLog("Report_Game.txt"));
    g_Database.SetDefault();
    InstallProjectReadContext(false);
    WriteFixture("palette", R"({"m_Blocks": [{}, {"m_nImage": 7, "m_nLayer": 2},
        {"m_nImage": 1, "m_nTplSrc": 1, "m_nTplIndex": 1, "m_Inherit": [0, 0, 1, 1]}]})", "palette.dat");
    EXPECT_TRUE(g_CommonPalette.Load("palette.dat"));
    EXPECT_EQ(g_CommonPalette.m_Blocks[2].m_nImage, 7);
    EXPECT_EQ(g_CommonPalette.m_Blocks[2].m_nLayer, 2);
    EXPECT_EQ(ReadContext().PaletteCount(PaletteKind::Common, PaletteList::Blocks), 3u);
    EXPECT_EQ(ReadContext().PaletteBlock(PaletteKind::Common, 2), &g_CommonPalette.m_Blocks[2]);
    EXPECT_EQ(ReadContext().PaletteBlock(PaletteKind::Common, 3), nullptr);
    SetReadContext(nullptr);
    g_ProjectReadContext.m_pPalettes = nullptr;
    g_CommonPalette = cCommonPalette();
    EXPECT_FALSE(cCommonPalette().Load("missing.ghue7"));
}

// A palette with something in every list, cut at every length: each reads
// as far as it goes, as the reference reads it. With its count words
// damaged it reads without harm. Either way it leaves two entries per list
// with the blank entries first.
TEST_F(DefinitionTest, ADamagedPaletteReadsAsFarAsItGoesAndKeepsItsInvariants) {
    m_bBadAccessExpected = true;
    const std::vector<std::size_t> offsets = WriteFixture("palette", R"({"m_Blocks": [{},
        {"m_nImage": 3, "m_strName": "ブロ\u30bd", "m_CondList": [{"m_nKind": 4, "m_nValue": 2}]},
        {"m_nImage": 1, "m_nTplSrc": 1, "m_nTplIndex": 1, "m_Inherit": [1, 1, 1]}],
      "m_Charas": [{}, {"m_nImage": 5, "m_nAnimeSet": 2, "m_FlowList": [{"m_nId": 1, "m_CondList": [{}],
          "m_KeyCondList": [{"m_Keys": [1, 2, 0]}]}, {"m_bTest": 1, "m_CondList": [{}]}]},
        {"m_nTplSrc": 1, "m_nTplIndex": 1, "m_Inherit": [1, 0, 0, 0, 0, 0, 0, 0, 0, 1]}],
      "m_Items": [{}, {"m_nImage": 2, "m_nSize": 3, "m_CondList": [{"m_nKind": 1}]}]})",
                                                          "whole.dat");
    const std::string whole = testfiles::Read("whole.dat");
    const std::vector<std::string> cuts = reference::CutEverywhere(whole, "cut");
    const std::vector<std::string> damaged = reference::DamageCounts(whole, offsets, "damaged");
    ASSERT_GT(damaged.size(), 30u);

    cBlockData blank = DefaultBlock();
    blank.Validate();
    const auto expectInvariants = [&] {
        for (const auto size : {m_Common.m_Blocks.size(), m_Common.m_Charas.size(), m_Common.m_Items.size()})
            EXPECT_GE(size, 2u);
        EXPECT_EQ(Dump(m_Common.m_Blocks[0]), Dump(blank));
        EXPECT_EQ(Dump(m_Common.m_Charas[0]), Dump(DefaultChara()));
        EXPECT_EQ(Dump(m_Common.m_Items[0]), Dump(DefaultItem()));
    };
    const std::vector<std::string> theirs = deftest::ReferenceDumps("palette", m_Palettes, cuts);
    ASSERT_EQ(theirs.size(), cuts.size());
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        SCOPED_TRACE(cuts[i]);
        ASSERT_TRUE(m_Common.Load(cuts[i]));
        EXPECT_EQ(Dump(m_Common), theirs[i]);
        expectInvariants();
    }
    // Damaged counts may read the bytes that follow as records of any kind,
    // commands among them, which the reference does not repair.
    for (const std::string& file : damaged) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(m_Common.Load(file));
        expectInvariants();
    }
    // The whole file again, after all the damage: nothing of it stayed.
    ASSERT_TRUE(m_Common.Load("whole.dat"));
    EXPECT_EQ(Dump(m_Common), deftest::ReferenceDump("palette", m_Palettes, "whole.dat"));
    EXPECT_EQ(m_Common.m_Blocks[2].m_nImage, 3);
    EXPECT_EQ(m_Common.m_Charas[1].m_FlowList.size(), 1u);
}

}  // namespace
