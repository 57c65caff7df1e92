// Sample stages played by the real binary, headless: the first stage's
// set-up, states, banner over the field of play and pause menu on the
// sample's bitmaps, a retry and the quit of a test play; the yard's spring,
// coin and pit; the castle's signs that hold the game, and a close in one of
// their holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/files.h"
#include "support/run_game.h"
#include "support/screenshot.h"
#include "tools/run_trace.h"
#include "tools/sample_folder.h"
#include "tools/sample_run.h"

namespace {

using runtrace::FramesOf;
using testshot::Screenshot;

// Where in [left, right) x [top, bottom) the shot shows colours that none
// of others holds: the box around them, empty (right < left) when none.
struct Box {
    int left = 640, top = 480, right = -1, bottom = -1;
};
Box ColoursBeyond(const Screenshot& shot, const std::set<std::uint32_t>& others, int left, int top, int right,
                  int bottom) {
    Box box;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (!others.count(shot.At(x, y))) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
    return box;
}

TEST(SampleStageRun, TheFirstStageBannerPauseRetryAndQuit) {
    const std::string trace =
        samplerun::Play("game", "120 SPACE\n122\n130 DOWN\n132\n140 Z\n142\n260 SPACE\n262\n270 UP\n272\n280 Z\n",
                        "600", "data/lvl7/Stage01-1.lvl7",
                        {{"QUORVEL_SHOTS", "shots"}, {"QUORVEL_SHOT_AT", "50,125,135"}});
    std::size_t at = 0;
    for (const char* line : {" mode 0 -> 4\n", " 0x406 4\n", " SetStage 0 1 10 ", " play state -1 -> 0\n",
                             " play state 0 -> 1\n", " play state 1 -> 2\n",
                             "120 play state 2 -> 3\n", "140 SetStage 1 0 10 ", "140 play state 3 -> 1\n",
                             " play state 1 -> 2\n", "260 play state 2 -> 3\n", "280 play state 3 -> 7\n"}) {
        const std::size_t found = trace.find(line, at);
        ASSERT_NE(found, std::string::npos) << "no \"" << line << "\" after offset " << at << " in\n" << trace;
        at = found;
    }
    EXPECT_EQ(trace.find("player dies"), std::string::npos) << "the hero stands on the ground";
    // The quit's close is traced by the window's thread, a frame or two on.
    const std::size_t close = trace.find(" WM_CLOSE\n");
    ASSERT_NE(close, std::string::npos) << trace;
    const std::size_t lineStart = trace.rfind('\n', close) + 1;
    const int closeFrame = std::stoi(trace.substr(lineStart, close - lineStart));
    EXPECT_GE(closeFrame, 280);
    EXPECT_LE(closeFrame, 290);
    EXPECT_EQ(trace.find("play state 3 -> 0"), std::string::npos) << "a retry does not fade in";
    EXPECT_EQ(trace.find(" close\n"), std::string::npos) << "the quit closed it, not the frame limit";

    // The banner over the drawn stage: Word.bmp's picture at (256, 224) and
    // the part's digit at (384, 224) bring colours that the rest of their
    // band of rows (sky, clouds and hills) does not hold.
    const Screenshot banner("game/shots/frame-000050.bmp");
    ASSERT_TRUE(banner.Valid());
    std::set<std::uint32_t> field;
    for (int y = 224; y < 256; ++y)
        for (int x = 0; x < 640; ++x)
            if (x < 256 || x >= 416) field.insert(banner.At(x, y));
    const auto bringsColours = [&](int left, int right) {
        for (int y = 224; y < 256; ++y)
            for (int x = left; x < right; ++x)
                if (!field.count(banner.At(x, y))) return true;
        return false;
    };
    EXPECT_TRUE(bringsColours(256, 384)) << "the banner's picture";
    EXPECT_TRUE(bringsColours(384, 416)) << "the part's digit";

    // The pause menu: its three lines at y 272; in the menu's box the cursor
    // moved from row 1 to row 2 is all that differs between the two shots
    // (the background layers scroll on behind it).
    const Screenshot rowOne("game/shots/frame-000125.bmp"), rowTwo("game/shots/frame-000135.bmp");
    ASSERT_TRUE(rowOne.Valid() && rowTwo.Valid());
    int left = 640, right = -1, top = 480, bottom = -1;
    for (int y = 272; y < 320; ++y)
        for (int x = 200; x < 440; ++x)
            if (rowOne.At(x, y) != rowTwo.At(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0) << "the cursor moved";
    EXPECT_GE(top, 288) << "row 1 starts at 272 + 16";
    EXPECT_LT(bottom, 320) << "row 2 ends at 272 + 48";
    EXPECT_LT(right - left, 16) << "a 16-pixel cursor";

    // Under the banner the field of play: the status strip over the top 20
    // rows (the pause shows sky there), the timer's digits at (272, 24) in
    // colours the pause never shows, the footer text 26 centred in the
    // ground at y 456 (9 characters from x 248); in the pause the ground is
    // gone (the hills show where it was).
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 640; ++x) ASSERT_NE(banner.At(x, y), rowOne.At(x, y)) << "the strip at " << x << ", " << y;
    const Box timer = ColoursBeyond(banner, rowOne.Colours(0, 0, 640, 480), 0, 20, 640, 200);
    ASSERT_GE(timer.right, 0) << "the timer's digits";
    EXPECT_GE(timer.left, 272);
    EXPECT_GE(timer.top, 24);
    EXPECT_LE(timer.right, 272 + 3 * 32) << "three digits";
    EXPECT_LE(timer.bottom, 24 + 32);
    std::set<std::uint32_t> ground = banner.Colours(0, 416, 240, 480);
    ground.merge(banner.Colours(400, 416, 640, 480));
    const Box footer = ColoursBeyond(banner, ground, 0, 416, 640, 480);
    ASSERT_GE(footer.right, 0) << "the footer";
    EXPECT_GE(footer.left, 248);
    EXPECT_LE(footer.right, 248 + 9 * 16);
    EXPECT_GE(footer.top, 456);
    EXPECT_LE(footer.bottom, 456 + 16);
    for (const std::uint32_t colour : rowOne.Colours(0, 416, 640, 480))
        EXPECT_FALSE(ground.count(colour)) << "ground colour " << std::hex << colour << " in the pause";
}

// The yard through the real frame of play (block and block-character
// judgement, item taking, off-screen fall): the hero bounces on the spring
// every 49.7 frames (497 sub-steps at n = 10), takes the coin at its first
// bounce, one slime falls out of the stage and the other rides the lift.
TEST(SampleStageRun, TheYardsSpringCoinAndPit) {
    samplefolder::Copy("yard");
    const testgame::Run run = testgame::RunGame(
        QUORVEL_BINARY, "yard", {{"QUORVEL_TRACE", "trace.txt"}, {"QUORVEL_FRAMES", "300"}}, {"data/lvl7/Yard-1.lvl7"});
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0) << run.stderrText;
    const std::string trace = testfiles::Read("yard/trace.txt");
    // The sound requests in order, each with its frame.
    std::vector<std::pair<int, int>> sounds;
    for (std::size_t at = trace.find(" 0x405 "); at != std::string::npos; at = trace.find(" 0x405 ", at + 1)) {
        const std::size_t lineStart = trace.rfind('\n', at) + 1;
        sounds.emplace_back(std::stoi(trace.substr(lineStart, at - lineStart)), std::stoi(trace.substr(at + 7)));
    }
    std::vector<int> springs;
    int coins = 0, falls = 0, coinFrame = 0;
    for (const auto& [frame, sound] : sounds) {
        if (sound == 10) springs.push_back(frame);
        if (sound == 9) ++falls;
        // The coin's sound: the third of the database, after the 16 system sounds.
        if (sound == 19) ++coins, coinFrame = frame;
    }
    ASSERT_GE(springs.size(), 4u) << trace;
    for (std::size_t i = 1; i < springs.size(); ++i) {
        EXPECT_GE(springs[i] - springs[i - 1], 49);
        EXPECT_LE(springs[i] - springs[i - 1], 50);
    }
    EXPECT_EQ(coins, 1);
    EXPECT_GT(coinFrame, springs[0]);
    EXPECT_LT(coinFrame, springs[1]);
    EXPECT_EQ(falls, 1) << "the slime over the pit; the other rides the lift";
}

bool Differ(const Screenshot& a, const Screenshot& b, int left, int top, int right, int bottom) {
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (a.At(x, y) != b.At(x, y)) return true;
    return false;
}

// Stage 3: the guide beside the hero, read with Up, holds the game on two
// key-wait messages (the first opens after 10 frames with sound 11 and
// zooms; the second follows at once, without either); the notice, read with
// Down, holds the controls for 2 s, waits 1 s, holds a sparkle, and starts
// the boss's tune.
TEST(SampleStageRun, TheCastleSignsHoldTheGame) {
    const std::string trace =
        samplerun::Play("castle", "100 UP\n101\n128 Z\n129\n160 Z\n161\n200 DOWN\n201\n", "450",
                        "data/lvl7/Stage03-1.lvl7",
                        {{"QUORVEL_SHOTS", "shots"}, {"QUORVEL_SHOT_AT", "95,104,120,150,250"}});
    std::size_t at = 0;
    for (const char* line : {"100 0x405 11\n", "100 hold 1\n", "128 0x405 1\n", "128 hold end 27\n", "128 hold 1\n",
                             "160 0x405 1\n", "160 hold end 31\n", " hold 3\n", " hold end 120\n", " hold 0\n",
                             " hold end 60\n", " hold 2\n", " hold end 24\n", " bgm 6 1\n"}) {
        const std::size_t found = trace.find(line, at);
        ASSERT_NE(found, std::string::npos) << "no \"" << line << "\" after offset " << at << " in\n" << trace;
        at = found;
    }
    EXPECT_EQ(FramesOf(trace, "0x405 11").size(), 1u) << "the first message's sound only";

    const Screenshot before("castle/shots/frame-000095.bmp"), zoom("castle/shots/frame-000104.bmp"),
        first("castle/shots/frame-000120.bmp"), second("castle/shots/frame-000150.bmp"),
        picture("castle/shots/frame-000250.bmp");
    ASSERT_TRUE(before.Valid() && zoom.Valid() && first.Valid() && second.Valid() && picture.Valid());
    // Over the signs, above the hero's start: the growing window, then the
    // text; the second message's text is another.
    EXPECT_TRUE(Differ(before, zoom, 0, 300, 320, 400));
    EXPECT_TRUE(Differ(zoom, first, 0, 300, 320, 400));
    EXPECT_TRUE(Differ(first, second, 0, 300, 320, 400));
    // The controls in the middle of the screen.
    EXPECT_TRUE(Differ(before, picture, 240, 200, 400, 280));
}

// On the real clock, the run closed while the guide's first message waits
// for its key: the close request ends the hold at once, the close is asked
// again, and the program ends cleanly.
TEST(SampleStageRun, AClosedWindowEndsAHeldMessage) {
    samplefolder::Copy("castle_close");
    testfiles::Write("castle_close/keys.txt", "100 UP\n101\n");
    const testgame::Run run = testgame::RunGame(QUORVEL_BINARY, "castle_close",
                                                {{"QUORVEL_KEYS", "keys.txt"},
                                                 {"QUORVEL_TRACE", "trace.txt"},
                                                 {"QUORVEL_FRAMES", "115"}},
                                                {"data/lvl7/Stage03-1.lvl7"}, 15000);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0) << run.stderrText;
    const std::string trace = testfiles::Read("castle_close/trace.txt");
    const std::vector<int> closes = FramesOf(trace, "WM_CLOSE");
    ASSERT_EQ(closes.size(), 2u) << trace;
    // In order: the close, its request, the hold's end, the close again.
    const std::size_t request = trace.find(" close request\n"), end = trace.find(" hold end ", request),
                      again = trace.rfind(" WM_CLOSE\n");
    ASSERT_NE(request, std::string::npos) << trace;
    EXPECT_LT(trace.find(" WM_CLOSE\n"), request);
    ASSERT_NE(end, std::string::npos) << trace;
    EXPECT_LT(end, again) << trace;
    // The hold ends at the tick that finds the request (the frame count of
    // the window's thread runs on while the game ends, so the second close
    // may carry a later frame).
    const auto frameAt = [&](std::size_t at) {
        const std::size_t lineStart = trace.rfind('\n', at) + 1;
        return std::stoi(trace.substr(lineStart, at - lineStart));
    };
    EXPECT_LE(frameAt(end) - frameAt(request), 1) << "the hold ended within its tick\n" << trace;
}

}  // namespace
