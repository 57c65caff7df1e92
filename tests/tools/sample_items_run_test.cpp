// The items of the sample's first stage played by the real binary, headless:
// the scroll that gives the hero his sword on C, swung to either side; the
// slime that holds a heart, its icon blinking, cut down by the sword; the big
// gem standing on its cell; the bell with a mark that rings once a step.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/run_game.h"
#include "support/screenshot.h"
#include "tools/sample_run.h"

namespace {

using testshot::Screenshot;

// Sound requests: 16 + the database's number.
constexpr const char* kScrollSound = " 0x405 26";  // 1UP
constexpr const char* kBellSound = " 0x405 22";    // スイッチ
constexpr const char* kHeartSound = " 0x405 21";   // 回復
constexpr const char* kDefeatSound = " 0x405 9";

using samplerun::Lines;

std::string Play(const std::string& folder, const std::string& keys, const char* frames, const char* shotsAt) {
    return samplerun::Play(folder, keys, frames, "data/lvl7/Stage01-1.lvl7",
                           {{"QUORVEL_SHOTS", "shots"}, {"QUORVEL_SHOT_AT", shotsAt}});
}

Screenshot Shot(const std::string& folder, int frame) {
    char name[32];
    std::snprintf(name, sizeof name, "/shots/frame-%06d.bmp", frame);
    Screenshot shot(folder + name);
    EXPECT_TRUE(shot.Valid()) << name;
    return shot;
}

// The pixels of row y in [left, right) that differ between two shots.
std::vector<int> Changed(const Screenshot& before, const Screenshot& after, int y, int left, int right) {
    std::vector<int> xs;
    for (int x = left; x < right; ++x)
        if (before.At(x, y) != after.At(x, y)) xs.push_back(x);
    return xs;
}

// The stage's ground row 13 starts at screen row 416: row 12's bottom line is 415.
constexpr int kGroundTop = 416;

// He walks right over the scroll (taken at frame 114), stops, swings with C,
// turns left and swings again: the sword stands at his right, then at his
// left, at mid-height of his body.
TEST(SampleItemsRun, TheScrollGivesTheSwordOnC) {
    const std::string trace =
        Play("sword", "100 RIGHT\n122\n140 C\n142\n160 LEFT\n163\n180 C\n182\n", "200", "138,146,178,188");
    EXPECT_EQ(Lines(trace, kScrollSound), std::vector<std::string>{"114 0x405 26"}) << trace;
    EXPECT_EQ(Lines(trace, " shot- 0 end").size(), 1u) << trace;
    EXPECT_EQ(Lines(trace, " shot- 1 end").size(), 1u) << trace;
    // The swing's row through the hero's middle, before and during each swing.
    const int y = 399;
    const std::vector<int> right = Changed(Shot("sword", 138), Shot("sword", 146), y, 0, 260);
    const std::vector<int> left = Changed(Shot("sword", 178), Shot("sword", 188), y, 0, 140);
    ASSERT_GE(right.size(), 16u);
    ASSERT_GE(left.size(), 16u);
    EXPECT_EQ(right.back() - right.front() + 1, static_cast<int>(right.size())) << "one piece";
    EXPECT_EQ(left.back() - left.front() + 1, static_cast<int>(left.size())) << "one piece";
    EXPECT_GT(right.front() - left.back(), 32) << "the hero stands between the two swings";
}

// He stops before the pit while the first slime, which holds a heart, walks
// on the far side: the heart's icon over it shows for 32 frames of every 96.
// Then he jumps the pit swinging the sword: the slime is cut down and the
// heart is his in the same frame.
TEST(SampleItemsRun, TheSlimesHeartBlinksAndIsGivenWhenTheSwordDefeatsIt) {
    std::string keys = "100 RIGHT\n240 RIGHT Z\n265 RIGHT\n370\n600 RIGHT\n625 RIGHT Z\n";
    for (int f = 650; f <= 800; f += 10) keys += std::to_string(f) + " RIGHT C\n" + std::to_string(f + 2) + " RIGHT\n";
    keys += "810\n";
    std::string at;
    for (int f = 404; f <= 548; f += 8) at += (at.empty() ? "" : ",") + std::to_string(f);
    const std::string trace = Play("heart", keys, "760", at.c_str());
    // The heart's red on the lower part of the screen, frame by frame.
    std::vector<int> shown;
    for (int f = 404; f <= 548; f += 8) {
        const Screenshot shot = Shot("heart", f);
        int red = 0;
        for (int y = 300; y < kGroundTop; ++y)
            for (int x = 0; x < 640; ++x) red += shot.At(x, y) == 0xDA4241 ? 1 : 0;
        shown.push_back(red > 0 ? 1 : 0);
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0}));
    const std::vector<std::string> defeats = Lines(trace, kDefeatSound);
    ASSERT_EQ(defeats.size(), 1u) << trace;
    const std::string frame = defeats[0].substr(0, defeats[0].find(' '));
    EXPECT_EQ(Lines(trace, kHeartSound), std::vector<std::string>{frame + kHeartSound}) << trace;
    // A sword was swinging then: the next sword to end ends within a swing.
    const int defeat = std::stoi(frame);
    int ended = -1;
    for (const std::string& line : Lines(trace, " end"))
        if (line.find(" shot- ") != std::string::npos && std::stoi(line) >= defeat) {
            ended = std::stoi(line);
            break;
        }
    EXPECT_GE(ended, defeat) << trace;
    EXPECT_LT(ended, defeat + 40) << trace;
}

// The big gem (size 2) stands with its sprite's bottom on its cell's bottom
// line: its picture's lowest ink is art row 12 of 16, four pixels a row at
// this size, so 12 pixels above that line. The bell shows its mark (a
// balloon, mostly white, over the whole cell) and rings when he steps onto
// it, not while he stands on it nor when he steps off, and again when he
// steps back on.
TEST(SampleItemsRun, TheBigGemStandsOnItsCellAndTheMarkedBellRingsOnceAStep) {
    const std::string trace = Play("bell", "100 RIGHT\n181\n230 LEFT\n245\n260 RIGHT\n280\n", "320", "100,230");
    const Screenshot before = Shot("bell", 100), after = Shot("bell", 230);
    // Cell 5 of row 12: the gem's 64 pixels centred on it, taken by 230.
    int lowest = -1, highest = -1;
    for (int y = 330; y < kGroundTop; ++y)
        if (!Changed(before, after, y, 140, 212).empty()) {
            if (highest < 0) highest = y;
            lowest = y;
        }
    EXPECT_EQ(lowest, kGroundTop - 1 - 12);
    EXPECT_EQ(highest, kGroundTop - 64 + 4) << "art row 1 on top";
    EXPECT_EQ(Lines(trace, " 0x405 20").size(), 2u) << "the greeting's chime and the gem";
    int white = 0;
    for (int y = 384; y < kGroundTop; ++y)
        for (int x = 288; x < 320; ++x) white += before.At(x, y) == 0xFFFFFF ? 1 : 0;
    EXPECT_GT(white, 300) << "the mark over the bell";
    const std::vector<std::string> rings = Lines(trace, kBellSound);
    ASSERT_EQ(rings.size(), 2u) << trace;
    EXPECT_EQ(rings[0], std::string("178") + kBellSound);
    EXPECT_GT(std::stoi(rings[1]), 260) << "only after he stepped off and back";
}

}  // namespace
