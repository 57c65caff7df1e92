// The stage record: a new stage, the values derived from the hit-judgement
// level, the ranges and sizes a read brings into line, the hero, a write
// read back, and palettes resolved against the stage being read.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "data/reference_files.h"
#include "stage_fixture.h"

namespace {

using stagetest::Dump;
using stagetest::StageTest;
using stagetest::WriteFixture;

bool LogHas(const std::string& text) {
    return testfiles::Read("Report_Game.txt").find(text) != std::string::npos;
}

TEST_F(StageTest, ANewStage) {
    const cStageData stage;
    EXPECT_EQ(stage.m_nFrameRate, 60);
    EXPECT_EQ(stage.m_nTimerStart, 200);
    EXPECT_EQ(stage.m_nTimerWarn, 20);
    EXPECT_EQ(stage.m_dGravity, 0.4);
    EXPECT_EQ(stage.m_nHitLevel, 10);
    EXPECT_EQ(stage.m_nSubSteps, 10);
    EXPECT_EQ(stage.m_bLayered + stage.m_bStatusBar + stage.m_bStartBanner + stage.m_bClearPicture +
                  stage.m_bGameOverPicture + stage.m_bOnScreenOnly,
              6);
    EXPECT_EQ(stage.m_nHeroAgainstTime, 30);
    EXPECT_EQ(stage.m_nCharaAgainstTime, 30);
    EXPECT_EQ(stage.m_nEditorValue3, 1);
    EXPECT_EQ(stage.m_nHeroShotBoxW, 12);
    EXPECT_EQ(stage.m_nHeroShotBoxH, 8);
    EXPECT_EQ(stage.m_nCharaShotBoxW, 30);
    EXPECT_EQ(stage.m_nItemW, 28);
    EXPECT_EQ(stage.m_nCharaShotH, 16);
    EXPECT_EQ(stage.m_RankKinds, (cVector<std::int32_t>{1, 1, 1, 1, 1}));
    const std::vector<std::vector<std::int32_t>> limits = {
        {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0},
        {1, 1, 1, 1, 0, 0, 0, 0}, {1, 1, 1, 1, 10, 10, 10, 10}};
    for (std::size_t i = 0; i < limits.size(); ++i) {
        const cScreenOutData& l = stage.m_ScreenOut[i];
        EXPECT_EQ((std::vector<std::int32_t>{l.m_bLeft, l.m_bRight, l.m_bTop, l.m_bBottom, l.m_nLeft, l.m_nRight,
                                             l.m_nTop, l.m_nBottom}),
                  limits[i])
            << i;
    }
    ASSERT_EQ(stage.m_Backgrounds.size(), 1u);
    EXPECT_EQ(stage.m_Backgrounds[0].m_nFillKind, 1);
    EXPECT_EQ(stage.m_Backgrounds[0].m_nColor, 16);
    EXPECT_EQ(stage.m_Backgrounds[0].m_dFactorX, 0.1);
    EXPECT_EQ(stage.m_PaletteBlocks.size(), 1u);
    EXPECT_EQ(stage.m_PaletteCharas.size(), 1u);
    EXPECT_EQ(stage.m_PaletteItems.size(), 1u);
    EXPECT_TRUE(stage.m_Blocks.empty() && stage.m_Charas.empty() && stage.m_Items.empty());
    EXPECT_EQ(stage.m_bLoaded, 0);
}

// Levels 1-10: n sub-steps of 6 pixels; 11-19: n = level - 10 sharing 60
// pixels a frame. A level below 1 is read as 1 (one log line); a level above
// 19 follows the first rule.
TEST_F(StageTest, HitJudgementLevels) {
    // level, stored level, n, limit per frame, limit per sub-step
    const std::vector<std::tuple<int, int, int, double, double>> levels = {
        {1, 1, 1, 6, 6},    {3, 3, 3, 18, 6},       {10, 10, 10, 60, 6}, {11, 11, 1, 60, 60},
        {15, 15, 5, 60, 12}, {19, 19, 9, 60, 60.0 / 9}, {0, 1, 1, 6, 6},     {-7, 1, 1, 6, 6},
        {20, 20, 20, 120, 6}};
    for (const auto& [level, stored, n, perFrame, perStep] : levels) {
        cStageData stage;
        stage.m_dGravity = 0.5;
        stage.SetHitJudgeLevel(level);
        EXPECT_EQ(stage.m_nHitLevel, stored) << level;
        EXPECT_EQ(stage.m_nSubSteps, n) << level;
        EXPECT_EQ(stage.m_dSubSteps, n) << level;
        EXPECT_EQ(stage.m_dSubSteps2, n * n) << level;
        EXPECT_EQ(stage.m_dSpeedLimit, perFrame) << level;
        EXPECT_EQ(stage.m_dSpeedLimitStep, perStep) << level;
        EXPECT_EQ(stage.m_dGravityStep, 0.5 / (n * n)) << level;
        EXPECT_EQ(stage.m_nSubSteps8, 8 * n) << level;
        EXPECT_EQ(stage.m_nTenth, 6 * n) << level;
    }
    EXPECT_TRUE(LogHas("level -7 is below 1")) << testfiles::Read("Report_Game.txt");
}

TEST_F(StageTest, NormalizeCutsTheScrollRangesAndTheMusic) {
    // width, height, ranges in, ranges out (left, right, top, bottom)
    struct Case {
        std::int32_t width, height;
        std::vector<std::int32_t> in, out;
    };
    const std::vector<Case> cases = {
        {30, 20, {3, 100, 2, 100}, {3, 29, 2, 19}},
        {30, 20, {25, 29, 9, 10}, {10, 29, 5, 10}},
        {10, 8, {0, 9, 0, 7}, {-10, 9, -7, 7}},  // narrower than one screen
        {0, 0, {0, 0, 0, 0}, {-20, -1, -15, -1}},
    };
    for (const Case& c : cases) {
        cStageData stage;
        stage.m_nMapWidth = c.width;
        stage.m_nMapHeight = c.height;
        stage.m_nRangeLeft = c.in[0];
        stage.m_nRangeRight = c.in[1];
        stage.m_nRangeTop = c.in[2];
        stage.m_nRangeBottom = c.in[3];
        EXPECT_EQ(stage.Normalize(), 1);
        EXPECT_EQ((std::vector<std::int32_t>{stage.m_nRangeLeft, stage.m_nRangeRight, stage.m_nRangeTop,
                                             stage.m_nRangeBottom}),
                  c.out)
            << c.width << " x " << c.height;
    }
    // The small project has 3 pieces of music.
    for (const auto& [bgm, kept] : std::vector<std::pair<std::int32_t, std::int32_t>>{{2, 2}, {3, 0}, {-1, 0}}) {
        cStageData stage;
        stage.m_nBgm = bgm;
        stage.Normalize();
        EXPECT_EQ(stage.m_nBgm, kept) << bgm;
    }
}

// The play scene numbers the map's cells with a margin of 10 blocks on each
// side and a power-of-two row pitch in 32 bits: a size that it cannot
// number, or a negative one, is a damaged file, which loads as one that
// cannot be read.
TEST_F(StageTest, MapSizesThatCannotBePlayedAreDamage) {
    const std::vector<std::tuple<std::int32_t, std::int32_t, bool>> sizes = {
        {0, 0, true},           {500, 100, true},       {-1, 15, false},         {20, -1, false},
        {(1 << 26) - 20, 11, true}, {(1 << 26) - 20, 12, false}, {(1 << 26) - 19, 0, false},
        {20, (1 << 25) - 21, true}, {20, (1 << 25) - 20, false}, {0x7FFFFFFF, 1, false},
        {-0x7FFFFFFF - 1, -0x7FFFFFFF - 1, false}};
    for (const auto& [width, height, usable] : sizes) {
        cStageData stage;
        stage.m_nMapWidth = width;
        stage.m_nMapHeight = height;
        EXPECT_EQ(stage.Normalize(), usable ? 1 : 0) << width << " x " << height;
        ASSERT_TRUE(stage.Save("size.lvl7_000"));
        cStageData read;
        EXPECT_EQ(read.Load("size.lvl7_000"), usable) << width << " x " << height;
        EXPECT_EQ(read.Damaged(), !usable);
    }
    EXPECT_TRUE(LogHas("a map of -1 x 15 blocks cannot be played")) << testfiles::Read("Report_Game.txt");
}

TEST_F(StageTest, TheHeroIsTheFirstPlacedHeroWithAnImage) {
    // (image, kind) of each placed character, and the hero found
    const std::vector<std::pair<std::vector<std::pair<int, int>>, std::int32_t>> cases = {
        {{}, -1},
        {{{0, 0}}, -1},  // a hero without image does not count
        {{{5, 1}, {3, 2}}, -1},
        {{{5, 1}, {0, 0}, {2, 0}, {4, 0}}, 2},
        {{{1, 0}}, 0}};
    for (const auto& [charas, hero] : cases) {
        cStageData stage;
        for (const auto& [image, kind] : charas) {
            stage.m_Charas.push_back(DefaultChara());
            stage.m_Charas.back().m_nImage = static_cast<std::int16_t>(image);
            stage.m_Charas.back().m_nKind = static_cast<std::uint8_t>(kind);
        }
        EXPECT_EQ(stage.FindHero(), hero);
        EXPECT_EQ(stage.HasHero(), hero != -1);
    }
}

// A stage holding something in every list: written, read again, equal.
TEST_F(StageTest, WrittenAndReadAgainIsTheSameStage) {
    cStageData stage;
    stage.m_nMapWidth = 64;
    stage.m_nMapHeight = 30;
    stage.m_nRangeRight = 50;
    stage.m_dGravity = 0.75;
    stage.SetHitJudgeLevel(13);
    stage.m_nBorderX = 64 * 32;
    stage.m_strName = "名前\r";
    stage.m_RankKinds = {1, 0, 0, 1, 1};
    stage.m_ScreenOut[2].Set(1, 0, 1, 0, 3, 4, 5, 6);
    ResetBlockList(stage.m_PaletteBlocks, 3);
    stage.m_PaletteBlocks[2].m_nImage = 8;
    stage.m_PaletteBlocks[2].m_strName = "ブロック";
    ResetItemList(stage.m_PaletteItems, 4);
    stage.m_PaletteItems[3].m_nImage = 2;
    stage.m_PaletteBlocks[2].m_nItemSrc = 2;
    stage.m_PaletteBlocks[2].m_nItemIndex = 3;
    for (std::int16_t i = 0; i < 5; ++i) {
        stage.m_Blocks.push_back(stage.m_PaletteBlocks[2]);
        stage.m_Blocks.back().m_nCol = i;
        stage.m_Blocks.back().m_nRow = static_cast<std::int16_t>(29 - i);
    }
    stage.m_Charas.push_back(DefaultChara());
    stage.m_Charas[0].m_nImage = 1;
    stage.m_Charas[0].m_nKind = 0;
    stage.m_Charas[0].m_nHeldItem = -1;
    stage.m_Items.push_back(stage.m_PaletteItems[3]);
    stage.m_Backgrounds.resize(3);
    stage.m_Backgrounds[1].m_strImage = "bmp\\sky.bmp";
    stage.m_Backgrounds[2].m_dOffsetY = -1.5;
    stage.m_StageTexts.resize(2);
    stage.m_StageTexts[1].m_strText = "メモ";
    ASSERT_TRUE(stage.Save("round.lvl7_000"));

    const std::string bytes = testfiles::Read("round.lvl7_000");
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string("\x15\xCD\x5B\x07", 4));
    EXPECT_EQ(bytes.substr(0, 4), std::string("\xD9\x00\x00\x00", 4));
    // N = 97 raw members of 412 bytes, after the version word.
    EXPECT_EQ(bytes.substr(4, 4), std::string("\x61\x00\x00\x00", 4));
    EXPECT_EQ(bytes.substr(8 + 412, 4), std::string("\x01\x00\x00\x00", 4)) << "M = 1";

    cStageData read;
    ASSERT_TRUE(read.Load("round.lvl7_000"));
    EXPECT_EQ(Dump(read), Dump(stage));
    EXPECT_EQ(reference::Written(read), bytes);
}

// Entry 0 of each palette list is the fixed empty definition, whatever the
// file holds there; a list of one entry gets a second.
TEST_F(StageTest, PaletteListsAfterARead) {
    WriteFixture(R"({"m_PaletteBlocks": [{"m_nImage": 7, "m_strName": "x", "m_nSolid": 2}],
                     "m_PaletteCharas": [{"m_nImage": 3, "m_nMaxHP": 99}, {"m_nImage": 4}],
                     "m_PaletteItems": []})",
                 "palette.dat");
    cStageData stage;
    ASSERT_TRUE(stage.Load("palette.dat"));
    ASSERT_EQ(stage.m_PaletteBlocks.size(), 2u);
    ASSERT_EQ(stage.m_PaletteCharas.size(), 2u);
    ASSERT_EQ(stage.m_PaletteItems.size(), 2u);
    cBlockData emptyBlock = DefaultBlock();
    emptyBlock.Validate();
    EXPECT_EQ(reference::Written(stage.m_PaletteBlocks[0]), reference::Written(emptyBlock));
    EXPECT_EQ(stage.m_PaletteBlocks[0].m_nImage, 0);
    EXPECT_TRUE(stage.m_PaletteBlocks[0].m_strName.empty());
    EXPECT_EQ(stage.m_PaletteCharas[0].m_nImage, 0);
    EXPECT_EQ(stage.m_PaletteCharas[0].m_nMaxHP, 10);
    EXPECT_EQ(stage.m_PaletteCharas[1].m_nImage, 4);
    EXPECT_EQ(stage.m_PaletteBlocks[1].m_nImage, 0) << "the entry added is a default one";
}

// Templates and references into the stage palette resolve against the
// palette of the stage being read: one with many entries read after one
// with few keeps what lies in its own palette, and the stage with few read
// again loses it.
TEST_F(StageTest, ReferencesResolveAgainstThePaletteOfTheStageBeingRead) {
    // Five palette blocks (the fourth inherits its image from the second),
    // six items; placed blocks that take the image of palette block 4 and
    // give item 5 of the stage palette.
    const std::string inherit = "[0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0]";
    WriteFixture(R"({"m_PaletteBlocks": [{}, {"m_nImage": 3}, {"m_nImage": 4},
                       {"m_nTplSrc": 2, "m_nTplIndex": 1, "m_Inherit": )" + inherit +
                     R"(, "m_nImage": 9},
                       {"m_nTplSrc": 2, "m_nTplIndex": 4, "m_Inherit": )" + inherit +
                     R"(, "m_nImage": 6, "m_nItemSrc": 2, "m_nItemIndex": 5}],
                     "m_PaletteItems": [{}, {}, {}, {}, {}, {"m_nImage": 8}],
                     "m_Blocks": [{"m_nTplSrc": 2, "m_nTplIndex": 3, "m_Inherit": )" + inherit +
                     R"(, "m_nImage": 1, "m_nItemSrc": 2, "m_nItemIndex": 5}],
                     "m_Charas": [{"m_nImage": 1, "m_nKind": 0, "m_nTplSrc": 2, "m_nTplIndex": 2,
                                   "m_Inherit": [1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]}],
                     "m_PaletteCharas": [{}, {}, {"m_nImage": 2, "m_strName": "雛形"}]})",
                 "many.dat");
    WriteFixture(R"({"m_Blocks": [{"m_nTplSrc": 2, "m_nTplIndex": 3, "m_nImage": 1, "m_nItemSrc": 2, "m_nItemIndex": 5}],
                     "m_Charas": [{"m_nImage": 1, "m_nKind": 0, "m_nTplSrc": 2, "m_nTplIndex": 2}]})",
                 "few.dat");

    cStageData stage;
    ASSERT_TRUE(stage.Load("few.dat"));
    ASSERT_TRUE(stage.Load("many.dat"));
    EXPECT_EQ(stage.m_PaletteBlocks[3].m_nImage, 3) << "inherited from entry 1, read before it";
    EXPECT_EQ(stage.m_PaletteBlocks[4].m_nTplSrc, 0) << "itself as template: out of the entries read";
    EXPECT_EQ(stage.m_PaletteBlocks[4].m_nImage, 6);
    EXPECT_EQ(stage.m_PaletteBlocks[4].m_nItemSrc, 2);
    EXPECT_EQ(stage.m_PaletteBlocks[4].m_nItemIndex, 5);
    ASSERT_EQ(stage.m_Blocks.size(), 1u);
    EXPECT_EQ(stage.m_Blocks[0].m_nImage, 3) << "the image of palette block 3";
    EXPECT_EQ(stage.m_Blocks[0].m_nTplSrc, 2);
    EXPECT_EQ(stage.m_Blocks[0].m_nItemSrc, 2);
    EXPECT_EQ(stage.m_Blocks[0].m_nItemIndex, 5);
    ASSERT_EQ(stage.m_Charas.size(), 1u);
    EXPECT_EQ(stage.m_Charas[0].m_strName, "雛形");

    ASSERT_TRUE(stage.Load("few.dat"));
    ASSERT_EQ(stage.m_Blocks.size(), 1u);
    EXPECT_EQ(stage.m_Blocks[0].m_nTplSrc, 0);
    EXPECT_EQ(stage.m_Blocks[0].m_nImage, 1);
    EXPECT_EQ(stage.m_Blocks[0].m_nItemSrc, 0);
    EXPECT_EQ(stage.m_Blocks[0].m_nItemIndex, 0);
    EXPECT_EQ(stage.m_Charas[0].m_nTplSrc, 0);
    EXPECT_TRUE(stage.m_Charas[0].m_strName.empty());

    // The reference reads both as the game does.
    const std::vector<std::string> reference = stagetest::ReferenceDumps(m_Context, {"few.dat", "many.dat"}, true);
    ASSERT_EQ(reference.size(), 2u);
    cStageData again;
    EXPECT_EQ(stagetest::LoadAndDump(again, "few.dat"), reference[0]);
    EXPECT_EQ(stagetest::LoadAndDump(again, "many.dat"), reference[1]);
}

}  // namespace
