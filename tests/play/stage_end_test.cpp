// The ends of a stage on a stage built in code: lives, the miss and its menu,
// totals with extra lives, ranking places, the stage-clear wait, the mode
// that follows and the ranking entry.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <thread>

#include <unistd.h>

#include "app/app_globals.h"
#include "app/game_main.h"
#include "app/init_game.h"
#include "app/input.h"
#include "app/main_window.h"
#include "app/option_data.h"
#include "app/ranking.h"
#include "app/replay.h"
#include "app/save_data.h"
#include "data/stage/stage_data.h"
#include "data/system/system_data.h"
#include "data/world_map/world_map_data.h"
#include "host/clock.h"
#include "host/paths.h"
#include "host/window/input.h"
#include "platform/base/timer.h"
#include "platform/display/menu_cursor.h"
#include "support/files.h"
#include "support/play_fixture.h"

namespace {

using testplay::PlayFixture;

class StageEndTest : public ::testing::Test {
protected:
    StageEndTest() {
        g_SystemData.SetDefault();
        g_PlayData = cSaveData();
        g_GameMain = cGameMain{};
        g_OptionData = cOptionData();
        g_Ranking.Init();
        g_Replay = cReplayData();
        g_PrevReplay = cReplayData();
        // Holds run their frames at once.
        g_bActive = 1;
        g_bFrameLimit = 0;
        fixture = std::make_unique<PlayFixture>();
        EXPECT_TRUE(g_StageData.Save("stage.lvl7_000"));
        g_strStageFileName = "stage.lvl7_000";
    }
    ~StageEndTest() override {
        fixture.reset();
        g_bTestPlay = 0;
        g_bEditorLink = 0;
        g_bActive = 0;
        g_GameMain = cGameMain{};
        g_SystemData.SetDefault();
        g_OptionData = cOptionData();
        g_Ranking.Init();
        host::ReleaseAllKeys();
    }
    cPlayScene& Scene() { return fixture->Scene(); }
    testplay::MainWindowRecorder& Window() { return fixture->Window(); }
    std::int32_t Sounds(std::int32_t n) { return Window().Count(WM_PLAY_SOUND, static_cast<WPARAM>(n)); }

    // The ranking of play kind 2 with the tables given on, for the stage and
    // the play kind.
    static void RankTables(std::initializer_list<std::int32_t> tables) {
        g_GameMain.m_nPlayKind = 2;
        g_GameMain.m_bModeRanking = 1;
        g_PlayData.m_strStage = "Quest.";
        cModeChoiceData& kind = VecAt(g_SystemData.m_RankingKinds, 2);
        kind.m_bEnabled = 1;
        kind.m_Choices.assign(5, 0);
        g_StageData.m_RankKinds.assign(5, 0);
        for (const std::int32_t t : tables) {
            kind.m_Choices[static_cast<std::size_t>(t)] = 1;
            g_StageData.m_RankKinds[static_cast<std::size_t>(t)] = 1;
        }
    }

    // The decide key released once the ranking loop runs, then pressed: the
    // press that entered the ranking does not leave it.
    static std::thread PressDecideInTheRankingLoop() {
        return std::thread([] {
            while (!thRanking.IsRunning()) std::this_thread::yield();
            host::SetKeyHeld('Z', false);
            usleep(30000);
            host::SetKeyHeld('Z', true);
        });
    }

    std::unique_ptr<PlayFixture> fixture;
};

TEST_F(StageEndTest, LoseLife) {
    struct Case {
        std::int32_t testPlay, playback, lives;
        bool result;
        std::int32_t after;
    } cases[] = {
        {0, 0, 3, true, 2},        {0, 0, 1, true, 0},
        {0, 0, 0, false, 0},       {0, 0, -1, false, -1},
        {1, 0, 0, true, 0},        {0, 0, kUnlimitedLives, true, kUnlimitedLives},
        {0, 1, 2, true, 2},  // a replay with its play data keeps the lives recorded
    };
    for (const Case& c : cases) {
        g_bTestPlay = c.testPlay;
        g_GameMain.m_nTitleEntry = c.playback ? 4 : 0;
        g_Replay.m_bPlayDataRead = c.playback != 0;
        g_PlayData.m_nLives = c.lives;
        EXPECT_EQ(Scene().LoseLife(g_PlayData), c.result) << c.lives;
        EXPECT_EQ(g_PlayData.m_nLives, c.after) << c.lives;
    }
}

TEST_F(StageEndTest, ResetPlayClearsTheCountersAndTheLogsButAPlaybacks) {
    for (const std::int32_t entry : {0, 4}) {
        g_GameMain.m_nTitleEntry = entry;
        g_PlayData.m_nStartLives = 5;
        g_PlayData.m_nLives = 2;
        g_PlayData.m_nTotalScore = g_PlayData.m_nTimeTotal = g_PlayData.m_nSPTotal = 7;
        g_Replay.AddFrame(1, 2);
        g_Replay.m_nSeed = 9;
        g_Replay.m_bPlayDataRead = true;
        Scene().m_Popups.emplace_back();
        Scene().m_bRankEntered = 1;
        Scene().ResetPlay();
        EXPECT_EQ(g_PlayData.m_nLives, entry == 4 ? 2 : 5) << entry;
        EXPECT_EQ(g_PlayData.m_nTotalScore + g_PlayData.m_nTimeTotal + g_PlayData.m_nSPTotal, 0);
        EXPECT_EQ(g_Replay.m_DirWords.empty(), entry != 4) << entry;
        EXPECT_EQ(g_Replay.m_nSeed, entry == 4 ? 9 : 0) << entry;
        EXPECT_TRUE(Scene().m_Popups.empty());
        EXPECT_EQ(Scene().m_bRankEntered, 0);
    }
}

// {title entry, play kind, miss menu, test play, lives} → {state, lives}; a
// retry restores score and variables, never switches.
TEST_F(StageEndTest, TheMissRoutes) {
    struct Case {
        std::int32_t entry, kind, missMenu, testPlay, lives;
        std::int32_t state, after;
    } cases[] = {
        {0, 0, 0, 0, 1, 1, 0},  // the last life goes into play
        {0, 0, 0, 0, 0, 6, 0},  // none left: game over
        {0, 0, 1, 0, 2, 5, 1},  // story with the miss menu
        {3, 2, 1, 0, 2, 1, 1},  // the menu is the story's only
        {3, 2, 0, 1, 0, 1, 0},  // a test play never ends
        {4, 3, 1, 0, 0, 1, 4},  // a replay: everything as it started, no life lost
    };
    for (const Case& c : cases) {
        g_GameMain.m_nTitleEntry = c.entry;
        g_GameMain.m_nPlayKind = c.kind;
        g_SystemData.m_bMissMenu = c.missMenu;
        g_SystemData.m_bRestoreVarsStory = g_SystemData.m_bRestoreVarsFree = 1;
        g_bTestPlay = c.testPlay;
        g_PlayData.m_nLives = 4;
        g_PlayData.m_nTotalScore = 100;
        g_PlayData.m_CommonVars.assign(256, 0);
        // A replay's set-up reads the play data at its start again.
        if (c.entry == 4) {
            ASSERT_EQ(SaveReplayFile(g_Replay, "stage.kyl7_217", g_StageData, g_PlayData), 1);
        }
        g_strStageFileName = c.entry == 4 ? "stage.kyl7_217" : "stage.lvl7_000";
        g_PlayData.m_nLives = c.lives;
        g_PlayData.m_nLivesAtStart = 4;
        g_PlayData.m_nTotalAtStart = 100;
        g_PlayData.m_nTotalScore = 150;
        g_PlayData.m_StartVars.assign(256, 0);
        g_PlayData.m_CommonVars.assign(256, 3);
        g_PlayData.m_Switches[5] = 1;
        Scene().m_nState = 2;
        Scene().m_nStep = 9;
        fixture->Hero().m_dX += 100;
        Scene().RunMiss();
        const std::string row = "entry " + std::to_string(c.entry) + " lives " + std::to_string(c.lives);
        EXPECT_EQ(Scene().m_nState, c.state) << row;
        EXPECT_EQ(g_PlayData.m_nLives, c.after) << row;
        // A playback's set-up starts its counters at 0.
        EXPECT_EQ(g_PlayData.m_nTotalScore, c.state == 6 ? 150 : c.entry == 4 ? 0 : 100) << row;
        EXPECT_EQ(g_PlayData.m_CommonVars[0], c.state == 6 ? 3 : 0) << row;
        EXPECT_EQ(g_PlayData.m_Switches[5], 1) << row;
        EXPECT_EQ(fixture->Hero().m_dX == 320 + 8 + 0.5, c.state == 1) << row << ": set up again";
        EXPECT_EQ(Scene().m_bBroken, 0) << row;
    }
}

TEST_F(StageEndTest, TheMissMenuRetriesOrGivesUp) {
    for (const std::int32_t row : {0, 1}) {
        g_GameMain.m_nTitleEntry = 1;
        g_GameMain.m_nNextMode = -1;
        g_PlayData.m_bGaveUp = 0;
        Scene().m_nState = 5;
        Scene().m_nStep = 0;
        g_Input[0] = cInput();
        Scene().StateMissMenu();
        EXPECT_EQ(g_MenuCursor.m_pCurrent->nRow, 0);
        g_MenuCursor.m_pCurrent->nRow = row;
        g_Input[0] = cInput();
        g_Input[0].m_wButton = 2;  // there is no cancel
        Scene().StateMissMenu();
        EXPECT_EQ(Scene().m_nState, 5);
        g_Input[0] = cInput();
        g_Input[0].m_wButton = 1;
        Window().Clear();
        Scene().StateMissMenu();
        EXPECT_EQ(Sounds(1), 1);
        EXPECT_EQ(Scene().m_nState, row == 0 ? 1 : 7) << row;
        EXPECT_EQ(g_PlayData.m_bGaveUp, row) << row;
        EXPECT_EQ(g_GameMain.m_nNextMode, row == 0 ? -1 : 1) << row;
        if (row == 1) {
            EXPECT_EQ(g_MenuCursor.m_pCurrent->nRow, 1) << "the cursor on the title entry";
        }
    }
}

// {lives, total before, stage score, extra-life score} → {lives, extra lives
// counted}; each counted life one sound 15 and one 30-frame hold.
TEST_F(StageEndTest, ExtraLives) {
    struct Case {
        std::int32_t lives, total, score, every, enabled;
        std::int32_t after, counted;
    } cases[] = {
        {3, 10, 80, 100, 1, 3, 0},     // no multiple crossed
        {3, 90, 20, 100, 1, 4, 1},     // one
        {3, 90, 120, 100, 1, 5, 2},    // two in one stage
        {98, 90, 120, 100, 1, 99, 2},  // lives stay at 99, each life still counted
        {kUnlimitedLives, 90, 120, 100, 1, kUnlimitedLives, 0},
        {3, 90, 120, 100, 0, 3, 0},    // the switch off
        {3, 90, 120, 0, 1, 3, 0},      // no score given
        {3, INT_MIN, 120, -1, 1, 3, 0},  // a negative score gives none (INT_MIN / -1)
        {3, -150, 100, 100, 1, 4, 1},  // crossing 0 upwards: -1 → 0 quotients
        {0, 0, 1000, 1, 1, 99, 99},    // a tiny score counts at most 99 lives
    };
    for (const Case& c : cases) {
        g_PlayData.m_nLives = c.lives;
        g_PlayData.m_nTotalScore = c.total;
        g_PlayData.m_nStageScore = c.score;
        g_SystemData.m_bExtraLife = c.enabled;
        g_SystemData.m_nExtraLifeScore = c.every;
        Window().Clear();
        Scene().AddTotals();
        const std::string row = std::to_string(c.total) + " + " + std::to_string(c.score);
        EXPECT_EQ(g_PlayData.m_nLives, c.after) << row;
        EXPECT_EQ(Sounds(15), c.counted) << row;
        if (c.counted) {
            EXPECT_EQ(Scene().HoldFrames(), 30) << row;
        }
        EXPECT_TRUE(Scene().m_Popups.empty()) << row;
    }
}

TEST_F(StageEndTest, TotalsWrapAndTheStoppedTimerAddsNothing) {
    cSaveData& play = g_PlayData;
    play.m_nTotalScore = INT_MAX;
    play.m_nStageScore = 1;
    play.m_nTimeTotal = 5;
    play.m_nHPTotal = INT_MIN;
    Scene().m_nTimer = 30;
    Scene().m_bTimerStopped = 1;
    Scene().m_nPlayTime = 1234;
    fixture->Hero().m_nHP = -1;
    fixture->Hero().m_nSP = 6;
    Scene().AddTotals();
    EXPECT_EQ(play.m_nTotalScore, INT_MIN);
    EXPECT_EQ(play.m_nTimeTotal, 5);
    EXPECT_EQ(play.m_nPlayTimeTotal, 1234);
    EXPECT_EQ(play.m_nHPTotal, INT_MAX);
    EXPECT_EQ(play.m_nSPTotal, 6);
    Scene().m_bTimerStopped = 0;
    Scene().AddTotals();
    EXPECT_EQ(play.m_nTimeTotal, 35);
}

// Places are looked for only at the end of the last part, or in a test
// play, never for the editor, and only in the tables the play kind and the
// stage both keep.
TEST_F(StageEndTest, RankingPlacesAtTheStageEnd) {
    testfiles::Write("Quest-2.lvl7_000", "x");
    struct Case {
        std::int32_t testPlay, modeRanking, editor, nextPart, playKind;
        std::int32_t placed, place0, place2;
    } cases[] = {
        {0, 1, 0, 0, 2, 1, 0, -1},   // table 0 only
        {0, 0, 0, 0, 2, 0, -1, -1},  // the mode keeps no rankings
        {1, 0, 0, 0, 2, 1, 0, -1},   // a test play ranks every part
        {0, 1, 1, 0, 2, 0, -1, -1},  // the editor's play
        {0, 1, 0, 2, 2, 0, -1, -1},  // a part follows
        {0, 1, 0, 0, 3, 0, -1, -1},  // a replay has no ranking files
    };
    for (const Case& c : cases) {
        RankTables({0, 1});
        g_StageData.m_RankKinds[2] = 1;  // table 2 the stage keeps, the play kind not
        g_GameMain.m_bModeRanking = c.modeRanking;
        g_GameMain.m_nPlayKind = c.playKind;
        VecAt(g_SystemData.m_RankingKinds, 3) = VecAt(g_SystemData.m_RankingKinds, 2);
        g_bTestPlay = c.testPlay;
        g_bEditorLink = c.editor;
        g_PlayData.m_bPartSequence = 1;
        Scene().m_nNextStage = c.nextPart;
        g_PlayData.m_nStageScore = 50;
        g_PlayData.m_nTotalScore = 0;
        // Table 1 is full of better values.
        for (std::int32_t i = 0; i < kRankEntryCount; ++i) g_Ranking.m_Tables[1].AddEntry("zzz", 1000);
        Scene().StageEnd();
        const std::string row = "case " + std::to_string(&c - cases);
        EXPECT_EQ(Scene().m_bRankPlaced, c.placed) << row;
        EXPECT_EQ(Scene().m_RankPlaces[0], c.place0) << row;
        EXPECT_EQ(Scene().m_RankPlaces[1], -1) << row;
        EXPECT_EQ(Scene().m_RankPlaces[2], c.place2) << row;
        g_Ranking.Init();
    }
    EXPECT_EQ(Scene().m_RankValues[0], 50);
}

// The wait: 50 frames with the clear picture, none without; then the decide
// button or, with auto-advance, the wait itself ends it.
TEST_F(StageEndTest, TheStageClearWait) {
    for (const std::int32_t picture : {1, 0}) {
        for (const std::int32_t autoAdvance : {0, 1}) {
            g_StageData.m_bClearPicture = picture;
            g_StageData.m_bAutoAdvance = autoAdvance;
            g_GameMain.m_nTitleEntry = 3;
            g_GameMain.m_nNextMode = -1;
            Scene().m_nState = 4;
            Scene().m_nStep = 0;
            Window().Clear();
            std::int32_t calls = 0;
            while (Scene().m_nState == 4 && calls < 300) {
                // The decide button pressed anew every frame.
                g_Input[0] = cInput();
                g_Input[0].m_wButton = 1;
                Scene().StateStageEnd();
                ++calls;
            }
            const std::string row = "picture " + std::to_string(picture) + " auto " + std::to_string(autoAdvance);
            EXPECT_EQ(Scene().m_nState, 7) << row;
            EXPECT_EQ(calls, picture ? 51 : 2) << row << ": the frames drawn, then the end";
            EXPECT_EQ(g_GameMain.m_nNextMode, 4) << row << ": a free play starts again";
            EXPECT_EQ(Sounds(1), autoAdvance ? 0 : 1) << row;
        }
    }
}

// Part files beside the stage: Quest-2 loads, Quest-3 is no stage file, and
// Quest-4 does not exist.
class NextSceneTest : public StageEndTest {
protected:
    NextSceneTest() {
        g_StageData.m_Charas.front().m_nMaxHP = 2;
        EXPECT_TRUE(g_StageData.Save("Quest-2.lvl7_000"));
        testfiles::Write("Quest-3.lvl7_000", "not a stage");
        g_StageData.m_Charas.front().m_nMaxHP = 1;
        host::CreateDirectory("user_data");
        host::CreateDirectory("user_data\\challenge");
        g_PlayData.m_strStage = "Quest.";
        g_PlayData.m_bPartSequence = 1;
        g_PlayData.m_nPart = 1;
        g_PlayData.m_nStage = 2;
        g_SystemData.m_nChallengeStages = 3;
        g_PlayData.m_ChallengeRecords.resize(3);
        g_PlayData.m_ChallengeRecords[1].m_nBest = 40;
        g_PlayData.m_nBestSum = 40;
        g_PlayData.m_nOpenStages = 2;
        g_PlayData.m_nTotalScore = 100;
    }
    std::int32_t Next(std::int32_t entry, std::int32_t part) {
        g_GameMain.m_nTitleEntry = entry;
        Scene().m_nNextStage = part;
        g_Replay.AddFrame(1, 1);
        return Scene().NextScene();
    }
};

TEST_F(NextSceneTest, MakePartFileNameFindsTheNewestPart) {
    std::string name = "old";
    EXPECT_TRUE(Scene().MakePartFileName(name, 2));
    EXPECT_EQ(name, "Quest-2.lvl7_000");
    testfiles::Write("Quest-2.lvl7_004", "x");
    EXPECT_TRUE(Scene().MakePartFileName(name, 2));
    EXPECT_EQ(name, "Quest-2.lvl7_004");
    EXPECT_FALSE(Scene().MakePartFileName(name, 4));
    EXPECT_EQ(name, "");
    EXPECT_FALSE(Scene().MakePartFileName(name, 0));
    EXPECT_TRUE(Scene().IsLastPart(4));
    EXPECT_FALSE(Scene().IsLastPart(2));
    g_PlayData.m_bPartSequence = 0;
    EXPECT_TRUE(Scene().IsLastPart(2));
}

TEST_F(NextSceneTest, AChallengeGoesOnToItsNextPartOrRecordsItsResult) {
    // The part being left stays the stage until the fade-out has ended: the
    // block map's cells point into its definitions, and the fade-out draws them.
    const cBlockData* const definitions = g_StageData.m_Blocks.data();
    EXPECT_EQ(Next(2, 2), 4);
    EXPECT_EQ(g_PlayData.m_nPart, 2);
    EXPECT_TRUE(g_Replay.m_DirWords.empty()) << "the logs start again with the part";
    EXPECT_EQ(g_NextPartStage.m_Charas.front().m_nMaxHP, 2) << "part 2 read";
    EXPECT_EQ(g_StageData.m_Charas.front().m_nMaxHP, 1);
    EXPECT_EQ(g_StageData.m_Blocks.data(), definitions);
    EXPECT_EQ(g_StageData.m_bLoaded, 1);
    g_GameMain.m_nFadeStep = 30;
    Scene().m_nState = 7;
    for (int frame = 0; frame < 20 && Scene().m_nState == 7; ++frame) Scene().FadeOut();
    ASSERT_EQ(Scene().m_nState, -1);
    EXPECT_EQ(g_StageData.m_Charas.front().m_nMaxHP, 2) << "part 2 is the stage once the fade-out ends";
    EXPECT_EQ(g_StageData.m_bLoaded, 1);
    EXPECT_EQ(g_NextPartStage.m_Blocks.data(), definitions) << "the part left behind, still whole";
    EXPECT_FALSE(testfiles::Exists("user_data/challenge/Challenge.dat"));
    g_StageData = g_NextPartStage;
    g_NextPartStage.SetDefault();

    for (const std::int32_t part : {3, 4, 0}) {  // no stage file, no file, no part named
        g_PlayData.m_nPart = 1;
        EXPECT_EQ(Next(2, part), 3) << part;
        EXPECT_EQ(g_PlayData.m_nPart, 1) << part;
    }
    const cSavePair& record = g_PlayData.m_ChallengeRecords[1];
    EXPECT_EQ(record.m_bCleared, 1);
    EXPECT_EQ(record.m_nBest, 100);
    EXPECT_EQ(g_PlayData.m_nBestSum, 100);
    EXPECT_EQ(g_PlayData.m_nOpenStages, 3);
    EXPECT_TRUE(testfiles::Exists("user_data/challenge/Challenge.dat"));
    g_PlayData.m_nStage = 3;
    g_PlayData.m_nOpenStages = 3;
    EXPECT_EQ(Next(2, 0), 3);
    EXPECT_EQ(g_PlayData.m_nOpenStages, 3) << "never past the last challenge stage";
    EXPECT_EQ(Next(7, 2), 3) << "a title entry above 4";
}

TEST_F(NextSceneTest, AFreePlayAndAReplay) {
    g_PlayData.m_bPartSequence = 0;
    EXPECT_EQ(Next(3, 2), 4) << "a single file starts again";
    g_PlayData.m_bPartSequence = 1;
    g_bEditorLink = 1;
    g_bTestPlay = 1;
    EXPECT_EQ(Next(3, 2), 4) << "the editor's test play starts the same part again";
    EXPECT_EQ(g_PlayData.m_nPart, 1);
    g_bEditorLink = 0;
    g_bTestPlay = 0;
    EXPECT_EQ(Next(3, 4), 0) << "the last part ends at the title";
    EXPECT_EQ(g_PlayData.m_nPart, 1);
    EXPECT_EQ(Next(3, 2), 4);
    EXPECT_EQ(g_PlayData.m_nPart, 2);

    g_PlayData.m_nLivesAtStart = 5;
    g_PlayData.m_nLives = 1;
    g_StageData.m_bHandOver = 1;
    EXPECT_EQ(Next(4, 0), 4);
    EXPECT_EQ(g_PlayData.m_nLives, 5) << "the replay plays again as it started";
    EXPECT_EQ(g_PlayData.m_bCharaStored, 0) << "a replay hands nothing over";
}

// {clear action} → {mode, restarts}; every story result keeps the part.
TEST_F(NextSceneTest, AStoryStageClear) {
    EXPECT_EQ(Next(0, 2), 4);
    g_StageData.m_bHandOver = 1;
    cWorldStageData entry;
    g_PlayData.m_pMapEntry = &entry;
    for (const std::int32_t action : {0, 1, 2}) {
        entry.m_nClearAction = action;
        g_PlayData.m_nPart = 2;
        g_PlayData.m_nRestarts = 0;
        g_PlayData.m_Switches[2] = 0;
        g_GameMain.m_nTitleEntry = 1;
        EXPECT_EQ(Next(1, 4), action == 2 ? 0 : 1) << action;
        EXPECT_EQ(g_PlayData.m_nPart, 2) << action;
        EXPECT_EQ(g_PlayData.m_nRestarts, action == 1 ? 1 : 0) << action;
        EXPECT_EQ(g_PlayData.m_Switches[2], action == 1 ? 0 : 1) << action << ": a restart clears the switches";
        EXPECT_EQ(g_PlayData.GetStageResult("Quest."), 100) << action;
        if (action == 2) {
            EXPECT_EQ(g_MenuCursor.m_pCurrent->nRow, 1);
        }
    }
    EXPECT_EQ(g_PlayData.m_bCharaStored, 1) << "the hand-over";
}

// Modes 0 and 2 ask for the name (the play data keeps it), 1 and 3 take the
// options'; one entry a stage end; the ranking loop shows it until decide.
TEST_F(StageEndTest, EnterRankingByMode) {
    host::CreateDirectory("user_data");
    host::CreateDirectory("user_data\\free");
    for (const std::int32_t mode : {0, 1, 2, 3}) {
        RankTables({0});
        g_OptionData.m_nRankingMode = mode;
        g_OptionData.m_strName = "OPT";
        g_PlayData.m_strPlayerName = "old";
        g_Ranking.Init();
        Window().NameEntryAnswer("NEW");
        Scene().m_RankPlaces.assign(5, -1);
        Scene().m_RankPlaces[0] = 0;
        Scene().m_RankValues.assign(5, 77);
        Scene().m_bRankPlaced = 1;
        Scene().m_bRankEntered = 0;
        host::SetKeyHeld('Z', true);  // ends the ranking loop at once
        g_Input[0] = cInput();
        Window().Clear();
        Scene().EnterRanking();
        Scene().EnterRanking();
        const bool asks = mode == 0 || mode == 2;
        EXPECT_EQ(Window().Count(WM_NAME_ENTRY), asks ? 1 : 0) << mode;
        EXPECT_EQ(Sounds(16), 1) << mode;
        EXPECT_EQ(g_Ranking.m_Tables[0].m_Entries[0].m_strName, asks ? "NEW" : "OPT") << mode;
        EXPECT_EQ(g_Ranking.m_Tables[0].m_Entries[0].m_nValue, 77) << mode;
        EXPECT_EQ(g_Ranking.m_Tables[0].m_Entries[1].m_bUsed, 0) << mode << ": entered once";
        EXPECT_EQ(g_PlayData.m_strPlayerName, asks ? "NEW" : "old") << mode;
        EXPECT_EQ(Scene().m_bRankEntered, 1);
        cRanking saved;
        EXPECT_EQ(LoadRanking(saved, 2, "Quest."), 1) << mode;
        EXPECT_EQ(saved.m_Tables[0].m_Entries[0].m_nValue, 77);
        EXPECT_FALSE(thRanking.IsRunning());
    }
    // Nothing without a place or with the mode's rankings off.
    for (const bool placed : {false, true}) {
        Scene().m_bRankEntered = 0;
        Scene().m_bRankPlaced = placed;
        g_GameMain.m_bModeRanking = placed ? 0 : 1;
        Window().Clear();
        Scene().EnterRanking();
        EXPECT_EQ(Sounds(16), 0);
    }
}

// F3 in the wait enters once in modes 0 and 1; in 2 and 3 the decide button
// enters and ends the wait.
TEST_F(StageEndTest, TheWaitsRankingKeys) {
    host::CreateDirectory("user_data");
    host::CreateDirectory("user_data\\free");
    for (const std::int32_t mode : {0, 2}) {
        RankTables({0});
        g_OptionData.m_nRankingMode = mode;
        g_StageData.m_bClearPicture = 0;
        g_StageData.m_bAutoAdvance = 0;
        g_GameMain.m_nTitleEntry = 3;
        g_PlayData.m_bPartSequence = 0;
        Scene().m_nNextStage = 0;
        g_Ranking.Init();
        Scene().StageEnd();
        ASSERT_EQ(Scene().m_bRankPlaced, 1);
        Scene().m_nState = 4;
        Scene().m_nStep = 0;
        Window().Clear();
        g_Input[0] = cInput();
        host::SetKeyHeld(host::VK_F3, true);
        host::SetKeyHeld('Z', true);
        Scene().StateStageEnd();
        g_Input[0] = cInput();
        Scene().StateStageEnd();  // F3 still held
        host::SetKeyHeld(host::VK_F3, false);
        EXPECT_EQ(Window().Count(WM_NAME_ENTRY), mode == 0 ? 1 : 0) << mode;
        EXPECT_EQ(Scene().m_nState, 4);
        g_Input[0] = cInput();
        g_Input[0].m_wButton = 1;
        std::thread decide;
        if (mode == 2) decide = PressDecideInTheRankingLoop();
        Scene().StateStageEnd();
        if (decide.joinable()) decide.join();
        EXPECT_EQ(Scene().m_nState, 7) << mode;
        EXPECT_EQ(Window().Count(WM_NAME_ENTRY), 1) << mode;
        EXPECT_EQ(Sounds(16), 1) << mode;
        // The ranking loop's own sound when it ends, and the decide's when
        // it did not enter.
        EXPECT_EQ(Sounds(1), mode == 0 ? 2 : 1) << mode;
        host::ReleaseAllKeys();
    }
}

}  // namespace
