// Repairs of references (databases on every read and write, palettes once
// they are complete), the parameter counts of the command tables, commands
// outside the tables, and the test-flow policy.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "data/flow/command_info.h"
#include "data/flow/labels.h"
#include "flow_fixture.h"

namespace {

using flowtest::FlowTest;

// Starts from the reset state and then sets the three members the tests vary. Type and parameters
// are taken as given, also when they fit no table, because the repairs are what is tested; a shot
// block is attached by the test itself with NewShot.
cEdCommand Command(bool item, std::int32_t type, std::vector<std::int32_t> params = {}) {
    cEdCommand command;
    command.Reset();
    command.m_bItem = item ? 1 : 0;
    command.m_nType = static_cast<std::int8_t>(type);
    command.m_Params = std::move(params);
    return command;
}

TEST(CommandTables, HoldTheCountsOfEveryKind) {
    const std::int32_t chara[kCharaCommandCount] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 5, 0, 0, 0, 0, 0, 3, 5, 1,
                                                    10, 0, 10, 18, 3, 2, 3, 1, 1, 8, 3, 3, 11, 8, 2, 1, 2, 0};
    for (std::int32_t t = 0; t < kCharaCommandCount; ++t) EXPECT_EQ(g_CharaCommandInfo[t].m_nParamCount, chara[t]) << t;
    EXPECT_EQ(g_CharaCommandInfo[0].m_strName, "");
    EXPECT_EQ(g_CharaCommandInfo[36].m_strName, "コードの実行");
    EXPECT_EQ(g_ItemCommandInfo[0].m_nParamCount, 0);
    EXPECT_EQ(g_ItemCommandInfo[1].m_strName, "フローの変更");
    EXPECT_EQ(g_ItemCommandInfo[1].m_nParamCount, 2);
    // From 2 on an item command is the character command 15 places further: item 7 matches
    // character command 22 and the last, item 21, matches 36. A command inserted in one table
    // alone would break the pairs.
    for (std::int32_t t = 2; t < kItemCommandCount; ++t) {
        EXPECT_EQ(g_ItemCommandInfo[t].m_strName, g_CharaCommandInfo[t + 15].m_strName) << t;
        EXPECT_EQ(g_ItemCommandInfo[t].m_nParamCount, g_CharaCommandInfo[t + 15].m_nParamCount) << t;
    }
    // Compares addresses, as the lookup gives the table's own entry. One past the last type and a
    // negative type give null, and 22 is null for items though character command 22 exists, so the
    // item flag decides which bound holds.
    EXPECT_EQ(FindCommandInfo(false, 36), &g_CharaCommandInfo[36]);
    EXPECT_EQ(FindCommandInfo(false, 37), nullptr);
    EXPECT_EQ(FindCommandInfo(true, 21), &g_ItemCommandInfo[21]);
    EXPECT_EQ(FindCommandInfo(true, 22), nullptr);
    EXPECT_EQ(FindCommandInfo(false, -1), nullptr);
    // The label tables of stored choices end with an empty text: 20 triggers,
    // 13 direction codes.
    std::size_t triggers = 0;
    while (!g_LblTrigger[triggers].empty()) ++triggers;
    // The loop stops only at the empty text, so a table without it would be read past its end. The
    // valid stored triggers are 0 to 19.
    EXPECT_EQ(triggers, 20u);
    std::size_t directions = 0;
    while (!g_LblDirection[directions].empty()) ++directions;
    EXPECT_EQ(directions, 13u);
    // フローの変更: three kinds; "全て削除" then the 26 flow IDs.
    EXPECT_EQ(g_LblFlowChangeKind[2], "削除");
    EXPECT_TRUE(g_LblFlowChangeKind[3].empty());
    EXPECT_EQ(g_LblFlowChangeGroup[0], "全て削除");
    EXPECT_EQ(g_LblFlowChangeGroup[26], "Z");
    EXPECT_TRUE(g_LblFlowChangeGroup[27].empty());
}

struct cValidateCase {
    const char* what;
    bool item;
    std::int32_t type;
    std::vector<std::int32_t> params;
    std::vector<std::int32_t> expected;
};

// Validate brings a list to the table's length, by cutting or by adding zeros, and repairs an
// index that points outside its database. A count is the first invalid index: with three pictures
// 2 stays and 3 becomes 1. The lists here fall back to entry 1, except the anime set, which falls
// back to 0.
TEST_F(FlowTest, ValidateBringsParametersIntoTheTableAndTheDatabases) {
    const cValidateCase cases[] = {
        {"status op with 5", false, kCmdStatusOp, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"warp with 2", false, kCmdWarp, {1, 2}, {}},
        {"flow change keeps 2", true, kItemCmdChangeFlows, {1, 2}, {1, 2}},
        {"wait has none", false, kCmdWait, {1, 2}, {}},
        {"jump cut to 5", false, 10, {1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 4, 5}},
        {"picture at the count", false, kCmdPicture, {3}, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"picture -1", false, kCmdPicture, {-1}, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"picture in range", false, kCmdPicture, {2}, {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"anime set at the count", false, kCmdAnimeSet, {3}, {0}},
        {"anime set item", true, 11, {3}, {0}},
        {"anime at the count", false, kCmdAnime, {5}, {1}},
        {"anime in range", false, kCmdAnime, {4}, {4}},
        // The item flag first: item 12 is アニメの実行, not ソード.
        {"anime item", true, 12, {5}, {1}},
        {"effect", false, kCmdEffect, {3}, {1, 0, 0, 0, 0, 0, 0, 0}},
        {"chara effect", false, kCmdCharaEffect, {3, 9, 9}, {1, 9, 9}},
        {"screen effect item", true, 15, {7}, {1, 0, 0}},
        {"sound", false, kCmdSound, {4}, {1}},
        {"sound item", true, 19, {4}, {1}},
        {"bgm", false, kCmdBgm, {3, 7}, {1, 7}},
        {"bgm item", true, 20, {-5, 7}, {1, 7}},
        // Item 13 is エフェクトの実行, not ブロック召喚.
        {"item 13 effect, not a summon", true, 13, {3}, {1, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const cValidateCase& c : cases) {
        SCOPED_TRACE(c.what);
        cEdCommand command = Command(c.item, c.type, c.params);
        command.Validate();
        EXPECT_EQ(command.m_Params, c.expected);
    }

    // The command's own sound and animation.
    cEdCommand command = Command(false, kCmdWait);
    // Here a bad reference becomes 0 and not 1 as in the parameters. With 5 animations and 4
    // sounds, 4 and 3 are the last valid indexes. One command can serve all rows because both
    // members are set anew in each.
    for (const auto& [anime, sound, animeAfter, soundAfter] :
         {std::tuple{5, 4, 0, 0}, {4, 3, 4, 3}, {-1, -1, 0, 0}, {0, 0, 0, 0}}) {
        command.m_nAnime = static_cast<std::int16_t>(anime);
        command.m_nSound = static_cast<std::int16_t>(sound);
        command.Validate();
        EXPECT_EQ(command.m_nAnime, animeAfter);
        EXPECT_EQ(command.m_nSound, soundAfter);
    }
}

// A list of one entry has no entry 1: the reference becomes none.
TEST_F(FlowTest, ARepairToTheFirstEntryOfAOneEntryListGivesNone) {
    // Only entry 0 is left, so the usual fallback to 1 would itself point outside the list and the
    // result has to be 0. The Bgm list of two has an entry 1, and 2 is repaired to it.
    m_Context.SetCount(DbList::Picture, 1);
    m_Context.SetCount(DbList::Bgm, 2);
    cEdCommand picture = Command(false, kCmdPicture, {1});
    picture.Validate();
    EXPECT_EQ(picture.m_Params[0], 0);
    cEdCommand bgm = Command(true, 20, {2, 0});
    bgm.Validate();
    EXPECT_EQ(bgm.m_Params[0], 1);
}

TEST_F(FlowTest, ASwordLastsTheFramesOfItsSwordType) {
    struct cCase {
        std::int32_t swordType;
        std::int32_t typeAfter;
        std::int16_t time;
    };
    // Type 0 has frames of 5000 and 6000 tenths (limited to 9999), type 1 of 3
    // and 4; a type outside the two becomes 0.
    for (const cCase& c : {cCase{0, 0, 9999}, cCase{1, 1, 7}, cCase{2, 0, 9999}, cCase{-1, 0, 9999}}) {
        SCOPED_TRACE(c.swordType);
        cEdCommand sword = Command(false, kCmdSword);
        NewShot(sword.m_pShot);
        // The sword type is kept in the shot block's m_nSteering. Validate needs it to choose the
        // frame times, whose sum replaces the 123 set below.
        sword.m_pShot->m_nSteering = static_cast<std::int8_t>(c.swordType);
        sword.m_nTime = 123;
        sword.Validate();
        EXPECT_EQ(sword.m_pShot->m_nSteering, c.typeAfter);
        // Type 1 gives 3 + 4 = 7 and type 0 gives 11000, cut to 9999. Types 2 and -1 also end at
        // 9999, which shows that the type is repaired before its frames are added.
        EXPECT_EQ(sword.m_nTime, c.time);
    }
    // Damaged frame times cannot overflow the sum.
    m_Context.m_SwordFrameTimes[1] = {-30000, -30000, INT32_MIN};
    cEdCommand sword = Command(false, kCmdSword);
    NewShot(sword.m_pShot);
    sword.m_pShot->m_nSteering = 1;
    sword.Validate();
    // The sum is far below the 16-bit range and must stop at the lowest value. Keeping just the
    // low 16 bits would give 5536, a plausible positive time.
    EXPECT_EQ(sword.m_nTime, INT16_MIN);
    // An item command 12 is アニメの実行: its shot block is not a sword's.
    cEdCommand anime = Command(true, 12, {1});
    NewShot(anime.m_pShot);
    anime.m_pShot->m_nSteering = 9;
    anime.m_nTime = 5;
    anime.Validate();
    EXPECT_EQ(anime.m_pShot->m_nSteering, 9);
    EXPECT_EQ(anime.m_nTime, 5);
}

TEST_F(FlowTest, CommandsOutsideTheTablesOrWithoutTheirBlocksAreRepaired) {
    // 37 and 22 are the first types past the two tables. A type outside becomes 0, and its
    // parameters go with it, since type 0 takes none.
    for (const auto& [item, type] : {std::pair{false, 37}, {false, 127}, {false, -1}, {true, 22}, {true, -128}}) {
        SCOPED_TRACE(type);
        cEdCommand command = Command(item, type, {1, 2, 3});
        command.Validate();
        EXPECT_EQ(command.m_nType, 0);
        EXPECT_TRUE(command.m_Params.empty());
    }
    // Every runner of these types may use its block without a test.
    for (const auto& [item, type, move, shot] :
         {std::tuple{false, 2, true, false}, {false, 8, true, false}, {false, kCmdWarp, true, false},
          {true, 5, true, false}, {false, kCmdShot, false, true}, {false, kCmdSummonItem, false, true},
          {false, kCmdWait, false, false}, {true, 11, false, false}, {true, 1, false, false}}) {
        SCOPED_TRACE(type);
        cEdCommand command = Command(item, type);
        // No block was attached, and Validate has to create the one the type needs and no other.
        // The speed of 10 and the size of 1 checked below show that a created block carries
        // defaults and not zeros.
        command.Validate();
        EXPECT_EQ(static_cast<bool>(command.m_pMove), move);
        EXPECT_EQ(static_cast<bool>(command.m_pShot), shot);
        if (move) {
            EXPECT_EQ(command.m_pMove->m_nSpeed, 10);
        }
        if (shot) {
            EXPECT_EQ(command.m_pShot->m_nSize, 1);
        }
    }
    const std::string log = testfiles::Read("Report_Game.txt");
    EXPECT_NE(log.find("type 127 lies outside the character command table"), std::string::npos) << log;
    EXPECT_NE(log.find("type 11 has no shot parameters"), std::string::npos) << log;
}

// Holds the references before and after the check. The palette is chosen in three ways:
// m_bStagePalette is 0 for common and 1 for stage, m_nItemSrc is 1 for common and 2 for stage, and
// the first parameter of the take command is 0 or 1. Other numbers, such as 3 for the source, name
// neither, and the index is left alone even at 99.
struct cPaletteCase {
    const char* what;
    bool item;
    std::int32_t type;
    // shot: item source, item index, stage palette flag, summon index
    std::int32_t itemSrc, itemIndex, stagePalette, summonIndex;
    std::vector<std::int32_t> params;
    // after
    std::int32_t itemSrcAfter, itemIndexAfter, summonIndexAfter;
    std::vector<std::int32_t> paramsAfter;
};

TEST_F(FlowTest, PaletteReferencesAreBroughtIntoThePalettes) {
    // Common palette 4 entries of each list, stage palette 2.
    const cPaletteCase cases[] = {
        {"summon index 0", false, kCmdSummonChara, 0, 0, 0, 0, {}, 0, 0, 0, {}},
        {"summon at the common count", false, kCmdSummonChara, 0, 0, 0, 4, {}, 0, 0, 1, {}},
        {"summon in the common palette", false, kCmdSummonChara, 0, 0, 0, 3, {}, 0, 0, 3, {}},
        {"summon at the stage count", false, kCmdSummonBlock, 0, 0, 1, 2, {}, 0, 0, 1, {}},
        {"summon -1", false, kCmdSummonItem, 0, 0, 1, -1, {}, 0, 0, 1, {}},
        {"summon of another palette", false, kCmdSummonItem, 0, 0, 2, 99, {}, 0, 0, 99, {}},
        {"shot item at the count", false, kCmdShot, 1, 4, 0, 0, {}, 0, 0, 0, {}},
        {"shot item of the stage", false, kCmdShot, 2, 1, 0, 0, {}, 2, 1, 0, {}},
        {"sword item at the stage count", false, kCmdSword, 2, 2, 0, 0, {}, 0, 0, 0, {}},
        {"shot item of no palette", false, kCmdShot, 3, 99, 0, 0, {}, 3, 99, 0, {}},
        {"take item at the count", false, kCmdTakeItem, 0, 0, 0, 0, {0, 4}, 0, 0, 0, {0, 1}},
        {"take item of the stage", false, kCmdTakeItem, 0, 0, 0, 0, {1, 2}, 0, 0, 0, {1, 1}},
        {"take item in range", false, kCmdTakeItem, 0, 0, 0, 0, {1, 1}, 0, 0, 0, {1, 1}},
        {"take item of no palette", false, kCmdTakeItem, 0, 0, 0, 0, {2, 99}, 0, 0, 0, {2, 99}},
        {"take item, item command", true, 9, 0, 0, 0, 0, {0, -1}, 0, 0, 0, {0, 1}},
        // The item flag first: item 11 is 基本アニメセットの変更, no shot.
        {"item 11 is no shot", true, 11, 1, 99, 0, 0, {0}, 1, 99, 0, {0}},
        {"item 14 is no summon", true, 14, 0, 0, 0, 99, {0, 0, 0}, 0, 0, 99, {0, 0, 0}},
    };
    for (const cPaletteCase& c : cases) {
        SCOPED_TRACE(c.what);
        cEdCommand command = Command(c.item, c.type, c.params);
        NewShot(command.m_pShot);
        command.m_pShot->m_nItemSrc = static_cast<std::uint8_t>(c.itemSrc);
        command.m_pShot->m_nItemIndex = static_cast<std::int16_t>(c.itemIndex);
        command.m_pShot->m_bStagePalette = static_cast<std::uint8_t>(c.stagePalette);
        command.m_pShot->m_nSummonIndex = static_cast<std::int16_t>(c.summonIndex);
        command.CheckPaletteRefs();
        // The repairs differ: a bad summon or taken item becomes entry 1, while a bad shot item
        // clears source and index, so source 1 with index 4 of four entries ends as 0 and 0.
        EXPECT_EQ(command.m_pShot->m_nItemSrc, c.itemSrcAfter);
        EXPECT_EQ(command.m_pShot->m_nItemIndex, c.itemIndexAfter);
        EXPECT_EQ(command.m_pShot->m_nSummonIndex, c.summonIndexAfter);
        EXPECT_EQ(command.m_Params, c.paramsAfter);
    }

    // Sub-flows at every level, through the flow's own check.
    cEdCommand summon = Command(false, kCmdSummonChara);
    NewShot(summon.m_pShot);
    summon.m_pShot->m_nSummonIndex = 99;
    cEdFlow inner;
    inner.m_CommandList = {summon};
    cEdCommand change = Command(true, kItemCmdChangeFlows, {0, 0});
    change.m_SubFlows = {inner};
    cEdFlow outer;
    outer.m_CommandList = {change};
    // Only the outermost flow is checked, and the index 99 inside the sub-flow of its command has
    // to become 1.
    outer.ValidateCommands();
    EXPECT_EQ(outer.m_CommandList[0].m_SubFlows[0].m_CommandList[0].m_pShot->m_nSummonIndex, 1);
}

// A command whose sub-flows hold test flows, at two levels, read under each
// policy: dropped only when neither the editor link nor the system data
// keeps them.
TEST_F(FlowTest, TestFlowsAreDroppedUnlessTheEditorOrTheSystemDataKeepsThem) {
    cEdFlow test;
    test.m_bTest = 1;
    test.m_nId = 1;
    cEdFlow normal;
    normal.m_nId = 2;
    cEdCommand nested = Command(true, kItemCmdChangeFlows, {0, 0});
    // The order matters: normal is put into this list before it gets commands of its own, so the
    // nesting ends at two levels.
    nested.m_SubFlows = {test, normal};
    normal.m_CommandList = {nested};
    cEdCommand command = Command(true, kItemCmdChangeFlows, {1, 0});
    command.m_SubFlows = {test, normal, test};

    // Written with the editor link on, so that the file holds the test flows and each policy
    // starts from the same three.
    m_Context.m_bEditorLink = true;
    ASSERT_TRUE(command.Save("command.dat"));
    struct cPolicy {
        bool editorLink, keepTestFlows;
        std::size_t outer, inner;
    };
    // Either switch keeps everything; with both off the outer list shrinks from 3 to 1 and the
    // inner from 2 to 1.
    for (const cPolicy& p : {cPolicy{false, false, 1, 1}, {true, false, 3, 2}, {false, true, 3, 2}, {true, true, 3, 2}}) {
        SCOPED_TRACE(std::to_string(p.editorLink) + std::to_string(p.keepTestFlows));
        m_Context.m_bEditorLink = p.editorLink;
        m_Context.m_bKeepTestFlows = p.keepTestFlows;
        cEdCommand read;
        ASSERT_TRUE(read.Load("command.dat"));
        ASSERT_EQ(read.m_SubFlows.size(), p.outer);
        const cEdFlow& kept = read.m_SubFlows[p.outer == 1 ? 0 : 1];
        EXPECT_EQ(kept.m_nId, 2);
        ASSERT_EQ(kept.m_CommandList.size(), 1u);
        EXPECT_EQ(kept.m_CommandList[0].m_SubFlows.size(), p.inner);
    }

    // The last policy has left both switches on, and still both test flows go: EraseTestFlows
    // removes them whatever the policy says. The IDs 2 and 3 tell the normal flows apart and show
    // that their order is kept.
    cVector<cEdFlow> flows = {normal, test, normal, test};
    flows[2].m_nId = 3;
    EraseTestFlows(flows);
    ASSERT_EQ(flows.size(), 2u);
    EXPECT_EQ(flows[0].m_nId, 2);
    EXPECT_EQ(flows[1].m_nId, 3);
}

TEST(ShotParameters, OffsetsAndDirectionCodesFollowTheFacing) {
    boost::shared_ptr<cEdShot> shot;
    NewShot(shot);
    shot->m_nOffsetX = 10;
    shot->m_nOffsetXStep = 5;
    shot->m_nOffsetY = -4;
    shot->m_nOffsetYStep = 2;
    // The offset is base plus step times number, negated when mirroring applies: 10 + 5 * 2 = 20
    // gives -20. For Y, -4 + 2 * 3 = 2. The sign changes only if the second argument is 1 and the
    // axis has its mirror flag set.
    EXPECT_EQ(shot->GetOffsetX(2, 1), -20);
    EXPECT_EQ(shot->GetOffsetX(2, 0), 20);
    // The Y mirror is off by default.
    EXPECT_EQ(shot->GetOffsetY(3, 1), 2);
    shot->m_bMirrorY = 1;
    EXPECT_EQ(shot->GetOffsetY(3, 1), -2);
    shot->m_bMirrorX = 0;
    EXPECT_EQ(shot->GetOffsetX(2, 1), 20);

    // Writing validates the record it writes.
    ASSERT_TRUE(InitLog("Report_Game.txt"));
    shot->m_nSize = -3;
    ASSERT_TRUE(shot->Save("shot.dat"));
    // Save repairs the object in memory and not just the bytes, so a caller's record may change
    // when it is written.
    EXPECT_EQ(shot->m_nSize, 1);
    cEdShot read;
    read.m_nSize = 5;
    ASSERT_TRUE(read.Load("shot.dat"));
    EXPECT_EQ(read.m_nSize, 1);

    const std::int32_t facingLeft[] = {2, 2, 3, 6, 7, 8, 9, 10, 11, 0};
    // Entry 0 depends on the facing, with 2 for facing 0 and 3 for 1, while entry 1 is 2 for both.
    // Entry 9 gives 0, and so do the indexes -1 and 10 just outside the range.
    for (std::int32_t e = 0; e < 10; ++e) EXPECT_EQ(GetDirectionCode(e, 0), facingLeft[e]) << e;
    EXPECT_EQ(GetDirectionCode(0, 1), 3);
    EXPECT_EQ(GetDirectionCode(1, 1), 2);
    EXPECT_EQ(GetDirectionCode(9, 1), 0);
    EXPECT_EQ(GetDirectionCode(-1, 0), 0);
    EXPECT_EQ(GetDirectionCode(10, 1), 0);
}

}  // namespace
