// What play does with the save data: stage names, results, the variables at
// the stage start, the character state carried over, restarts, the repairs
// before writing, the ranking table and the reset of a new story.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "save_fixture.h"

namespace {

using savetest::SaveTest;

// SetStageFile cuts the extension, and a "-1" with all that follows it, but keeps the dot, so
// "Stage03-1.lvl7_00" is stored as "Stage03." with the sequence flag at 1. Any other suffix
// belongs to the name: "Boss-2.lvl7_000" becomes "Boss-2." with the flag at 0.
TEST_F(SaveTest, TheStageFileNameKeepsItsBaseAndItsDot) {
    struct cCase {
        const char* name;
        const char* stored;
        std::int32_t sequence;
    };
    // A name without an extension gets a dot added, and a path ending in its separator gets one
    // straight after the separator. The empty name is the exception and stays empty, without a
    // dot.
    const cCase cases[] = {
        {"Stage03-1.lvl7_00", "Stage03.", 1},
        {"Stage03.lvl7_00", "Stage03.", 0},
        {"Area-10.lvl7_00", "Area.", 1},  // "-1" starts it: the first part
        {"Boss-2.lvl7_000", "Boss-2.", 0},
        {"Stage-1-2.lvl7_000", "Stage.", 1},
        {"", "", 0},
        {"data\\lvl7\\Stage03-1.lvl7_000", "data\\lvl7\\Stage03.", 1},
        {".\\data\\lvl7\\Stage03.lvl7_000", ".\\data\\lvl7\\Stage03.", 0},
        // Only the file's own name counts, never its folders.
        {"data\\lvl7-1\\Stage03.lvl7_000", "data\\lvl7-1\\Stage03.", 0},
        {"data\\v1.0\\Stage", "data\\v1.0\\Stage.", 0},
        {"data/a-1/b.lvl7_001", "data/a-1/b.", 0},
        {"data\\lvl7\\", "data\\lvl7\\.", 0},
        // ソ is 83 5C: its second byte is no folder separator.
        {"ソ-1.lvl7_000", "ソ.", 1},
        {"data\\ソ.lvl7_000", "data\\ソ.", 0},
    };
    for (const cCase& c : cases) {
        // The flag starts as the opposite of what the case wants, so the call has to write both 0
        // and 1. Without this a value left by the case before could pass.
        g_PlayData.m_bPartSequence = 1 - c.sequence;
        g_PlayData.SetStageFile(c.name);
        EXPECT_EQ(g_PlayData.m_strStage, c.stored) << c.name;
        EXPECT_EQ(g_PlayData.m_bPartSequence, c.sequence) << c.name;
    }
}

TEST_F(SaveTest, AStageResultOnlyEverImproves) {
    cSaveData& d = g_PlayData;
    d.SetStageResult("Stage01.", 500);
    EXPECT_EQ(d.m_nBestSum, 500);
    d.SetStageResult("Stage01.", 300);
    EXPECT_EQ(d.GetStageResult("Stage01."), 500);
    EXPECT_EQ(d.m_nBestSum, 500);
    // The better result replaces the old one in the sum, which therefore ends at 800 and not at
    // 1300.
    d.SetStageResult("Stage01.", 800);
    EXPECT_EQ(d.GetStageResult("Stage01."), 800);
    EXPECT_EQ(d.m_nBestSum, 800);
    // Names compare exactly.
    d.SetStageResult("stage01.", 40);
    // The lower-case name makes a second entry next to "Stage01.", so the sum is 800 + 40 = 840.
    EXPECT_EQ(d.m_StageResults.size(), 2u);
    EXPECT_EQ(d.m_nBestSum, 840);
    // A stage without an entry reads as 0, the same as a stage with a result of 0.
    EXPECT_EQ(d.GetStageResult("Stage02."), 0);
}

// Not full: the total score always returns, the variables as the play kind's
// switch says (a test play of a stage file is a free play; a replay always
// returns them). Full: the lives return too.
TEST_F(SaveTest, TheStageStartValuesReturnAsThePlayKindSays) {
    struct cCase {
        std::int32_t playKind;
        bool switchOn;
        std::int32_t full;
        bool varsBack, livesBack;
    };
    // The rows with full at 1 have their switch off, so the variables can only have come back
    // because of full. Kind 3 gets them back with all three switches off.
    const cCase cases[] = {
        {0, true, 0, true, false},  {0, false, 0, false, false}, {1, true, 0, true, false},
        {1, false, 0, false, false}, {2, true, 0, true, false},  {2, false, 0, false, false},
        {3, false, 0, true, false},  {0, false, 1, true, true},  {2, false, 1, true, true},
    };
    for (const cCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.playKind << " " << c.switchOn << " " << c.full);
        g_GameMain.m_nPlayKind = c.playKind;
        // All three switches are cleared first, so that the one turned on below is the only one
        // that can bring the variables back.
        g_SystemData.m_bRestoreVarsStory = g_SystemData.m_bRestoreVarsChallenge = g_SystemData.m_bRestoreVarsFree =
            0;
        // The test play's own switch is never asked.
        g_SystemData.m_bRestoreVarsTest = 1;
        std::int32_t* const switches[] = {&g_SystemData.m_bRestoreVarsStory, &g_SystemData.m_bRestoreVarsChallenge,
                                          &g_SystemData.m_bRestoreVarsFree};
        // Kind 3 has no switch in the array, and without this test it would index past the end.
        if (c.playKind < 3) *switches[c.playKind] = c.switchOn ? 1 : 0;

        cSaveData d;
        d.m_CommonVars[5] = 50;
        d.m_nLives = 3;
        d.m_nTotalScore = 100;
        // The values stored here are 50, 3 and 100. The changes below must come after this call
        // and before RestoreVariables, or a returned value could not be told from one that was
        // left alone.
        d.StoreVariables();
        d.m_CommonVars[5] = 51;
        d.m_nLives = 1;
        d.m_nTotalScore = 900;
        // The score goes from 900 back to 100 in each case. The variable ends at 50 or stays at
        // 51, and the lives end at 3 or stay at 1, depending on the case.
        d.RestoreVariables(c.full);
        EXPECT_EQ(d.m_nTotalScore, 100);
        EXPECT_EQ(d.m_CommonVars[5], c.varsBack ? 50 : 51);
        EXPECT_EQ(d.m_nLives, c.livesBack ? 3 : 1);
    }
}

TEST_F(SaveTest, ClearingTheCountersKeepsTheBestSum) {
    cSaveData& d = g_PlayData;
    d.m_nTotalScore = d.m_nTimeTotal = d.m_nPlayTimeTotal = d.m_nHPTotal = d.m_nSPTotal = 9;
    d.m_nBestSum = 77;
    // The best sum belongs to the stage results and not to the running totals, so it has to
    // outlast the clearing.
    d.ClearCounters();
    EXPECT_EQ(d.m_nTotalScore + d.m_nTimeTotal + d.m_nPlayTimeTotal + d.m_nHPTotal + d.m_nSPTotal, 0);
    EXPECT_EQ(d.m_nBestSum, 77);
}

// ---------------------------------------------------------------------------
// The character state carried over

// The members a switch may carry, as text, with the stage values beside.
struct cCarried {
    cCharaData definition;
    // These stand for what the next stage sets up before it takes anything over. They differ from
    // the values CarryWithSwitch stores (31, 32, 77, 12 and 9), so a carried value always shows as
    // a difference.
    std::int32_t hp = -1, sp = -1, timer = 200, bgm = 1, lives = 3;
};

// Returns the names of the unequal members in the order of the table below. Expected lists must
// keep that order, for example "light" before "sight". Flows are compared by their number only.
std::vector<std::string> Differences(const cCarried& a, const cCarried& b) {
    using Get = std::function<std::int64_t(const cCarried&)>;
    // The getters return 64 bits so that the size of the flow list and the 32-bit members can
    // share one function type.
    const std::vector<std::pair<const char*, Get>> members = {
        {"image", [](const cCarried& c) { return c.definition.m_nImage; }},
        {"image source", [](const cCarried& c) { return c.definition.m_nImageSrc; }},
        {"image sub", [](const cCarried& c) { return c.definition.m_nImageSub; }},
        {"anime set", [](const cCarried& c) { return c.definition.m_nAnimeSet; }},
        {"z", [](const cCarried& c) { return c.definition.m_nZ; }},
        {"hidden", [](const cCarried& c) { return c.definition.m_bHidden; }},
        {"effect", [](const cCarried& c) { return c.definition.m_nAppearEffect; }},
        {"facing fixed", [](const cCarried& c) { return c.definition.m_bFacingFixed; }},
        {"move", [](const cCarried& c) { return c.definition.m_nMove; }},
        {"invincible", [](const cCarried& c) { return c.definition.m_nInvincible; }},
        {"size", [](const cCarried& c) { return c.definition.m_nSize; }},
        {"scroll sync", [](const cCarried& c) { return c.definition.m_bScrollSync; }},
        {"light", [](const cCarried& c) { return c.definition.m_nLight; }},
        {"sight", [](const cCarried& c) { return c.definition.m_nSight; }},
        {"max HP", [](const cCarried& c) { return c.definition.m_nMaxHP; }},
        {"max SP", [](const cCarried& c) { return c.definition.m_nMaxSP; }},
        {"box kind", [](const cCarried& c) { return c.definition.m_nBoxKind; }},
        {"power", [](const cCarried& c) { return c.definition.m_nPower; }},
        {"impact", [](const cCarried& c) { return c.definition.m_nImpact; }},
        {"impact resist", [](const cCarried& c) { return c.definition.m_nImpactResist; }},
        {"stop", [](const cCarried& c) { return c.definition.m_nStop; }},
        {"flows", [](const cCarried& c) { return static_cast<std::int64_t>(c.definition.m_FlowList.size()); }},
        {"defence", [](const cCarried& c) { return c.definition.m_nDefence; }},
        {"hp", [](const cCarried& c) { return c.hp; }},
        {"sp", [](const cCarried& c) { return c.sp; }},
        {"timer", [](const cCarried& c) { return c.timer; }},
        {"bgm", [](const cCarried& c) { return c.bgm; }},
        {"lives", [](const cCarried& c) { return c.lives; }},
    };
    std::vector<std::string> names;
    for (const auto& [name, get] : members)
        if (get(a) != get(b)) names.push_back(name);
    return names;
}

// The player at the end of a stage: every member differs from a new
// definition's.
cCharaData EndOfStagePlayer() {
    cCharaData d;
    d.m_nImage = 21;
    d.m_nImageSrc = 3;
    d.m_nImageSub = 4;
    d.m_nAnimeSet = 5;
    d.m_nZ = 6;
    d.m_bHidden = 1;
    // CarryWithSwitch passes 8 as the current effect beside this 2, which lets a test tell which
    // of the two was stored.
    d.m_nAppearEffect = 2;
    d.m_bFacingFixed = 0;
    d.m_nMove = 2;
    d.m_nInvincible = 1;
    d.m_nSize = 4;
    d.m_bScrollSync = 1;
    d.m_nLight = 2;
    d.m_nSight = 30;
    d.m_nMaxHP = 80;
    d.m_nMaxSP = 40;
    d.m_nBoxKind = 2;
    d.m_nPower = 7;
    d.m_nImpact = -3;
    d.m_nImpactResist = 9;
    d.m_nStop = 100;
    d.m_nDefence = 55;  // never carried
    // Flows with nothing in them are dropped on writing.
    d.m_FlowList.resize(2);
    // One condition in each flow is enough to keep it from being dropped, so both are still there
    // after the save and load in the two-stage test.
    for (cEdFlow& flow : d.m_FlowList) flow.m_CondList.resize(1);
    return d;
}

// Runs the end of one stage and the start of the next with carry-over
// switch k alone on: the state stored, taken into a new definition and the
// stage's values.
cCarried CarryWithSwitch(std::int32_t k) {
    // The whole list is reset on each call, because g_SystemData is shared and would still hold
    // the switch of the call before.
    g_SystemData.m_CarryOver.assign(kCarryOverCount, 0);
    g_SystemData.m_CarryOver[static_cast<std::size_t>(k)] = 1;
    cSaveData d;
    d.m_nLives = 3;
    // After the definition come HP 31, SP 32, effect 8, timer 77, lives 9 and music 12. The lives
    // differ from the 3 in d, so carrying them can be seen.
    d.StoreCharaState(0, EndOfStagePlayer(), 31, 32, 8, 77, 9, 12);
    cCarried next;
    next.lives = d.m_nLives;
    // The two calls share the work: this one fills the definition, the timer and the music, the
    // next one HP and SP. What its switch does not carry keeps the value it came in with.
    d.RestoreCharaState(0, next.definition, next.timer, next.bgm);
    d.GetCarriedValues(0, next.hp, next.sp);
    // The lives have no output argument. They come back in d itself, as 9 with switch 23 on and as
    // 3 without it, so they are read after both calls.
    next.lives = d.m_nLives;
    return next;
}

TEST_F(SaveTest, EachCarryOverSwitchCarriesItsOwnMembers) {
    // The position in this list is the switch number, so a new switch needs its entry at the same
    // index. Switch 18 changes none of the compared members.
    const std::vector<std::vector<std::string>> carried = {
        /* 0 */ {"image", "image source", "image sub"},
        /* 1 */ {"anime set"},
        /* 2 */ {"z"},
        /* 3 */ {"hidden"},
        /* 4 */ {"effect"},
        /* 5 */ {"facing fixed"},
        /* 6 */ {"move"},
        /* 7 */ {"invincible"},
        /* 8 */ {"size"},
        /* 9 */ {"scroll sync"},
        /* 10 */ {"light", "sight"},
        /* 11 */ {"hp"},
        /* 12 */ {"sp"},
        /* 13 */ {"max HP"},
        /* 14 */ {"max SP"},
        /* 15 */ {"box kind"},
        /* 16 */ {"power"},
        /* 17 */ {"impact"},
        /* 18 */ {},
        /* 19 */ {"impact resist"},
        /* 20 */ {"stop"},
        /* 21 */ {"flows"},
        /* 22 */ {"timer"},
        /* 23 */ {"lives"},
        /* 24 */ {"bgm"},
    };
    const cCarried unchanged;
    for (std::int32_t k = 0; k < kCarryOverCount; ++k) {
        const cCarried next = CarryWithSwitch(k);
        // The lists must match exactly, so a switch that also changed some other member would
        // fail. For switch 11 HP goes from -1 to 31 and nothing else differs, which gives just
        // "hp".
        EXPECT_EQ(Differences(unchanged, next), carried[static_cast<std::size_t>(k)]) << "switch " << k;
    }
    // The values themselves: the effect number is the player's current one,
    // and music 12 plays on into the next stage.
    EXPECT_EQ(CarryWithSwitch(4).definition.m_nAppearEffect, 8);
    EXPECT_EQ(CarryWithSwitch(24).bgm, 12);
    EXPECT_EQ(CarryWithSwitch(22).timer, 77);
    EXPECT_EQ(CarryWithSwitch(11).hp, 31);
}

TEST_F(SaveTest, NothingIsCarriedBeforeAStateIsStored) {
    // With every switch on, only the missing stored state can keep the values as they are.
    g_SystemData.m_CarryOver.assign(kCarryOverCount, 1);
    cSaveData d;
    cCarried next;
    d.RestoreCharaState(0, next.definition, next.timer, next.bgm);
    d.GetCarriedValues(0, next.hp, next.sp);
    EXPECT_TRUE(Differences(cCarried{}, next).empty());
    // Asking for a state must not mark one as stored.
    EXPECT_EQ(d.m_bCharaStored, 0);
}

TEST_F(SaveTest, ACarriedImageOfZeroBecomesOne) {
    g_SystemData.m_CarryOver.assign(kCarryOverCount, 0);
    g_SystemData.m_CarryOver[0] = 1;
    cCharaData player = EndOfStagePlayer();
    player.m_nImage = 0;
    cSaveData d;
    d.StoreCharaState(0, player, 1, 1, 0, 0, 0, 0);
    cCharaData next;
    // The 40 shows that the 1 is written by the call: an image that was not carried would leave
    // 40, and one carried unchanged would give 0.
    next.m_nImage = 40;
    std::int32_t timer = 0, bgm = 0;
    d.RestoreCharaState(0, next, timer, bgm);
    EXPECT_EQ(next.m_nImage, 1);
    // Only the image number is raised to 1; the source is carried as it was.
    EXPECT_EQ(next.m_nImageSrc, 3);
}

// Stage 1 hands over, the play is saved and continued, stage 2 takes over
// and hands over in turn, stage 3 takes over what stage 2 left.
TEST_F(SaveTest, TheCarriedStateFollowsThePlayerAcrossTwoStages) {
    g_SystemData.m_CarryOver.assign(kCarryOverCount, 0);
    // These carry the image, HP, SP, max HP, flows, lives and music. The rest stay off, so the
    // depth and the timer can show that they are not carried.
    for (const int k : {0, 11, 12, 13, 21, 23, 24}) g_SystemData.m_CarryOver[static_cast<std::size_t>(k)] = 1;
    // With unlimited story lives LoadSlot would set the lives to 999999, and the check for 4 below
    // would fail.
    g_SystemData.m_UnlimitedLives[0] = 0;

    cCharaData first = EndOfStagePlayer();
    g_PlayData.m_nLives = 4;
    g_PlayData.StoreCharaState(0, first, 20, 3, 0, 50, g_PlayData.m_nLives, 6);
    ASSERT_TRUE(g_PlayData.SaveSlot(0));
    // The play data are emptied before loading, so whatever stage 2 takes over must have come
    // through the file.
    g_PlayData = cSaveData();
    ASSERT_TRUE(g_PlayData.LoadSlot(0));

    cCharaData second;  // the hero as stage 2 places it
    std::int32_t timer = 300, bgm = 2, hp = 10, sp = 0;
    g_PlayData.RestoreCharaState(0, second, timer, bgm);
    g_PlayData.GetCarriedValues(0, hp, sp);
    EXPECT_EQ(second.m_nImage, 21);
    EXPECT_EQ(second.m_nMaxHP, 80);
    EXPECT_EQ(second.m_FlowList.size(), 2u);
    EXPECT_EQ(second.m_nZ, 3);  // switch 2 is off
    EXPECT_EQ(hp, 20);
    EXPECT_EQ(sp, 3);
    EXPECT_EQ(bgm, 6);
    EXPECT_EQ(timer, 300);  // switch 22 is off
    EXPECT_EQ(g_PlayData.m_nLives, 4);

    // Stage 2 changes what it took over, so the second store must replace the first state: stage 3
    // has to see max HP 120 and one flow, not 80 and two. The image is left alone and must pass
    // through both stages.
    second.m_nMaxHP = 120;
    second.m_FlowList.resize(1);
    g_PlayData.m_nLives = 1;
    g_PlayData.StoreCharaState(0, second, 90, 7, 0, 10, g_PlayData.m_nLives, 9);
    cCharaData third;
    timer = 400;
    bgm = 3;
    // This is set after the state was stored with 1 life, so reading 1 below proves that the lives
    // came from the state.
    g_PlayData.m_nLives = 5;
    g_PlayData.RestoreCharaState(0, third, timer, bgm);
    g_PlayData.GetCarriedValues(0, hp, sp);
    EXPECT_EQ(third.m_nMaxHP, 120);
    EXPECT_EQ(third.m_nImage, 21);
    EXPECT_EQ(third.m_FlowList.size(), 1u);
    EXPECT_EQ(hp, 90);
    EXPECT_EQ(sp, 7);
    EXPECT_EQ(bgm, 9);
    EXPECT_EQ(g_PlayData.m_nLives, 1);
}

// ---------------------------------------------------------------------------
// Restart, repairs, the ranking table and the new story

TEST_F(SaveTest, ARestartTurnsEverySwitchOffAndGoesBackToTheStart) {
    cSaveData& d = g_PlayData;
    d.m_Switches[500] = 1;
    d.m_nMapX = 2;
    d.m_nMapY = 3;
    d.m_nRestarts = 4;
    d.Restart();
    // Every entry must be 0, including entry 0, which a new story sets to 1.
    EXPECT_EQ(std::count(d.m_Switches.begin(), d.m_Switches.end(), 0), kSwitchCount);
    EXPECT_EQ(d.m_nMapX, 9);
    EXPECT_EQ(d.m_nMapY, 7);
    // The count goes on from 4 and is not reset with the switches and the position.
    EXPECT_EQ(d.m_nRestarts, 5);
}

TEST_F(SaveTest, WritingRepairsTheMapCellAndTheChallengeRecords) {
    struct cCase {
        std::int32_t x, y, records, openStages, challengeStages;
        std::int32_t wantX, wantY, wantRecords, wantOpen;
    };
    // On the 20 by 15 map x runs from 0 to 19 and y from 0 to 14. Each coordinate is repaired by
    // itself: (20, 3) becomes (9, 3) and (0, -5) becomes (0, 7). The records take the number of
    // challenge stages, and the open stages are capped by it, as 9 becomes 2. A negative number of
    // stages counts as 0.
    const cCase cases[] = {
        {19, 14, 0, 1, 2, 19, 14, 2, 1}, {20, 3, 5, 9, 2, 9, 3, 2, 2},   {-1, 15, 2, 2, 3, 9, 7, 3, 2},
        {0, -5, 1, 1, 0, 0, 7, 0, 0},    {4, 4, 3, 1, -4, 4, 4, 0, 0},
    };
    for (const cCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.records << " " << c.challengeStages);
        g_SystemData.m_nChallengeStages = c.challengeStages;
        cSaveData d;
        d.m_nMapX = c.x;
        d.m_nMapY = c.y;
        d.m_ChallengeRecords.resize(static_cast<std::size_t>(c.records));
        // Marks the first record, to show that growing or shrinking the list keeps the records
        // that remain.
        if (c.records > 0) d.m_ChallengeRecords[0].m_nBest = 33;
        d.m_nOpenStages = c.openStages;
        cRecordWriter out("repaired");
        // Write changes the save data it is called on, so the checks below look at d and not at
        // what was written.
        d.Write(out);
        EXPECT_EQ(d.m_nMapX, c.wantX);
        EXPECT_EQ(d.m_nMapY, c.wantY);
        // This has to stop the test when the size is wrong, because the first record is read next.
        ASSERT_EQ(static_cast<std::int32_t>(d.m_ChallengeRecords.size()), c.wantRecords);
        if (c.records > 0 && c.wantRecords > 0) {
            EXPECT_EQ(d.m_ChallengeRecords[0].m_nBest, 33);
        }
        EXPECT_EQ(d.m_nOpenStages, c.wantOpen);
    }
}

// The table shown moves among the enabled ones and wraps from 4 to 0.
TEST_F(SaveTest, TheRankingTableMovesAmongTheEnabledOnes) {
    struct cCase {
        std::vector<std::uint8_t> enabled;
        std::int32_t from, steps, to;
    };
    // Steps count enabled tables only: with 0 and 3 enabled, two steps from 0 go to 3 and back to
    // 0. Zero steps from a disabled table move forward to the next enabled one, so 1 gives 3 and 4
    // wraps to 0. Starts out of range, such as 9 or -6, also end on an enabled table. With none
    // enabled nothing changes, and even 7 stays.
    const cCase cases[] = {
        {{0, 0, 0, 0, 0}, 2, 1, 2},  {{0, 0, 0, 0, 0}, 7, 0, 7},  {{0, 0, 1, 0, 0}, 0, 0, 2},
        {{0, 0, 1, 0, 0}, 2, 1, 2},  {{0, 0, 1, 0, 0}, 4, -1, 2}, {{1, 0, 0, 1, 0}, 0, 1, 3},
        {{1, 0, 0, 1, 0}, 3, 1, 0},  {{1, 0, 0, 1, 0}, 0, -1, 3}, {{1, 0, 0, 1, 0}, 1, 0, 3},
        {{1, 0, 0, 1, 0}, 3, 0, 3},  {{1, 0, 0, 1, 0}, 4, 0, 0},  {{1, 0, 0, 1, 0}, 0, 2, 0},
        {{1, 0, 0, 1, 0}, 0, 3, 3},  {{1, 0, 0, 1, 0}, 9, 0, 0},  {{1, 0, 0, 1, 0}, -6, -1, 3},
        {{1, 1, 1, 1, 1}, 4, 1, 0},  {{1, 1, 1, 1, 1}, 0, -1, 4},
    };
    for (const cCase& c : cases) {
        g_SystemData.m_RankingKinds[2].m_Choices = c.enabled;
        g_PlayData.m_nRankTable = c.from;
        g_PlayData.MoveSelection(2, c.steps);
        EXPECT_EQ(g_PlayData.m_nRankTable, c.to) << "from " << c.from << " by " << c.steps;
    }
}

// A new story always takes the story's lives, whatever the play held.
TEST_F(SaveTest, ANewStoryStartsClearedOnTheMapsStartCell) {
    struct cCase {
        std::int32_t unlimited, start, wantStart, wantLives;
    };
    // One of the start lives is already in use, so 4 leaves 3 and 1 leaves 0. With unlimited lives
    // both values are 999999 and the 4 is ignored.
    const cCase cases[] = {{0, 4, 4, 3}, {1, 4, 999999, 999999}, {0, 1, 1, 0}};
    for (const cCase& c : cases) {
        // Leaves traces of an earlier play in each round, since the reset of the round before has
        // removed them.
        g_PlayData.m_StageResults.emplace_back("old.", 5);
        // Switch 0 is turned off here so that the 1 expected below must come from the reset.
        g_PlayData.m_Switches[0] = 0;
        g_PlayData.m_nRestarts = 8;
        g_PlayData.m_nTotalScore = 3;
        // The story uses the first entry. The others are unlimited, with start lives of their own,
        // so reading a wrong entry would give a wrong number.
        g_SystemData.m_UnlimitedLives = {c.unlimited, 1, 1, 1};
        g_SystemData.m_StartLives = {c.start, 50, 60, 70};
        ResetPlayData();
        EXPECT_EQ(g_PlayData.m_nStartLives, c.wantStart);
        EXPECT_EQ(g_PlayData.m_nLives, c.wantLives);
        EXPECT_EQ(g_PlayData.m_nMapX, 9);
        EXPECT_EQ(g_PlayData.m_nMapY, 7);
        EXPECT_EQ(g_PlayData.m_nRestarts, 0);
        EXPECT_EQ(g_PlayData.m_nTotalScore, 0);
        EXPECT_TRUE(g_PlayData.m_StageResults.empty());
        EXPECT_EQ(g_PlayData.m_Switches[0], 1);
        // Slots count from 0, so -1 means that the new story belongs to no slot yet.
        EXPECT_EQ(g_PlayData.m_nSlot, -1);
    }
}

}  // namespace
