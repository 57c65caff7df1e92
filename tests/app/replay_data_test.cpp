// The key log: recording frames into two run-length lists and playing them
// back, frame by frame, to the end of the shorter one.
#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "app/input.h"
#include "app/replay.h"

namespace {

using Frame = std::pair<std::uint16_t, std::uint16_t>;

std::vector<Frame> PlayBack(cReplayData& log) {
    std::vector<Frame> frames;
    std::uint16_t direction = 0xAAAA, buttons = 0xAAAA;
    while (log.GetFrame(direction, buttons) == 0) frames.emplace_back(direction, buttons);
    return frames;
}

// A direction held for 120 frames while a button is pressed for 10 of them,
// from frame a on: one direction entry, and the button's runs around the press.
TEST(ReplayLog, AHeldDirectionWithAShortPress) {
    const struct {
        int a;
        std::vector<std::uint16_t> buttonWords;
        std::vector<std::int32_t> buttonRuns;
    } cases[] = {
        {30, {0, 1, 0}, {30, 10, 80}},
        {0, {1, 0}, {10, 110}},
        {110, {0, 1}, {110, 10}},
    };
    for (const auto& c : cases) {
        cReplayData log;
        cInput input;
        std::vector<Frame> recorded;
        for (int frame = 0; frame < 120; ++frame) {
            input.m_wDir = DIR_RIGHT;
            input.m_wButton = frame >= c.a && frame < c.a + 10 ? 1 : 0;
            log.AddFrame(input);
            recorded.emplace_back(input.m_wDir, input.m_wButton);
        }
        EXPECT_EQ(log.m_DirWords, std::vector<std::uint16_t>{DIR_RIGHT}) << c.a;
        EXPECT_EQ(log.m_DirRuns, std::vector<std::int32_t>{120}) << c.a;
        EXPECT_EQ(log.m_ButtonWords, c.buttonWords) << c.a;
        EXPECT_EQ(log.m_ButtonRuns, c.buttonRuns) << c.a;
        EXPECT_EQ(PlayBack(log), recorded) << c.a;
    }
}

// A log of F frames gives F frames and then says it has ended, on every
// later call too, writing nothing; the shorter list ends it.
TEST(ReplayLog, TheListThatEndsFirstEndsThePlayback) {
    cReplayData log;
    log.m_DirWords = {DIR_LEFT, DIR_UP};
    log.m_DirRuns = {3, 4};
    log.m_ButtonWords = {2};
    log.m_ButtonRuns = {5};
    EXPECT_EQ(PlayBack(log), (std::vector<Frame>{{1, 2}, {1, 2}, {1, 2}, {4, 2}, {4, 2}}));
    std::uint16_t direction = 7, buttons = 9;
    EXPECT_EQ(log.GetFrame(direction, buttons), 1);
    EXPECT_EQ(direction, 7);
    EXPECT_EQ(buttons, 9);

    cReplayData empty;
    EXPECT_EQ(empty.GetFrame(direction, buttons), 1);
}

TEST(ReplayLog, RandomFramesPlayBackAsRecorded) {
    std::mt19937 random(217);
    for (int round = 0; round < 50; ++round) {
        cReplayData log;
        std::vector<Frame> recorded;
        const int frames = static_cast<int>(random() % 2000);
        // Words from a small alphabet, so that runs of every length occur.
        const std::uint16_t alphabet[] = {0, 1, 2, 3, 4, 8, 5, 0xFF, 0xFFFF};
        Frame frame{0, 0};
        for (int i = 0; i < frames; ++i) {
            if (random() % 4 == 0) frame.first = alphabet[random() % 9];
            if (random() % 6 == 0) frame.second = alphabet[random() % 9];
            log.AddFrame(frame.first, frame.second);
            recorded.push_back(frame);
        }
        ASSERT_EQ(log.m_DirWords.size(), log.m_DirRuns.size());
        ASSERT_EQ(log.m_ButtonWords.size(), log.m_ButtonRuns.size());
        for (std::size_t i = 1; i < log.m_DirWords.size(); ++i) ASSERT_NE(log.m_DirWords[i], log.m_DirWords[i - 1]);
        EXPECT_EQ(PlayBack(log), recorded) << "round " << round;
    }
}

TEST(ReplayLog, ClearKeepsTheSeedAndCopyTakesListsAndSeed) {
    cReplayData log;
    log.m_nSeed = 1234;
    log.AddFrame(1, 2);
    log.AddFrame(1, 3);
    std::uint16_t d = 0, b = 0;
    ASSERT_EQ(log.GetFrame(d, b), 0);

    cReplayData copy;
    copy.m_nDirIndex = 5;
    copy.Copy(log);
    EXPECT_EQ(copy.m_nSeed, 1234);
    EXPECT_EQ(copy.m_ButtonWords, (std::vector<std::uint16_t>{2, 3}));
    EXPECT_EQ(copy.m_nDirIndex, 5) << "the playback position is the copy's own";

    log.Clear();
    EXPECT_EQ(log.m_nSeed, 1234);
    EXPECT_TRUE(log.m_DirWords.empty() && log.m_ButtonWords.empty() && log.m_DirRuns.empty() &&
                log.m_ButtonRuns.empty());
    EXPECT_EQ(log.m_nDirIndex + log.m_nButtonIndex + log.m_nDirCount + log.m_nButtonCount, 0);
    EXPECT_EQ(copy.m_DirRuns, std::vector<std::int32_t>{2});
}

}  // namespace
