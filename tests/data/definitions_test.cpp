// Block, item and character definitions on their own: defaults, the repairs
// of reading and writing, the conversions of old character files, test
// flows, empty flows, the palette references the normalisers check, and the
// copy offsets.
#include <gtest/gtest.h>

#include <string>

#include "data/flow/command_info.h"
#include "definitions_fixture.h"

namespace {

using deftest::DefinitionTest;
using deftest::Dump;
using deftest::WriteFixture;

template <class T>
T ReadFixture(const char* kind, const std::string& values, int version = 217) {
    WriteFixture(kind, values, "fixture.dat", version);
    T definition;
    EXPECT_TRUE(definition.Load("fixture.dat"));
    return definition;
}

std::vector<int> SetFlags(const cVector<std::uint8_t>& flags) {
    std::vector<int> set;
    for (std::size_t i = 0; i < flags.size(); ++i)
        if (flags[i] != 0) set.push_back(static_cast<int>(i));
    return set;
}

TEST_F(DefinitionTest, NewDefinitionsHoldTheirDefaultsAndResetKeepsCellAndLists) {
    const cBlockData block;
    EXPECT_EQ(block.m_nSolid, 1);
    EXPECT_EQ(block.m_nPassLayer, 255);
    EXPECT_EQ(block.m_Inherit, cVector<std::uint8_t>(11, 0));
    const cItemData item;
    EXPECT_EQ(item.m_nImageSrc, 2);
    EXPECT_EQ(item.m_nLayer, 6);
    EXPECT_EQ(item.m_bTakePicture, 1);
    EXPECT_EQ(item.m_nSize, 1);
    EXPECT_EQ(item.m_Inherit, cVector<std::uint8_t>(13, 0));
    const cCharaData chara;
    EXPECT_EQ(chara.m_nKind, 1);
    EXPECT_EQ(chara.m_nLayer, 1);
    EXPECT_EQ(chara.m_nZ, 3);
    EXPECT_EQ(chara.m_nMaxHP, 10);
    EXPECT_EQ(chara.m_nStop, 10);
    EXPECT_EQ(chara.m_nSize, 1);
    EXPECT_EQ(chara.m_nImageSrc, 1);
    EXPECT_EQ(chara.m_bFacingFixed, 1);
    EXPECT_EQ(chara.m_bAppearLoop, 1);
    EXPECT_EQ(chara.m_nCharaExtra2, 1);
    EXPECT_EQ(chara.m_Inherit, cVector<std::uint8_t>(37, 0));

    // Reset gives a living definition the same state, but for its cell and
    // its lists.
    cCharaData used = ReadFixture<cCharaData>("chara", R"({"m_nCol": 4, "m_nRow": 5, "m_nHeldItem": 2,
        "m_nMaxHP": 99, "m_strName": "x", "m_Inherit": [1, 1], "m_CondList": [{"m_nKind": 1}],
        "m_FlowList": [{"m_CommandList": [{"m_nType": 1}]}]})");
    used.Reset();
    cCharaData expected;
    expected.m_nCol = 4;
    expected.m_nRow = 5;
    expected.m_CondList = used.m_CondList;
    expected.m_FlowList = used.m_FlowList;
    EXPECT_EQ(used.m_CondList.size(), 1u);
    EXPECT_EQ(used.m_FlowList.size(), 1u);
    EXPECT_EQ(Dump(used), Dump(expected));
    cItemData item2 = ReadFixture<cItemData>("item", R"({"m_nCol": 1, "m_nSize": 7, "m_Inherit": [1],
        "m_CommandList": [{"m_bItem": 1, "m_nType": 0}]})");
    item2.Reset();
    EXPECT_EQ(item2.m_nCol, 1);
    EXPECT_EQ(item2.m_nSize, 1);
    EXPECT_EQ(item2.m_Inherit.size(), 13u);
    EXPECT_EQ(item2.m_CommandList.size(), 1u);
}

// The repairs every read makes (the same run again on every write).
TEST_F(DefinitionTest, ReadingRepairsSizesImagesAndDatabaseReferences) {
    // A block without an image is neither solid nor fixed.
    const cBlockData empty = ReadFixture<cBlockData>("block", R"({"m_nImage": 0, "m_bFixed": 1, "m_nSolid": 2})");
    EXPECT_EQ(empty.m_bFixed, 0);
    EXPECT_EQ(empty.m_nSolid, 0);
    const cBlockData solid = ReadFixture<cBlockData>("block", R"({"m_nImage": 1, "m_bFixed": 1, "m_nSolid": 2})");
    EXPECT_EQ(solid.m_bFixed, 1);
    EXPECT_EQ(solid.m_nSolid, 2);

    // Items: Sound has 4 entries.
    struct cItemCase {
        int size, sound;
        int expectedSize, expectedSound;
    };
    for (const cItemCase& c : {cItemCase{0, 4, 1, 0}, {-2, -1, 1, 0}, {3, 3, 3, 3}, {127, 0, 127, 0}}) {
        const cItemData item = ReadFixture<cItemData>(
            "item", "{\"m_nSize\": " + std::to_string(c.size) + ", \"m_nTakeSound\": " + std::to_string(c.sound) + "}");
        EXPECT_EQ(item.m_nSize, c.expectedSize) << c.size;
        EXPECT_EQ(item.m_nTakeSound, c.expectedSound) << c.sound;
    }

    // Characters: AnimeSet and CharaEffect have 3 entries. An animation set
    // out of range becomes the first the author made, or 0 when the
    // database has no other.
    struct cCharaCase {
        std::uint32_t animeSets;
        int animeSet, effect, size;
        int expectedAnimeSet, expectedEffect, expectedSize;
    };
    const cCharaCase charas[] = {
        {3, 3, 3, 0, 1, 0, 1}, {3, -1, -1, -5, 1, 0, 1}, {3, 2, 2, 10, 2, 2, 10},
        {1, 1, 0, 1, 0, 0, 1}, {1, 0, 0, 1, 0, 0, 1},    {0, 0, 0, 1, 0, 0, 1},
    };
    for (const cCharaCase& c : charas) {
        SCOPED_TRACE(c.animeSets);
        m_Context.SetCount(DbList::AnimeSet, c.animeSets);
        const cCharaData chara = ReadFixture<cCharaData>(
            "chara", "{\"m_nAnimeSet\": " + std::to_string(c.animeSet) + ", \"m_nAppearEffect\": " +
                         std::to_string(c.effect) + ", \"m_nDeathEffect\": " + std::to_string(c.effect) +
                         ", \"m_nSize\": " + std::to_string(c.size) + "}");
        EXPECT_EQ(chara.m_nAnimeSet, c.expectedAnimeSet) << c.animeSet;
        EXPECT_EQ(chara.m_nAppearEffect, c.expectedEffect) << c.effect;
        EXPECT_EQ(chara.m_nDeathEffect, c.expectedEffect) << c.effect;
        EXPECT_EQ(chara.m_nSize, c.expectedSize) << c.size;
    }
}

// Members a version added are inherited by default in older files: a set
// flag is inserted at each one's group, in the order of the versions.
TEST_F(DefinitionTest, OldCharactersTakeTheAddedMembersFromTheirTemplate) {
    std::string flags35 = "[0";
    for (int i = 1; i < 35; ++i) flags35 += ", 0";
    // Version 209, flag 21 clear and 22 set: the insertion at 21 moves them
    // up to 22 (clear) and 23 (set).
    std::string flags37 = "[";
    for (int i = 0; i < 37; ++i) flags37 += std::string(i ? ", " : "") + (i == 22 ? "1" : "0");
    cCharaData v209 = ReadFixture<cCharaData>("chara", "{\"m_bScrollSync\": 1, \"m_Inherit\": " + flags37 + "]}", 209);
    EXPECT_EQ(SetFlags(v209.m_Inherit), (std::vector<int>{21, 23}));
    EXPECT_EQ(v209.m_bScrollSync, 0);
    // With 21 set and 22 clear: 21 and 22 set, 23 clear.
    flags37 = "[";
    for (int i = 0; i < 37; ++i) flags37 += std::string(i ? ", " : "") + (i == 21 ? "1" : "0");
    v209 = ReadFixture<cCharaData>("chara", "{\"m_Inherit\": " + flags37 + "]}", 209);
    EXPECT_EQ(SetFlags(v209.m_Inherit), (std::vector<int>{21, 22}));

    // The box kind numbering moved at 206.
    EXPECT_EQ(ReadFixture<cCharaData>("chara", R"({"m_nBoxKind": 2})", 205).m_nBoxKind, 3);
    EXPECT_EQ(ReadFixture<cCharaData>("chara", R"({"m_nBoxKind": 1})", 205).m_nBoxKind, 1);
    EXPECT_EQ(ReadFixture<cCharaData>("chara", R"({"m_nBoxKind": 2})", 206).m_nBoxKind, 2);

    // Version 150: none of the later members, three flags inserted; the old
    // groups from 21 on move up (stored flag 21 ends at 22, 23 at 24, 25 at 27).
    std::string flags34 = "[";
    for (int i = 0; i < 34; ++i) flags34 += std::string(i ? ", " : "") + (i == 0 || i == 21 || i == 23 || i == 25 ? "1" : "0");
    const cCharaData v150 = ReadFixture<cCharaData>("chara", "{\"m_nMaxHP\": 7, \"m_Inherit\": " + flags34 + "]}", 150);
    EXPECT_EQ(v150.m_Inherit.size(), 37u);
    EXPECT_EQ(SetFlags(v150.m_Inherit), (std::vector<int>{0, 21, 22, 24, 25, 27, 29}));
    EXPECT_EQ(v150.m_nDefence, 0);
    EXPECT_EQ(v150.m_nAppearMode, 0);
    EXPECT_EQ(v150.m_nDeathMode, 0);
    EXPECT_EQ(v150.m_nBoxKind, 0);
    EXPECT_EQ(v150.m_bScrollSync, 0);
    EXPECT_EQ(v150.m_nMaxHP, 7);
    // A flag list longer than 37 is cut before the insertions: stored flag
    // 35 moves to 36, the extra ones are gone.
    const cCharaData longList =
        ReadFixture<cCharaData>("chara", "{\"m_Inherit\": " + flags35 + ", 1, 0, 1, 1]}", 209);
    EXPECT_EQ(longList.m_Inherit.size(), 37u);
    EXPECT_EQ(SetFlags(longList.m_Inherit), (std::vector<int>{21, 36}));
}

TEST_F(DefinitionTest, TestFlowsAreKeptOnlyWhenTheEditorOrTheSystemDataSaysSo) {
    const char* const values = R"({"m_FlowList": [{"m_bTest": 1, "m_nId": 1, "m_CommandList": [{"m_nType": 1}]},
        {"m_nId": 2, "m_CommandList": [{"m_nType": 1}]}, {"m_bTest": 5, "m_nId": 3, "m_CondList": [{}]}]})";
    for (const bool editor : {false, true}) {
        for (const bool keep : {false, true}) {
            m_Context.m_bEditorLink = editor;
            m_Context.m_bKeepTestFlows = keep;
            const cCharaData chara = ReadFixture<cCharaData>("chara", values);
            std::vector<int> ids;
            for (const cEdFlow& flow : chara.m_FlowList) ids.push_back(flow.m_nId);
            EXPECT_EQ(ids, (editor || keep ? std::vector<int>{1, 2, 3} : std::vector<int>{2})) << editor << keep;
        }
    }
}

TEST_F(DefinitionTest, FlowsWithNothingInThemAreDroppedOnReadingAndWriting) {
    cCharaData chara = ReadFixture<cCharaData>("chara", R"({"m_FlowList": [{"m_nId": 1},
        {"m_nId": 2, "m_CommandList": [{"m_nType": 1}]}, {"m_nId": 3}, {"m_nId": 4}, {"m_nId": 5,
        "m_KeyCondList": [{}]}, {"m_nId": 6, "m_CondList": [{}]}, {"m_nId": 7}]})");
    std::vector<int> ids;
    for (const cEdFlow& flow : chara.m_FlowList) ids.push_back(flow.m_nId);
    EXPECT_EQ(ids, (std::vector<int>{2, 5, 6}));

    chara.m_FlowList.insert(chara.m_FlowList.begin(), cEdFlow());
    chara.m_FlowList.emplace_back();
    ASSERT_TRUE(chara.Save("written.dat"));
    EXPECT_EQ(chara.m_FlowList.size(), 3u);
    cCharaData again;
    ASSERT_TRUE(again.Load("written.dat"));
    EXPECT_EQ(Dump(again), Dump(chara));
}

// The references into item lists and the commands' palette references are
// checked by the normalisers, against the palettes as they stand: here the
// common palette has 4 items, the stage palette 1.
TEST_F(DefinitionTest, PaletteReferencesAreBroughtIntoTheirPalettes) {
    m_Common.m_Items.resize(4);
    struct cCase {
        int source, index;
        int expectedSource, expectedIndex;
    };
    for (const cCase& c : {cCase{1, 3, 1, 3}, {1, 4, 0, 0}, {1, -1, 0, 0}, {2, 0, 2, 0}, {2, 1, 0, 0}, {0, 9, 0, 9},
                           {3, 9, 3, 9}}) {
        cBlockData block;
        block.m_nItemSrc = static_cast<std::uint8_t>(c.source);
        block.m_nItemIndex = static_cast<std::int16_t>(c.index);
        block.ValidateItemRef();
        EXPECT_EQ(block.m_nItemSrc, c.expectedSource) << c.source << " " << c.index;
        EXPECT_EQ(block.m_nItemIndex, c.expectedIndex) << c.source << " " << c.index;
    }

    // アイテムの取得 from the stage palette (item command 9) and a shot that
    // gives a common item past the end, inside a character's flow.
    cItemData item = ReadFixture<cItemData>("item", R"({"m_CommandList": [{"m_bItem": 1, "m_nType": 9,
        "m_Params": [1, 5]}, {"m_bItem": 1, "m_nType": 9, "m_Params": [0, 3]}]})");
    item.ValidateCommands();
    EXPECT_EQ(item.m_CommandList[0].m_Params, (cVector<std::int32_t>{1, 1}));
    EXPECT_EQ(item.m_CommandList[1].m_Params, (cVector<std::int32_t>{0, 3}));
    cCharaData chara = ReadFixture<cCharaData>("chara", R"({"m_FlowList": [{"m_CommandList": [{"m_nType": 11,
        "shot": {"m_nItemSrc": 1, "m_nItemIndex": 4}}]}]})");
    ASSERT_TRUE(chara.m_FlowList[0].m_CommandList[0].m_pShot);
    EXPECT_EQ(chara.m_FlowList[0].m_CommandList[0].m_pShot->m_nItemSrc, 1);
    chara.ValidateFlows();
    EXPECT_EQ(chara.m_FlowList[0].m_CommandList[0].m_pShot->m_nItemSrc, 0);
    EXPECT_EQ(chara.m_FlowList[0].m_CommandList[0].m_pShot->m_nItemIndex, 0);
}

TEST_F(DefinitionTest, DefinitionsWrittenReadBackEqual) {
    cCharaData chara = ReadFixture<cCharaData>("chara", R"({"m_nMaxHP": 30, "m_strName": "敵\u30bd",
        "m_nHeldItem": -1, "m_Inherit": [1, 0, 1],
        "m_CondList": [{"m_nKind": 4, "m_nValue": 3}],
        "m_FlowList": [{"m_nTrigger": 4, "m_CommandList": [
            {"m_nType": 2, "move": {"m_nSpeed": 30, "m_dTurnFactor": 0.1}},
            {"m_nType": 11, "shot": {"m_nPower": 4}, "m_SubFlows": [{"m_CommandList": [{"m_nType": 1}]}]}]}]})");
    cItemData item = ReadFixture<cItemData>("item", R"({"m_nImage": 1, "m_CondList": [{"m_nKind": 2}],
        "m_CommandList": [{"m_bItem": 1, "m_nType": 5, "move": {"m_nDirection": 3}}]})");
    cBlockData block = ReadFixture<cBlockData>("block", R"({"m_nImage": 2, "m_nSpecial": 1, "m_nSpecialParam": 4,
        "m_CondList": [{"m_nKind": 7}, {"m_nKind": 1}]})");
    ASSERT_TRUE(chara.Save("chara.dat") && item.Save("item.dat") && block.Save("block.dat"));
    cCharaData chara2;
    cItemData item2;
    cBlockData block2;
    ASSERT_TRUE(chara2.Load("chara.dat") && item2.Load("item.dat") && block2.Load("block.dat"));
    EXPECT_EQ(Dump(chara2), Dump(chara));
    EXPECT_EQ(Dump(item2), Dump(item));
    EXPECT_EQ(Dump(block2), Dump(block));
    EXPECT_EQ(chara2.m_FlowList[0].m_CommandList[1].m_SubFlows.size(), 1u);
}

TEST(CharaOffsets, AreStepTimesCopyPlusOffsetMirroredWhenFacingRight) {
    cCharaData chara;
    chara.m_nCopyOffX = 8;
    chara.m_nCopyOffXStep = -4;
    chara.m_bCopyMirrorX = 1;
    chara.m_nCopyOffY = -2;
    chara.m_nCopyOffYStep = 3;
    EXPECT_EQ(chara.GetOffsetX(3, 1), 4);
    EXPECT_EQ(chara.GetOffsetX(3, 0), -4);
    EXPECT_EQ(chara.GetOffsetX(0, 1), -8);
    EXPECT_EQ(chara.GetOffsetY(2, 1), 4);
    chara.m_bCopyMirrorY = 1;
    EXPECT_EQ(chara.GetOffsetY(2, 1), -4);
    EXPECT_EQ(chara.GetOffsetY(2, 0), 4);
}

}  // namespace
