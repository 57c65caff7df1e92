// The story's miss and a replay's round trip, played by the real binary on
// the sample game whose first stage is made a hero over an empty map: it
// falls out at once, the miss menu opens, F1 saves the attempt's replay,
// retry and give-up work; then the title's replay entry plays the attempt
// back, twice over, frame by frame as it was recorded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/stage/stage_data.h"
#include "support/files.h"
#include "support/play_fixture.h"
#include "support/run_game.h"
#include "tools/run_trace.h"
#include "tools/sample_folder.h"

namespace {

using runtrace::Attempts;
using runtrace::FrameOf;
using runtrace::FrameOfPath;
using runtrace::Play;
using runtrace::TraceLine;
using testgame::Taps;

const char* const kReplay = "user_data\\kyl7\\Stage01_00.kyl7_217";

class MissAndReplayRun : public ::testing::Test {
protected:
    void SetUp() override {
        samplefolder::Copy("game");
        const auto back = std::filesystem::current_path();
        std::filesystem::current_path("game");
        samplefolder::CopyProjectAsData();
        testplay::PlayFixture::BuildStage(testplay::OpenStage(3, 3, 1, 0));
        ASSERT_TRUE(g_StageData.Save("data\\lvl7\\Stage01-1.lvl7_000"));
        g_StageData.SetDefault();
        std::filesystem::current_path(back);
    }
};

TEST_F(MissAndReplayRun, TheMissMenuSavesRetriesGivesUpAndTheReplayPlaysBackTwice) {
    // A new game, into the first stage by frame 131; it falls out and the
    // miss menu opens; F1 saves the attempt, Z retries, and after the second
    // fall DOWN and Z give up.
    const std::string keys = Taps({{20, "Z"}, {60, "RIGHT"}, {70, "RIGHT"}, {80, "RIGHT"}, {90, "UP"}, {110, "UP"},
                                   {120, "Z"}, {240, "F1"}, {250, "Z"}, {400, "DOWN"}, {405, "Z"}});
    const auto recorded = Play(keys, "user_data/kyl7/Stage01_00.kyl7_217\n", 480);
    const int menu = FrameOf(recorded, "play state 2 -> 5");
    ASSERT_GT(menu, 131) << testfiles::Read("game/trace.txt");
    EXPECT_GT(FrameOf(recorded, "miss"), 131);
    EXPECT_EQ(FrameOf(recorded, "0x404 0"), 240);
    EXPECT_EQ(FrameOfPath(recorded, "replay saved ", kReplay), 240);
    ASSERT_TRUE(testfiles::Exists("game/user_data/kyl7/Stage01_00.kyl7_217"));
    const int retry = FrameOf(recorded, "play state 5 -> 1");
    EXPECT_EQ(retry, 250);
    EXPECT_GT(FrameOf(recorded, "play state 2 -> 5", retry), retry) << "the second fall";
    EXPECT_EQ(FrameOf(recorded, "play state 5 -> 7"), 405) << "given up";
    EXPECT_GT(FrameOf(recorded, "mode 4 -> 1"), 405) << "back to the world map";
    const auto attempts = Attempts(recorded);
    ASSERT_GE(attempts.size(), 2u);
    ASSERT_GT(attempts[0].size(), 10u);

    // The title's replay entry; the attempt plays back, misses as it did,
    // and plays again from its start.
    const auto played = Play(Taps({{20, "DOWN"}, {22, "DOWN"}, {24, "DOWN"}, {26, "DOWN"}, {28, "Z"}}),
                             "user_data/kyl7/Stage01_00.kyl7_217\n", 400);
    EXPECT_EQ(FrameOfPath(played, "enter ", kReplay), 28) << testfiles::Read("game/trace.txt");
    std::string seed;
    for (const TraceLine& line : recorded)
        if (line.text.rfind("replay record ", 0) == 0 && seed.empty()) seed = line.text.substr(14);
    EXPECT_GT(FrameOf(played, "replay play " + seed), 0) << "the recorded seed";
    const auto loops = Attempts(played);
    ASSERT_GE(loops.size(), 2u) << testfiles::Read("game/trace.txt");
    EXPECT_EQ(loops[0], attempts[0]) << "the playback's frames are the recording's";
    EXPECT_EQ(loops[1], attempts[0]) << "and so are the second loop's";
}

}  // namespace
