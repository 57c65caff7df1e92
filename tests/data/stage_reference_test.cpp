// The stage file held against the Python reference: a stage of the current
// version reads to the reference's values and is written back byte for
// byte; files of every version where the layout or a conversion changes read
// as the reference reads them, also in place after another stage; cut and
// damaged files read the same on both sides.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/reference_files.h"
#include "stage_fixture.h"

namespace {

using stagetest::Dump;
using stagetest::LoadAndDump;
using stagetest::ReferenceDumps;
using stagetest::StageTest;
using stagetest::WriteFixture;

// Every raw member a value of its own, so that two swapped members show;
// the values are in range, and the derived ones those of level 15 with a
// gravity of 0.5, so that reading repairs nothing and writing gives the
// file again. Entry 0 of each palette list is the empty definition (an
// empty block is passable), and every reference lies in range.
std::string StageValues(bool withFlows, int rankKinds) {
    const std::string kinds = rankKinds == 5 ? "[1, 0, 1, 1, 0]" : "[0, 1, 1]";
    return std::string(R"({
  "m_nMapWidth": 40, "m_nEditorValue1": 7, "m_nEditorValue2": -8, "m_nMapHeight": 18,
  "m_bRangeLeft": 1, "m_bRangeRight": 1, "m_bRangeTop": 1, "m_bRangeBottom": 0,
  "m_nRangeLeft": 2, "m_nRangeRight": 35, "m_nRangeTop": 1, "m_nRangeBottom": 16,
  "m_nFrameRate": 50, "m_bTimer": 1, "m_nTimerStart": 300, "m_nTimerWarn": 30,
  "m_bAutoScrollX": 1, "m_bAutoScrollY": 0, "m_nAutoScrollX": 15, "m_nAutoScrollY": -3,
  "m_dGravity": 0.5, "m_nHitLevel": 15, "m_nAttackJudges": 2, "m_nBgm": 2, "m_bBgmLoop": 0, "m_bKeepBgm": 1,
  "m_bLayered": 0, "m_bTakeOver": 1, "m_bHandOver": 1, "m_bStatusBar": 0, "m_bAutoAdvance": 1,
  "m_bStartBanner": 0, "m_bClearPicture": 0, "m_bGameOverPicture": 0,
  "m_nHeroBodyW": 20, "m_nHeroBodyH": 28, "m_nHeroBodyFlyW": 18, "m_nHeroBodyFlyH": 14,
  "m_nHeroCharaBoxW": 15, "m_nHeroCharaBoxH": 23, "m_nHeroCharaBoxFlyW": 13, "m_nHeroCharaBoxFlyH": 11,
  "m_nHeroShotBoxW": 10, "m_nHeroShotBoxH": 7, "m_nHeroItemBoxW": 21, "m_nHeroItemBoxH": 22,
  "m_bHeroBodyBottom": 0, "m_bHeroBodyFlyBottom": 1, "m_bHeroCharaBoxBottom": 0, "m_bHeroCharaBoxFlyBottom": 1,
  "m_nShowBody": 2, "m_nShowCharaBox": 1, "m_nShowShotBox": 2, "m_nShowItemBox": 1,
  "m_nColorBody": 3, "m_nColorCharaBox": 4, "m_nColorShotBox": 6, "m_nColorItemBox": 7,
  "m_nCharaBodyW": 17, "m_nCharaBodyH": 25, "m_nCharaBodyFlyW": 19, "m_nCharaBodyFlyH": 13,
  "m_nCharaBoxW": 11, "m_nCharaBoxH": 26, "m_nCharaBoxFlyW": 9, "m_nCharaBoxFlyH": 12,
  "m_nCharaShotBoxW": 31, "m_nCharaShotBoxH": 29, "m_bCharaBodyBottom": 0, "m_bCharaBodyFlyBottom": 1,
  "m_bCharaBoxBottom": 0, "m_bCharaBoxFlyBottom": 1, "m_nItemW": 27, "m_nItemH": 26,
  "m_nShotAttackW": 14, "m_nShotAttackH": 13, "m_nShotW": 12, "m_nShotH": 11,
  "m_nCharaShotAttackW": 10, "m_nCharaShotAttackH": 9, "m_nCharaShotW": 8, "m_nCharaShotH": 6,
  "m_nEditorValue3": 4, "m_nBorderX": 1280, "m_nBorderY": 576,
  "m_nSubSteps": 5, "m_dSubSteps": 5.0, "m_dSubSteps2": 25.0, "m_dSpeedLimit": 60.0, "m_dGravityStep": 0.02,
  "m_dSpeedLimitStep": 12.0, "m_nSubSteps8": 40, "m_bOnScreenOnly": 0, "m_nHeroAgainstTime": 20,
  "m_nHeroInvincibleTime": 60, "m_nCharaAgainstTime": 15, "m_nCharaInvincibleTime": 5,
  "m_strName": "ステージ\u30bd", "m_RankKinds": )") +
           kinds + R"(,
  "m_ScreenOut": [
    {"m_bLeft": 1, "m_bRight": 0, "m_bTop": 1, "m_bBottom": 0, "m_nLeft": 2, "m_nRight": 3, "m_nTop": 4, "m_nBottom": 5},
    {"m_bLeft": 0, "m_bRight": 1, "m_bTop": 0, "m_bBottom": 1, "m_nLeft": 6, "m_nRight": 7, "m_nTop": 8, "m_nBottom": 9},
    {"m_bLeft": 1, "m_bRight": 1, "m_bTop": 0, "m_bBottom": 0, "m_nLeft": -1, "m_nRight": 0, "m_nTop": 11, "m_nBottom": 12},
    {"m_bLeft": 0, "m_bRight": 0, "m_bTop": 1, "m_bBottom": 1, "m_nLeft": 13, "m_nRight": 14, "m_nTop": 15, "m_nBottom": 16},
    {"m_bLeft": 1, "m_bRight": 0, "m_bTop": 0, "m_bBottom": 1, "m_nLeft": 17, "m_nRight": 18, "m_nTop": 19, "m_nBottom": 20}],
  "m_PaletteBlocks": [{"m_nSolid": 0}, {"m_nImage": 5, "m_nSolid": 2, "m_strName": "壁", "m_nItemSrc": 2, "m_nItemIndex": 1},
                      {"m_nImage": 9, "m_nImageSrc": 4, "m_nLayer": 3, "m_nItemSrc": 1, "m_nItemIndex": 3, "m_bFixed": 1}],
  "m_PaletteCharas": [{}, {"m_nImage": 4, "m_nKind": 1, "m_nMaxHP": 30, "m_strName": "敵"}],
  "m_PaletteItems": [{}, {"m_nImage": 2, "m_nTakeKind": 1, "m_strName": "コイン"}],
  "m_Blocks": [{"m_nCol": 0, "m_nRow": 17, "m_nImage": 5}, {"m_nCol": 39, "m_nRow": 17, "m_nImage": 6, "m_nSolid": 2},
               {"m_nCol": 5, "m_nRow": 2, "m_nImage": 1, "m_nItemSrc": 2, "m_nItemIndex": 1}],
  "m_Charas": [{"m_nCol": 3, "m_nRow": 16, "m_nHeldItem": -1, "m_nImage": 1, "m_nKind": 0, "m_strName": "主人公")" +
           (withFlows ? R"(,
                "m_FlowList": [{"m_nId": 1, "m_nTrigger": 3, "m_CommandList": [{"m_nType": 1, "m_nTime": 4}]}])"
                      : "") +
           R"(},
               {"m_nCol": 10, "m_nRow": 16, "m_nHeldItem": 0, "m_nImage": 4, "m_nFacing": 1, "m_nMaxHP": 5}],
  "m_Items": [{"m_nCol": 8, "m_nRow": 12, "m_nImage": 2, "m_nPlaceOffX": 4}],
  "m_Backgrounds": [{"m_bShow": 0, "m_nFillKind": 0, "m_nColor": 20, "m_nDepth": 1, "m_dFactorX": 0.25,
                     "m_dFactorY": 0.5, "m_bAutoX": 1, "m_bAutoY": 0, "m_strImage": "bmp\\back.bmp",
                     "m_dOffsetX": 3.5, "m_dOffsetY": -2.25},
                    {"m_nFillKind": 1, "m_nColor": 16}],
  "m_StageTexts": ["テキスト", "", "two"]
})";
}

class StageReferenceTest : public StageTest {
protected:
    // The stage read into a fresh stage object, as the loader reads it.
    static std::string Fresh(const std::string& file) {
        cStageData stage;
        return LoadAndDump(stage, file);
    }
};

TEST_F(StageReferenceTest, CurrentVersionReadsAsTheReferenceAndWritesBackByteForByte) {
    WriteFixture(StageValues(true, 5), "stage.lvl7_000");
    const std::vector<std::string> reference = ReferenceDumps(m_Context, {"stage.lvl7_000"});
    ASSERT_EQ(reference.size(), 1u);

    cStageData stage;
    ASSERT_TRUE(stage.Load("stage.lvl7_000"));
    EXPECT_EQ(Dump(stage), reference[0]);
    const std::string written = reference::Written(stage);
    EXPECT_EQ(written, testfiles::Read("stage.lvl7_000"));
    ASSERT_GE(written.size(), 4u);
    EXPECT_EQ(written.substr(written.size() - 4), std::string("\x15\xCD\x5B\x07", 4));
}

// The versions at which a member, a layout or a conversion begins, and the
// ones just before.
TEST_F(StageReferenceTest, EveryVersionReadsAsTheReference) {
    const std::vector<int> old = {60, 61, 62, 124, 125, 154, 155, 165, 166, 172, 173, 174, 180};
    const std::vector<int> recent = {181, 182, 183, 184, 198, 199, 200, 216, 217};
    std::vector<std::string> files;
    for (const auto& [versions, kinds] : {std::pair{old, 3}, std::pair{recent, 5}}) {
        testfiles::Write("stage_values.json", StageValues(false, kinds));
        std::string arguments = "write-all stage_values.json v";
        for (const int v : versions) {
            arguments += " " + std::to_string(v);
            files.push_back("v" + std::to_string(v) + ".dat");
        }
        stagetest::RunStage(arguments);
    }
    const std::vector<std::string> reference = ReferenceDumps(m_Context, files);
    ASSERT_EQ(reference.size(), files.size());
    for (std::size_t i = 0; i < files.size(); ++i) EXPECT_EQ(Fresh(files[i]), reference[i]) << files[i];

    // The cases that matter most, beside the reference's word.
    const auto load = [](const std::string& file) {
        cStageData stage;
        EXPECT_TRUE(stage.Load(file)) << file;
        return stage;
    };
    const cStageData v180 = load("v180.dat");
    EXPECT_EQ(v180.m_RankKinds, (cVector<std::int32_t>{0, 1, 1, 0, 0}));
    const cStageData v154 = load("v154.dat");
    EXPECT_EQ(v154.m_nHeroCharaBoxFlyW, 15);
    EXPECT_EQ(v154.m_nHeroCharaBoxFlyH, 23);
    EXPECT_EQ(v154.m_nCharaBoxFlyW, 11);
    EXPECT_EQ(v154.m_nCharaBoxFlyH, 26);
    EXPECT_EQ(v154.m_bHeroCharaBoxBottom + v154.m_bHeroCharaBoxFlyBottom + v154.m_bCharaBoxBottom +
                  v154.m_bCharaBoxFlyBottom,
              0);
    EXPECT_EQ(load("v199.dat").m_bKeepBgm, 1);
    EXPECT_EQ(load("v198.dat").m_bKeepBgm, 0);
    EXPECT_EQ(load("v199.dat").m_nColorBody, 5) << "the body boxes came at 200";
    // 172 ends in its last text; 173 carries the marker, read as a word.
    EXPECT_NE(testfiles::Read("v172.dat").substr(testfiles::Read("v172.dat").size() - 4),
              std::string("\x15\xCD\x5B\x07", 4));
    EXPECT_EQ(Fresh("v172.dat"), Fresh("v173.dat"));
    // Before 61 the factors were words, and at 61 the offsets.
    const cStageData v60 = load("v60.dat"), v61 = load("v61.dat");
    for (const cStageData* stage : {&v60, &v61}) {
        ASSERT_EQ(stage->m_Backgrounds.size(), 2u);
        EXPECT_EQ(stage->m_Backgrounds[0].m_bShow, 1);
        EXPECT_EQ(stage->m_Backgrounds[0].m_nColor, 20);
        EXPECT_EQ(stage->m_Backgrounds[0].m_dOffsetX, 0.0);
        EXPECT_EQ(stage->m_Backgrounds[0].m_strImage, "bmp\\back.bmp");
    }
    EXPECT_EQ(v60.m_Backgrounds[0].m_dFactorX, 0.1);
    EXPECT_EQ(v61.m_Backgrounds[0].m_dFactorX, 0.25);
}

// A stage read in place after another keeps, of the members its version
// lacks, the values the other stage gave them, unless a conversion sets
// them: so every conversion shows, even one that gives a fresh stage's
// default.
TEST_F(StageReferenceTest, AnOldStageReadAfterAnotherKeepsTheMembersItLacks) {
    WriteFixture(StageValues(true, 5), "new.dat");
    WriteFixture(R"({"m_nMapWidth": 25, "m_nMapHeight": 15, "m_RankKinds": [1, 1, 1],
                     "m_Charas": [{"m_nImage": 1, "m_nKind": 0}]})",
                 "old.dat", 124);
    testfiles::Write("stage_values.json", StageValues(false, 3));
    stagetest::RunStage("write-all stage_values.json v 154 165 180");
    testfiles::Write("stage_values.json", StageValues(false, 5));
    stagetest::RunStage("write-all stage_values.json v 182 183 198 199");
    std::vector<std::string> files;
    for (const char* old : {"old.dat", "v154.dat", "v165.dat", "v180.dat", "v182.dat", "v183.dat", "v198.dat",
                            "v199.dat"}) {
        files.push_back("new.dat");
        files.push_back(old);
    }
    const std::vector<std::string> reference = ReferenceDumps(m_Context, files, true);
    ASSERT_EQ(reference.size(), files.size());

    cStageData stage;
    for (std::size_t i = 0; i < files.size(); ++i) {
        ASSERT_EQ(LoadAndDump(stage, files[i]), reference[i]) << i << " " << files[i];
        if (i == 1) {
            // The switches on the right, above and below came at 125.
            EXPECT_EQ(stage.m_ScreenOut[1].m_bRight, 1);
            EXPECT_EQ(stage.m_ScreenOut[1].m_bBottom, 1);
            EXPECT_EQ(stage.m_ScreenOut[3].m_bTop, 1);
            EXPECT_EQ(stage.m_ScreenOut[1].m_nLeft, 0) << "declared at every version, so read";
            EXPECT_EQ(stage.m_nMapWidth, 25);
            EXPECT_EQ(stage.m_Blocks.size(), 0u) << "every list is rebuilt";
            EXPECT_EQ(stage.m_Charas.size(), 1u);
            EXPECT_EQ(stage.m_Backgrounds.size(), 1u);
            EXPECT_EQ(stage.m_bStatusBar, 1);
            EXPECT_EQ(stage.m_bKeepBgm, 0);
        }
    }
}

// Every prefix of a small stage, and the stage with each count word made as
// large or as negative as it can be, read the same on both sides.
TEST_F(StageReferenceTest, CutAndDamagedFilesReadAsTheReference) {
    const std::vector<std::size_t> offsets = WriteFixture(R"({"m_nMapWidth": 20, "m_nMapHeight": 15,
        "m_strName": "s", "m_PaletteBlocks": [{}, {"m_nImage": 2}], "m_PaletteCharas": [{}], "m_PaletteItems": [],
        "m_Blocks": [{"m_nImage": 2, "m_nCol": 1}], "m_Charas": [{"m_nImage": 1, "m_nKind": 0}],
        "m_Items": [{"m_nImage": 1}], "m_StageTexts": ["t"]})",
                                                          "small.dat");
    const std::string whole = testfiles::Read("small.dat");
    std::vector<std::string> files = reference::CutEverywhere(whole, "cut");
    const std::vector<std::string> damaged = reference::DamageCounts(whole, offsets, "damaged");
    files.insert(files.end(), damaged.begin(), damaged.end());
    // More fields or strings than declared are checked accesses that fail.
    m_bBadAccessExpected = true;

    const std::vector<std::string> reference = ReferenceDumps(m_Context, files);
    ASSERT_EQ(reference.size(), files.size());
    for (std::size_t i = 0; i < files.size(); ++i) ASSERT_EQ(Fresh(files[i]), reference[i]) << files[i];
}

}  // namespace
