// Starting a stage file on its own: the play data prepared for a free play
// or a test play of a good stage, and refused for a missing or damaged one.
#include <gtest/gtest.h>

#include <string>

#include "app/app_globals.h"
#include "app/init_game.h"
#include "app/start_stage_file.h"
#include "data/stage/stage_data.h"
#include "data/stage/stage_file.h"
#include "save_fixture.h"

namespace {

using savetest::SaveTest;

// A stage as the editor writes it, with a hero placed or without.
void WriteStage(const std::string& name, bool hero) {
    host::CreateDirectory("data");
    host::CreateDirectory("data\\lvl7");
    cStageData stage;
    if (hero) {
        cCharaData placed;
        placed.m_nKind = 0;
        placed.m_nImage = 1;
        stage.m_Charas.push_back(placed);
    }
    ASSERT_TRUE(stage.Save(name));
}

class StartStageFileTest : public SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        g_bTestPlay = 0;
        g_SystemData.m_UnlimitedLives = {1, 1, 0, 1};
        g_SystemData.m_StartLives = {7, 8, 5, 99};
        // Left from an earlier play: the start clears it.
        g_PlayData.m_StageResults.emplace_back("old.", 9);
        g_PlayData.m_nTotalScore = 123;
        g_PlayData.m_Switches[0] = 0;
    }
    void TearDown() override {
        g_bTestPlay = 0;
        SaveTest::TearDown();
    }
};

TEST_F(StartStageFileTest, AGoodStageStartsAFreePlayOfItsFirstPart) {
    WriteStage("data\\lvl7\\Stage03-1.lvl7_000", true);
    ASSERT_TRUE(StartStageFile("data\\lvl7\\Stage03-1.lvl7_000", 0));
    EXPECT_EQ(g_PlayData.m_strStage, "data\\lvl7\\Stage03.");
    EXPECT_EQ(g_PlayData.m_bPartSequence, 1);
    EXPECT_EQ(g_PlayData.m_nStage, 1);
    EXPECT_EQ(g_PlayData.m_nPart, 1);
    // The free play's lives, never the story's.
    EXPECT_EQ(g_PlayData.m_nStartLives, 5);
    EXPECT_EQ(g_PlayData.m_nLives, 4);
    EXPECT_TRUE(g_PlayData.m_StageResults.empty());
    EXPECT_EQ(g_PlayData.m_nTotalScore, 0);
    EXPECT_EQ(g_PlayData.m_Switches[0], 1);
}

// The start file names the stage by its base name; a test play has unlimited
// lives whatever the settings say.
TEST_F(StartStageFileTest, ATestPlayOfTheStartFileHasUnlimitedLives) {
    WriteStage("data\\lvl7\\Boss.lvl7_002", true);
    WriteStage("data\\lvl7\\Boss.lvl7_001", true);
    g_bTestPlay = 1;
    ASSERT_TRUE(StartStageFile("data\\lvl7\\Boss.dat", 1));
    EXPECT_EQ(g_PlayData.m_nStartLives, 999999);
    EXPECT_EQ(g_PlayData.m_nLives, 999999);
    EXPECT_EQ(g_PlayData.m_strStage, "data\\lvl7\\Boss.");
    EXPECT_EQ(g_PlayData.m_bPartSequence, 0);
}

// The play scene starts the same file again by the loader's own name, which
// the load rewrites while it runs.
TEST_F(StartStageFileTest, TheLoadersOwnNameCanBeStartedAgain) {
    WriteStage("data\\lvl7\\Again.lvl7_000", true);
    ASSERT_TRUE(StartStageFile("data\\lvl7\\Again.lvl7_000", 0));
    ASSERT_TRUE(StartStageFile(g_strStageFileName, 0));
    EXPECT_EQ(g_PlayData.m_strStage, "data\\lvl7\\Again.");
}

TEST_F(StartStageFileTest, AMissingOrDamagedStageIsRefused) {
    static constexpr char kBroken[] = "\xD9\0\0\0garbage, and no end marker";
    testfiles::Write("data/lvl7/Broken.lvl7_000", std::string(kBroken, sizeof kBroken - 1));
    WriteStage("data\\lvl7\\NoHero.lvl7_000", false);
    const std::pair<const char*, std::int32_t> refused[] = {
        {"data\\lvl7\\Missing.lvl7_000", 0},
        {"data\\lvl7\\Missing.dat", 1},
        {"data\\lvl7\\Broken.lvl7_000", 0},
        {"data\\lvl7\\NoHero.lvl7_000", 0},
    };
    for (const auto& [name, numbered] : refused) {
        g_PlayData.m_strStage = "before.";
        EXPECT_FALSE(StartStageFile(name, numbered)) << name;
        EXPECT_EQ(g_PlayData.m_nStage, 0) << name;
        EXPECT_TRUE(g_PlayData.m_strStage.empty()) << name;
    }
}

}  // namespace
