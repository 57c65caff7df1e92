// The save files: slot names, saving and loading a slot or the challenge,
// the lives a loaded play gets, the slot list read from the folder, and
// what a write that fails or a slot that is missing leaves behind.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/reference_files.h"
#include "save_fixture.h"

namespace {

using savetest::Dump;
using savetest::kNoon;
using savetest::SaveTest;
using savetest::WriteReference;

// A play with something of its own in every list and many members.
void FillPlay(cSaveData& d) {
    d.m_bCharaStored = 1;
    d.m_nMapX = 3;
    d.m_nMapY = 14;
    d.m_nRestarts = 2;
    d.m_nStage = 8;
    d.m_nPart = 3;
    d.m_nStartLives = 6;
    d.m_nLives = 2;
    d.m_nStageScore = 10;
    d.m_nTotalScore = 2000;
    d.m_nBestSum = 3000;
    d.m_nTimeTotal = 400;
    d.m_nPlayTimeTotal = 500;
    d.m_nHPTotal = 60;
    d.m_nSPTotal = 70;
    d.m_bPartSequence = 1;
    d.m_nStageBgm = 4;
    d.m_nStageBgmLoop = 1;
    d.m_nMapDir = 2;
    d.m_bGaveUp = 1;
    d.m_nPrevMapX = 5;
    d.m_nPrevMapY = 6;
    d.m_nOpenStages = 2;
    d.m_nSlot = 4;
    d.m_bAutoSave = 1;
    d.m_bShowRanking = 1;
    d.m_nRankTable = 3;
    d.m_strStage = "Stage08.";
    d.m_strPlayerName = "ソラ";
    d.m_Switches[999] = 1;
    d.m_CommonVars[255] = -42;
    d.m_StageResults.emplace_back("Stage01.", 120);
    d.m_ChallengeRecords.resize(2);
    d.m_ChallengeRecords[1].m_bCleared = 1;
    d.m_ChallengeRecords[1].m_nBest = 90;
    cCharaSave& state = d.m_CharaStates.at(0);
    state.m_nHP = 11;
    state.m_nSP = 12;
    state.m_nTime = 13;
    state.m_nLives = 14;
    state.m_nBgm = 15;
    state.m_Def.m_strName = "主人公";
    state.m_Def.m_nMaxHP = 99;
    state.m_Def.m_nZ = 6;
}

std::string DefinitionBytes(const cSaveData& d) {
    std::string bytes;
    for (const cCharaSave& state : d.m_CharaStates) {
        cCharaData definition = state.m_Def;
        bytes += reference::Written(definition) + "|";
    }
    return bytes;
}

TEST_F(SaveTest, SlotsAreNumberedFromOneInTheStoryFolder) {
    const std::pair<int, const char*> names[] = {
        {0, "user_data\\story\\Story01.dat"}, {8, "user_data\\story\\Story09.dat"},
        {9, "user_data\\story\\Story10.dat"}, {98, "user_data\\story\\Story99.dat"}};
    for (const auto& [slot, name] : names) {
        std::string made;
        MakeSaveFileName(made, slot);
        EXPECT_EQ(made, name);
    }
    ASSERT_TRUE(g_PlayData.SaveSlot(0));
    ASSERT_TRUE(g_PlayData.SaveSlot(98));
    EXPECT_TRUE(testfiles::Exists("user_data/story/Story01.dat"));
    EXPECT_TRUE(testfiles::Exists("user_data/story/Story99.dat"));
    ASSERT_TRUE(g_PlayData.SaveChallenge());
    EXPECT_TRUE(testfiles::Exists("user_data/challenge/Challenge.dat"));
}

// A slot written and read back holds every member as it was; the slot list
// shows the time of the save.
TEST_F(SaveTest, ASlotReadsBackMemberByMember) {
    FillPlay(g_PlayData);
    g_SystemData.m_UnlimitedLives[0] = 0;
    ASSERT_TRUE(g_PlayData.SaveSlot(4));
    EXPECT_EQ(g_PlayData.m_SaveTime, kNoon);
    EXPECT_EQ(g_SaveSlots[4].m_bUsed, 1);
    EXPECT_EQ(g_SaveSlots[4].m_SaveTime, kNoon);

    cSaveData loaded;
    ASSERT_TRUE(loaded.LoadSlot(4));
    EXPECT_EQ(Dump(loaded), Dump(g_PlayData));
    EXPECT_EQ(DefinitionBytes(loaded), DefinitionBytes(g_PlayData));
    EXPECT_EQ(loaded.m_CharaStates.at(0).m_Def.m_strName, "主人公");
}

// The lives a loaded play gets: unlimited when its mode is unlimited, the
// mode's start lives for a play saved unlimited, else what was saved.
TEST_F(SaveTest, ALoadedPlayTakesItsModesLives) {
    struct cCase {
        bool challenge;
        std::int32_t unlimited;
        std::int32_t savedLives;
        std::int32_t lives, startLives;
    };
    const cCase cases[] = {
        {false, 1, 3, 999999, 999999}, {false, 0, 999999, 7, 6}, {false, 0, 3, 3, 6},
        {true, 1, 2, 999999, 999999},  {true, 0, 999999, 9, 6},  {true, 0, 2, 2, 6},
    };
    g_SystemData.m_StartLives = {7, 9, 5, 99};
    for (const cCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.challenge << " " << c.unlimited << " " << c.savedLives);
        cSaveData saved;
        saved.m_nStartLives = 6;
        saved.m_nLives = c.savedLives;
        ASSERT_TRUE(c.challenge ? saved.SaveChallenge() : saved.SaveSlot(2));
        g_SystemData.m_UnlimitedLives = {0, 0, 0, 0};
        g_SystemData.m_UnlimitedLives[c.challenge ? 1 : 0] = c.unlimited;
        cSaveData loaded;
        ASSERT_TRUE(c.challenge ? loaded.LoadChallenge() : loaded.LoadSlot(2));
        EXPECT_EQ(loaded.m_nLives, c.lives);
        EXPECT_EQ(loaded.m_nStartLives, c.startLives);
    }
}

// A missing slot or challenge file changes nothing; the slot's failure is
// reported in the log.
TEST_F(SaveTest, AMissingFileLeavesThePlayDataAsTheyWere) {
    FillPlay(g_PlayData);
    const std::string before = Dump(g_PlayData);
    EXPECT_FALSE(g_PlayData.LoadSlot(30));
    EXPECT_FALSE(g_PlayData.LoadChallenge());
    EXPECT_EQ(Dump(g_PlayData), before);
    EXPECT_NE(ReportLog().find("Story31.dat"), std::string::npos) << ReportLog();
}

// A slot file cut short or with broken counts loads as far as it goes, as
// any record file does, and the slot list still shows it as used.
TEST_F(SaveTest, ADamagedSlotLoadsAsFarAsItGoes) {
    const std::vector<std::size_t> offsets = WriteReference(R"({"map_x": 2, "challenge_records": [{}, {}]})",
                                                            "whole.dat");
    const std::string whole = testfiles::Read("whole.dat");
    for (const std::size_t size : {std::size_t{0}, std::size_t{3}, std::size_t{60}, whole.size() - 5}) {
        SCOPED_TRACE(size);
        testfiles::Write("user_data/story/Story06.dat", whole.substr(0, size));
        cSaveData loaded;
        EXPECT_TRUE(loaded.LoadSlot(5));
        LoadSaveSlots(g_SaveSlots);
        EXPECT_EQ(g_SaveSlots[5].m_bUsed, 1);
    }
    for (const std::size_t offset : offsets) {
        std::string damaged = whole;
        for (int i = 0; i < 4; ++i) damaged[offset + i] = '\xFF';
        testfiles::Write("user_data/story/Story06.dat", damaged);
        cSaveData loaded;
        EXPECT_TRUE(loaded.LoadSlot(5)) << offset;
    }
}

// The list marks each slot by whether its file opens; a file cut before its
// time shows no time, never the time of the slot before it.
TEST_F(SaveTest, TheSlotListShowsWhatTheFolderHolds) {
    g_PlayData.SaveSlot(0);
    host::SetFixedLocalTime(SYSTEMTIME{2030, 1, 2, 3, 4, 5, 6, 7});
    g_PlayData.SaveSlot(2);
    const std::string whole = testfiles::Read("user_data/story/Story03.dat");
    testfiles::Write("user_data/story/Story04.dat", whole.substr(0, 100));
    std::filesystem::create_directories("user_data/story/Story05.dat");  // opens, but is no file

    InitSaveSlots(kSaveSlotCount);
    g_SaveSlots[1].m_bUsed = 1;  // its file is gone
    LoadSaveSlots(g_SaveSlots);
    EXPECT_EQ(g_SaveSlots[0].m_bUsed, 1);
    EXPECT_EQ(g_SaveSlots[0].m_SaveTime, kNoon);
    EXPECT_EQ(g_SaveSlots[1].m_bUsed, 0);
    EXPECT_EQ(g_SaveSlots[2].m_bUsed, 1);
    EXPECT_EQ(g_SaveSlots[2].m_SaveTime.wYear, 2030);
    EXPECT_EQ(g_SaveSlots[3].m_bUsed, 1);
    EXPECT_EQ(g_SaveSlots[3].m_SaveTime, SYSTEMTIME{});
    EXPECT_EQ(g_SaveSlots[4].m_bUsed, 0);
    for (int i = 5; i < kSaveSlotCount; ++i) EXPECT_EQ(g_SaveSlots[i].m_bUsed, 0) << i;
}

// A save whose file cannot be written reports it, keeps the old file whole
// and leaves the slot list as it was.
void ExpectFailedSaveKeepsTheOldSlot(const std::function<void()>& breakWriting, const std::function<void()>& mend) {
    cSaveData first;
    first.m_nTotalScore = 111;
    ASSERT_TRUE(first.SaveSlot(7));
    const std::string old = testfiles::Read("user_data/story/Story08.dat");
    InitSaveSlots(kSaveSlotCount);

    cSaveData second;
    second.m_nTotalScore = 222;
    breakWriting();
    const bool saved = second.SaveSlot(7);
    mend();
    EXPECT_FALSE(saved);
    EXPECT_EQ(testfiles::Read("user_data/story/Story08.dat"), old);
    EXPECT_EQ(g_SaveSlots[7].m_bUsed, 0);
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator("user_data/story")) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1u) << "a temporary file was left behind";
    cSaveData loaded;
    ASSERT_TRUE(loaded.LoadSlot(7));
    EXPECT_EQ(loaded.m_nTotalScore, 111);
}

TEST_F(SaveTest, ASaveIntoAFolderThatCannotBeWrittenFails) {
    if (geteuid() == 0) GTEST_SKIP() << "the superuser writes into any folder";
    ExpectFailedSaveKeepsTheOldSlot([] { chmod("user_data/story", 0555); },
                                    [] { chmod("user_data/story", 0755); });
}

// What the superuser meets too: the disk takes only part of the file.
TEST_F(SaveTest, ASaveThatTheDiskCutsShortFails) {
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    ExpectFailedSaveKeepsTheOldSlot(
        [&] {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit small = saved;
            small.rlim_cur = 1024;
            setrlimit(RLIMIT_FSIZE, &small);
        },
        [&] {
            setrlimit(RLIMIT_FSIZE, &saved);
            std::signal(SIGXFSZ, SIG_DFL);
        });
}

}  // namespace
