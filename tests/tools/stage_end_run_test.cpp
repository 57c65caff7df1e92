// The ends of a stage played by the real binary on the sample game: the first
// stage test-played to its goal, its stage-clear wait revealing the clear
// picture, F1 saving the replay and F3 entering the ranking, whose window
// shows; the title's replay entry playing that replay back as it was played.
// And the challenge of two parts, entered from the title: its first part's
// end counts two extra lives and ranks nothing, its second part is ranked.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "app/ranking.h"
#include "support/files.h"
#include "support/run_game.h"
#include "support/screenshot.h"
#include "tools/run_trace.h"
#include "tools/sample_folder.h"

namespace {

using namespace runtrace;
using testfiles::U8;
using testgame::Taps;
using testshot::Screenshot;

// The name typed into the name dialog: as the dialog seam reads it (UTF-8),
// as the trace writes it (UTF-8) and as the ranking file holds it (CP932).
const std::string kNameTyped = U8(u8"カイ");
const char* const kNameStored = "カイ";

// The first stage's key script to its goal, as its replay fixture plays it,
// without the fixture's own save: the run presses its keys from the goal on.
std::string ToTheFirstGoal() {
    std::istringstream in(testfiles::Read(std::string(QUORVEL_SOURCE_ROOT) + "/tests/app/replays/Stage01.keys"));
    std::string script, line;
    bool skipRelease = false;
    while (std::getline(in, line)) {
        if (line.substr(0, line.find('#')).find("F1") != std::string::npos) {
            skipRelease = true;
            continue;
        }
        if (skipRelease) {
            skipRelease = false;
            continue;
        }
        script += line + "\n";
    }
    return script;
}

// The share of the box's pixels that equal the other shot's.
double SameIn(const Screenshot& a, const Screenshot& b, int left, int top, int right, int bottom) {
    int same = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) same += a.At(x, y) == b.At(x, y);
    return static_cast<double>(same) / ((right - left) * (bottom - top));
}

const char* const kFirstStage = "data/lvl7/Stage01-1.lvl7";
const char* const kReplay = "user_data\\kyl7\\Stage01_00.kyl7_217";

TEST(StageEndRun, TheFirstStageToItsGoalTheClearWaitRankingAndReplay) {
    samplefolder::Copy("game");
    // Where the goal is reached: the wait's keys and shots are counted from it.
    const auto scouted = Play(ToTheFirstGoal(), "", 1400, "", {kFirstStage});
    const int clear = FrameOf(scouted, "play state 2 -> 4");
    ASSERT_GT(clear, 0) << "the key script reaches the goal";
    std::filesystem::remove_all("game/user_data");

    // F1 in the wait saves the replay; F3 enters the ranking (the name dialog
    // answered), Z leaves its window; Z at the wait's end starts the test
    // play again.
    const int f1 = clear + 7, f3 = clear + 60, leave = clear + 90, advance = clear + 110;
    std::string keys = ToTheFirstGoal();
    for (const auto& [frame, key] : {std::pair{f1, "F1"}, {f3, "F3"}, {leave, "Z"}, {advance, "Z"}})
        keys += std::to_string(frame) + " " + key + "\n" + std::to_string(frame + 1) + "\n";
    const std::string shots = std::to_string(clear + 1) + "," + std::to_string(clear + 22) + "," +
                              std::to_string(clear + 28) + "," + std::to_string(clear + 45) + "," +
                              std::to_string(f3 + 10);
    const auto recorded = Play(keys, "user_data/kyl7/Stage01_00.kyl7_217\n" + kNameTyped + "\n", advance + 40, shots, {kFirstStage});
    const std::string trace = testfiles::Read("game/trace.txt");
    ASSERT_EQ(FrameOf(recorded, "play state 2 -> 4"), clear) << trace;
    const std::string stageEnd = LineOf(recorded, "stage end ");
    EXPECT_EQ(FrameOfPrefix(recorded, "stage end "), clear);
    EXPECT_EQ(FrameOf(recorded, "0x404 0"), f1);
    EXPECT_EQ(FrameOfPath(recorded, "replay saved ", kReplay), f1);
    EXPECT_TRUE(testfiles::Exists("game/user_data/kyl7/Stage01_00.kyl7_217"));
    // A test play ranks its part: the name dialog, then one line a table.
    EXPECT_EQ(FrameOf(recorded, "0x401 0"), f3) << trace;
    EXPECT_EQ(FrameOf(recorded, "name " + kNameTyped), f3);
    EXPECT_EQ(FrameOf(recorded, "rank 0 0"), f3);
    EXPECT_EQ(FrameOf(recorded, "rank 2 0"), f3) << "the play-time table";
    // The decide key at the wait's end: a test play starts itself again.
    EXPECT_EQ(FrameOf(recorded, "next 4"), advance);
    EXPECT_GT(FrameOfPrefix(recorded, "SetStage 0 1", advance), advance) << trace;

    // The entry, in the free play's rankings of the stage: the stage's score.
    cRanking ranking;
    ASSERT_TRUE(ranking.Load("game/user_data/free/Stage01.rkg"));
    const cRankEntry& best = VecAt(VecAt(ranking.m_Tables, 0).m_Entries, 0);
    EXPECT_EQ(best.m_bUsed, 1);
    EXPECT_EQ(best.m_strName, kNameStored);
    std::istringstream endWords(stageEnd.substr(10));
    int frames = 0, score = -1;
    endWords >> frames >> score;
    EXPECT_EQ(best.m_nValue, score) << stageEnd;

    // The clear picture (256, 192; 128 x 32) is revealed in strips over the
    // wait's first 24 frames, whole from then on; the ranking's window
    // (from 184, 64) covers the field of play.
    const auto shot = [](int frame) {
        char name[64];
        std::snprintf(name, sizeof name, "game/shots/frame-%06d.bmp", frame);
        return Screenshot(name);
    };
    const Screenshot first = shot(clear + 1), half = shot(clear + 22), whole = shot(clear + 28),
                     later = shot(clear + 45), window = shot(f3 + 10);
    ASSERT_TRUE(first.Valid() && half.Valid() && whole.Valid() && later.Valid() && window.Valid());
    const double atFirst = SameIn(first, later, 256, 192, 384, 224), atHalf = SameIn(half, later, 256, 192, 384, 224),
                 atWhole = SameIn(whole, later, 256, 192, 384, 224);
    EXPECT_LT(atFirst, atHalf);
    EXPECT_LT(atHalf, atWhole);
    EXPECT_GT(atWhole, 0.9);
    EXPECT_LT(SameIn(window, later, 184, 64, 456, 400), 0.5) << "the ranking's window";

    // The title's replay entry plays the saved replay back: the recorded
    // seed, the same digests and the same stage end.
    const auto played = Play(Taps({{20, "DOWN"}, {22, "DOWN"}, {24, "DOWN"}, {26, "DOWN"}, {28, "Z"}}),
                             "user_data/kyl7/Stage01_00.kyl7_217\n", clear + 200);
    EXPECT_EQ(FrameOfPath(played, "enter ", kReplay), 28) << testfiles::Read("game/trace.txt");
    EXPECT_EQ(LineOf(played, "replay play "), "replay play " + LineOf(recorded, "replay record ").substr(14));
    const auto attempts = Attempts(recorded), loops = Attempts(played);
    ASSERT_FALSE(attempts.empty());
    ASSERT_FALSE(loops.empty());
    EXPECT_GT(attempts[0].size(), 900u);
    EXPECT_EQ(loops[0], attempts[0]);
    EXPECT_EQ(LineOf(played, "stage end "), stageEnd);
}

TEST(StageEndRun, TheChallengeOfTwoPartsIsRankedOnlyAtItsEnd) {
    samplefolder::Copy("game");
    // The title's challenge entry, the list's fourth stage; right from the
    // frame of play on. F3 in the first part's wait, Z to go on; F3 in the
    // second part's wait enters the ranking.
    std::string keys = Taps({{20, "DOWN"}, {22, "DOWN"}, {24, "Z"}, {60, "DOWN"}, {62, "DOWN"}, {64, "DOWN"}, {66, "Z"}});
    keys += "200 RIGHT\n480 RIGHT F3\n481 RIGHT\n500 RIGHT Z\n501 RIGHT\n900 F3\n901\n";
    const auto trace = Play(keys, kNameTyped + "\n", 960);
    const std::string text = testfiles::Read("game/trace.txt");
    ASSERT_GT(FrameOfPath(trace, "enter ", "c04-1.lvl7_000"), 0) << text;

    // The first part: its gems carry the score past the extra-life score
    // twice, so its end holds the game twice for a counted life; it is not
    // the last part, so nothing is ranked and F3 does nothing.
    const int firstEnd = FrameOfPrefix(trace, "stage end ");
    const int firstWait = FrameOf(trace, "play state 2 -> 4");
    ASSERT_GT(firstEnd, 0) << text;
    ASSERT_GT(firstWait, firstEnd);
    EXPECT_EQ(CountBetween(trace, "hold 4", firstEnd, firstWait), 2) << text;
    const int next = FrameOf(trace, "next 4");
    EXPECT_EQ(next, 500);
    EXPECT_EQ(CountBetween(trace, "0x401", firstEnd, next), 0);
    EXPECT_EQ(CountBetween(trace, "rank ", firstEnd, next), 0);
    EXPECT_GT(FrameOfPath(trace, "stage load ", "c04-2.lvl7_000"), firstWait) << "the goal names the second part";

    // The second part is the last: its wait's F3 ranks the challenge.
    const int lastEnd = FrameOfPrefix(trace, "stage end ", next);
    ASSERT_GT(lastEnd, next) << text;
    EXPECT_EQ(CountBetween(trace, "hold 4", lastEnd, 960), 0) << "no third multiple crossed";
    EXPECT_EQ(FrameOf(trace, "0x401 0"), 900) << text;
    EXPECT_EQ(FrameOf(trace, "rank 0 0"), 900);
    cRanking ranking;
    ASSERT_TRUE(ranking.Load("game/user_data/challenge/c04.rkg"));
    const cRankEntry& best = VecAt(VecAt(ranking.m_Tables, 0).m_Entries, 0);
    EXPECT_EQ(best.m_strName, kNameStored);
    // The total of both parts' scores.
    int frames = 0, first = 0, second = 0;
    std::istringstream(LineOf(trace, "stage end ").substr(10)) >> frames >> first;
    std::istringstream(LineOf(trace, "stage end ", next).substr(10)) >> frames >> second;
    EXPECT_GE(first, 6000);
    EXPECT_EQ(best.m_nValue, first + second);
}

}  // namespace
