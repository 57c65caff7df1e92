// The cast's flows in the sample game's common palette: read back through the
// game's reader they are the flows the generator built, with nothing
// repaired on the way (a silent repair would show as a changed value).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/common_palette/common_palette.h"
#include "data/data_path.h"
#include "data/database/database.h"
#include "data/flow/command_info.h"
#include "data/project_read_context.h"
#include "data/system/system_data.h"
#include "platform/base/log.h"
#include "sample/catalogue.h"
#include "sample/common_palette.h"
#include "sample/flows.h"
#include "sample/project.h"
#include "support/files.h"
#include "tools/sample_folder.h"

namespace {

class SampleFlows : public samplefolder::ProjectTest {
protected:
    static const cVector<cEdFlow>& Flows(const char* name) {
        return VecAt(g_CommonPalette.m_Charas, sample::PaletteCharaIndex(name)).m_FlowList;
    }
};

std::vector<int> Types(const cEdFlow& flow) {
    std::vector<int> types;
    for (const cEdCommand& command : flow.m_CommandList) types.push_back(command.m_nType);
    return types;
}

void ExpectSameCommand(const cEdCommand& read, const cEdCommand& built) {
    EXPECT_EQ(read.m_bItem, 0);
    EXPECT_EQ(read.m_nType, built.m_nType);
    EXPECT_EQ(read.m_Params, built.m_Params);
    EXPECT_EQ(read.m_strText, built.m_strText);
    EXPECT_EQ(read.m_nTime, built.m_nTime);
    EXPECT_EQ(read.m_nSound, built.m_nSound);
    EXPECT_EQ(read.m_nAnime, built.m_nAnime);
    EXPECT_EQ(read.m_bNoWait, built.m_bNoWait);
    ASSERT_EQ(static_cast<bool>(read.m_pMove), static_cast<bool>(built.m_pMove));
    if (read.m_pMove) {
        EXPECT_EQ(read.m_pMove->m_nDirection, built.m_pMove->m_nDirection);
        EXPECT_EQ(read.m_pMove->m_nSpeed, built.m_pMove->m_nSpeed);
    }
    ASSERT_EQ(static_cast<bool>(read.m_pShot), static_cast<bool>(built.m_pShot));
    if (read.m_pShot) {
        EXPECT_EQ(read.m_pShot->m_nGraphic, built.m_pShot->m_nGraphic);
        EXPECT_EQ(read.m_pShot->m_nPerVolley, built.m_pShot->m_nPerVolley);
        EXPECT_EQ(read.m_pShot->m_nSpeed, built.m_pShot->m_nSpeed);
        EXPECT_EQ(read.m_pShot->m_nPower, built.m_pShot->m_nPower);
        EXPECT_EQ(read.m_pShot->m_bAim, built.m_pShot->m_bAim);
    }
}

TEST_F(SampleFlows, EveryCharacterReadsBackWithTheFlowsBuiltForIt) {
    for (const char* name : sample::kCastNames) {
        SCOPED_TRACE(name);
        const cVector<cEdFlow> built = sample::CastFlows(name);
        const cVector<cEdFlow>& read = Flows(name);
        ASSERT_EQ(read.size(), built.size());
        for (std::size_t f = 0; f < read.size(); ++f) {
            SCOPED_TRACE(f);
            EXPECT_EQ(read[f].m_nTrigger, built[f].m_nTrigger);
            EXPECT_EQ(read[f].m_nRunGroup, built[f].m_nRunGroup);
            EXPECT_EQ(read[f].m_bKeyContinuous, built[f].m_bKeyContinuous);
            EXPECT_EQ(read[f].m_nKeyTolerance, built[f].m_nKeyTolerance);
            ASSERT_EQ(read[f].m_KeyCondList.size(), built[f].m_KeyCondList.size());
            for (std::size_t k = 0; k < read[f].m_KeyCondList.size(); ++k) {
                const cEdKeyCondition &r = read[f].m_KeyCondList[k], &b = built[f].m_KeyCondList[k];
                EXPECT_EQ(r.m_Keys, b.m_Keys);
                EXPECT_EQ(r.m_bMirror, b.m_bMirror);
                EXPECT_EQ(r.m_bAnyTime, b.m_bAnyTime);
                EXPECT_EQ(r.m_nMinTime, b.m_nMinTime);
                EXPECT_EQ(r.m_nMaxTime, b.m_nMaxTime);
            }
            ASSERT_EQ(read[f].m_CondList.size(), built[f].m_CondList.size());
            for (std::size_t c = 0; c < read[f].m_CondList.size(); ++c) {
                const cEdCondition &r = read[f].m_CondList[c], &b = built[f].m_CondList[c];
                EXPECT_EQ(r.m_nKind, b.m_nKind);
                EXPECT_EQ(r.m_nValue, b.m_nValue);
                EXPECT_EQ(r.m_nRange, b.m_nRange);
                EXPECT_EQ(r.m_nStatus, b.m_nStatus);
                EXPECT_EQ(r.m_nVarIndex, b.m_nVarIndex);
                EXPECT_EQ(r.m_nOp, b.m_nOp);
                EXPECT_EQ(r.m_bPercent, b.m_bPercent);
            }
            ASSERT_EQ(read[f].m_CommandList.size(), built[f].m_CommandList.size());
            for (std::size_t c = 0; c < read[f].m_CommandList.size(); ++c)
                ExpectSameCommand(read[f].m_CommandList[c], built[f].m_CommandList[c]);
        }
    }
    // Nothing was out of range, so reading repaired and refused nothing.
    EXPECT_EQ(testfiles::Read("Report_Game.txt"), "");
}

TEST_F(SampleFlows, TheCastDoesWhatItsStagesNeed) {
    // The hero: left and right while held, one of them at a time; a dash on
    // a quick double tap toward his front; a jump on Z and a star on X, each
    // on the press alone.
    const cVector<cEdFlow>& hero = Flows("hero");
    ASSERT_EQ(hero.size(), 5u);
    struct KeyFlow {
        std::size_t key;
        bool continuous;
        std::vector<int> types;
    };
    const KeyFlow expected[] = {{1, true, {kCmdStraightMove}}, {2, true, {kCmdStraightMove}},
                                {2, false, {kCmdStraightMove}}, {11, false, {10}}, {12, false, {kCmdShot, kCmdWait}}};
    for (std::size_t i = 0; i < hero.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(hero[i].m_nTrigger, 0);
        ASSERT_GE(hero[i].m_KeyCondList.size(), 1u);
        std::vector<std::uint8_t> keys(kKeyEntryCount, 0);
        keys[expected[i].key] = 1;
        for (const cEdKeyCondition& condition : hero[i].m_KeyCondList)
            EXPECT_EQ(std::vector<std::uint8_t>(condition.m_Keys.begin(), condition.m_Keys.end()), keys);
        EXPECT_EQ(hero[i].m_bKeyContinuous, expected[i].continuous ? 1 : 0);
        EXPECT_EQ(Types(hero[i]), expected[i].types);
    }
    EXPECT_NE(hero[0].m_nRunGroup, 0);
    EXPECT_EQ(hero[1].m_nRunGroup, hero[0].m_nRunGroup);
    const cEdFlow& dash = hero[2];
    EXPECT_EQ(dash.m_nRunGroup, 0);
    ASSERT_EQ(dash.m_KeyCondList.size(), 2u);
    EXPECT_EQ(dash.m_nKeyTolerance, 6);
    for (const cEdKeyCondition& condition : dash.m_KeyCondList) EXPECT_EQ(condition.m_bMirror, 1);
    EXPECT_EQ(dash.m_KeyCondList[0].m_bAnyTime, 0);
    EXPECT_EQ(dash.m_KeyCondList[1].m_bAnyTime, 1);
    EXPECT_EQ(dash.m_CommandList[0].m_pMove->m_nDirection, kDirFront);
    EXPECT_EQ(hero[0].m_CommandList[0].m_pMove->m_nDirection, kDirLeft);
    EXPECT_EQ(hero[1].m_CommandList[0].m_pMove->m_nDirection, kDirRight);
    EXPECT_NE(hero[3].m_CommandList[0].m_nSound, 0);
    EXPECT_GT(hero[4].m_CommandList[0].m_pShot->m_nPower, 0);
    // One star a press: the shot command lasts one tenth.
    EXPECT_EQ(hero[4].m_CommandList[0].m_nTime, 1);

    // The enemies move on their own, from the start.
    for (const char* enemy : {"slime", "bat", "frog", "turret", "spike", "ghost"}) {
        ASSERT_FALSE(Flows(enemy).empty()) << enemy;
        EXPECT_EQ(Flows(enemy)[0].m_nTrigger, 0) << enemy;
        EXPECT_TRUE(Flows(enemy)[0].m_KeyCondList.empty()) << enemy;
    }
    EXPECT_EQ(Types(Flows("turret")[0]), (std::vector<int>{kCmdWait, kCmdShot}));
    // The pellets steer at the hero from the barrel on (主人公を狙う, 軌道変更 0).
    EXPECT_EQ(Flows("turret")[0].m_CommandList[1].m_pShot->m_nSteering, 1);
    EXPECT_EQ(Flows("turret")[0].m_CommandList[1].m_pShot->m_SteerParams[0], 0);
    // A slime shot dead leaves a coin (the common palette's item 1).
    ASSERT_EQ(Flows("slime").size(), 2u);
    EXPECT_EQ(Flows("slime")[1].m_nTrigger, 3);
    EXPECT_EQ(Types(Flows("slime")[1]), (std::vector<int>{kCmdSummonItem}));
    EXPECT_EQ(Flows("slime")[1].m_CommandList[0].m_pShot->m_nSummonIndex, 1);

    // The fairy speaks once, when the hero comes within reach: her flow needs
    // S1 = 0 and sets S1 = 1 without waiting.
    const cVector<cEdFlow>& fairy = Flows("fairy");
    ASSERT_EQ(fairy.size(), 1u);
    ASSERT_EQ(fairy[0].m_CondList.size(), 2u);
    EXPECT_EQ(fairy[0].m_CondList[0].m_nKind, 7);
    EXPECT_EQ(fairy[0].m_CondList[1].m_nKind, 2);
    EXPECT_EQ(fairy[0].m_CondList[1].m_nVarIndex, 1);
    EXPECT_EQ(Types(fairy[0]), (std::vector<int>{kCmdCode, 19, kCmdWait}));
    EXPECT_EQ(fairy[0].m_CommandList[0].m_strText, "S1 = 1");
    EXPECT_EQ(fairy[0].m_CommandList[0].m_bNoWait, 1);
    EXPECT_FALSE(fairy[0].m_CommandList[1].m_strText.empty());

    // King Puni: below half his HP the fury flow, listed first in the run
    // group it shares with his stomp; the screen shakes on each hit; his fall
    // flashes it, runs a code command, holds the game on an explosion and
    // clears the stage.
    const cVector<cEdFlow>& boss = Flows("boss");
    ASSERT_EQ(boss.size(), 4u);
    ASSERT_EQ(boss[0].m_CondList.size(), 1u);
    const cEdCondition& fury = boss[0].m_CondList[0];
    EXPECT_EQ(fury.m_nKind, 4);
    EXPECT_EQ(fury.m_nStatus, 1);
    EXPECT_EQ(fury.m_nOp, 5);
    EXPECT_EQ(fury.m_nValue, 50);
    EXPECT_EQ(fury.m_bPercent, 1);
    EXPECT_TRUE(boss[1].m_CondList.empty());
    EXPECT_NE(boss[0].m_nRunGroup, 0);
    EXPECT_EQ(boss[0].m_nRunGroup, boss[1].m_nRunGroup);
    EXPECT_GT(boss[0].m_CommandList[0].m_pMove->m_nSpeed, boss[1].m_CommandList[0].m_pMove->m_nSpeed);
    EXPECT_EQ(boss[2].m_nTrigger, 1);
    // and calls a bat (the common palette's character 3).
    EXPECT_EQ(Types(boss[2]), (std::vector<int>{kCmdScrEffect, kCmdSummonChara}));
    EXPECT_EQ(boss[2].m_CommandList[1].m_pShot->m_nSummonIndex, 3);
    EXPECT_EQ(boss[2].m_CommandList[0].m_Params[0], sample::kScrFxQuake);
    EXPECT_EQ(boss[3].m_nTrigger, 3);
    EXPECT_EQ(Types(boss[3]), (std::vector<int>{kCmdScrEffect, kCmdCode, kCmdEffect, kCmdStageClear}));
    EXPECT_EQ(boss[3].m_CommandList[2].m_Params[0], sample::kEffectExplosion);
    EXPECT_EQ(boss[3].m_CommandList[2].m_Params[7], 1) << "it holds";
    EXPECT_EQ(boss[3].m_CommandList[0].m_Params[0], sample::kScrFxFlash);
    EXPECT_EQ(boss[3].m_CommandList[1].m_strText, "sys.score = sys.score + 1000");
    // He roars as a stomp ends: the fan's animation, scheduled before it.
    for (std::size_t f : {0u, 1u}) {
        EXPECT_EQ(Types(boss[f]), (std::vector<int>{3, kCmdShot, kCmdWait})) << f;
        EXPECT_EQ(boss[f].m_CommandList[1].m_nAnime, sample::kAnimeRoar) << f;
    }

    // The fan steps by 30 degrees.
    EXPECT_EQ(boss[1].m_CommandList[1].m_pShot->m_PatternParams[0], 30);
    EXPECT_EQ(boss[1].m_CommandList[1].m_pShot->m_nSpread, 0);

    // The two signs at the castle's start are read with Up or Down: two
    // held key-wait messages in a row, the first counting the coins; the
    // controls held, a wait, a held sparkle, a wave, the charm and the
    // boss's tune.
    const cVector<cEdFlow>& guide = Flows("guide");
    ASSERT_EQ(guide.size(), 1u);
    ASSERT_EQ(guide[0].m_KeyCondList.size(), 1u);
    EXPECT_EQ(guide[0].m_KeyCondList[0].m_Keys[3], 1);
    EXPECT_EQ(guide[0].m_CondList.size(), 1u);
    EXPECT_EQ(Types(guide[0]), (std::vector<int>{kCmdMessage, kCmdMessage}));
    for (const cEdCommand& message : guide[0].m_CommandList) {
        EXPECT_EQ(message.m_Params[6], 0) << "until the key";
        EXPECT_EQ(message.m_Params[8], 1) << "held";
    }
    EXPECT_NE(guide[0].m_CommandList[0].m_strText.find("#C1"), std::string::npos);
    EXPECT_EQ(guide[0].m_CommandList[0].m_Params[9], 1) << "expanded";
    const cVector<cEdFlow>& notice = Flows("notice");
    ASSERT_EQ(notice.size(), 1u);
    ASSERT_EQ(notice[0].m_KeyCondList.size(), 1u);
    EXPECT_EQ(notice[0].m_KeyCondList[0].m_Keys[4], 1);
    EXPECT_EQ(Types(notice[0]),
              (std::vector<int>{kCmdPicture, kCmdGameWait, kCmdEffect, kCmdScrEffect, kCmdTakeItem, kCmdBgm}));
    EXPECT_EQ(notice[0].m_CommandList[0].m_Params[0], sample::kPictureControls);
    EXPECT_EQ(notice[0].m_CommandList[0].m_Params[10], 1);
    EXPECT_EQ(notice[0].m_CommandList[2].m_Params[0], sample::kEffectSparkle);
    EXPECT_EQ(notice[0].m_CommandList[3].m_Params[0], sample::kScrFxWave);
    EXPECT_EQ(notice[0].m_CommandList[5].m_Params, (cVector<std::int32_t>{6, 1})) << "the boss's tune, looping";

    // The sign only stands where it is placed; the switch, once the hero is
    // near, erases the eleven cells of the door's column.
    EXPECT_TRUE(Flows("sign").empty());
    const cVector<cEdFlow>& toggle = Flows("switch");
    ASSERT_EQ(toggle.size(), 1u);
    EXPECT_EQ(Types(toggle[0]), (std::vector<int>{kCmdCode, kCmdSummonBlock}));
    const cEdShot& door = *toggle[0].m_CommandList[1].m_pShot;
    EXPECT_EQ(door.m_nBlockSummon, 1);
    EXPECT_EQ(door.m_nPerVolley, 11);
}

}  // namespace
