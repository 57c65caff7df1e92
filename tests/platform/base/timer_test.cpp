#include "platform/base/timer.h"

#include <gtest/gtest.h>

#include "host/clock.h"
#include "host/window/frame_seams.h"

namespace {

class Timers : public ::testing::Test {
protected:
    void SetUp() override {
        host::SetClockKind(host::ClockKind::Manual);
        host::SetTime(1000);
        ResetTimers();
    }
    void TearDown() override { host::SetClockKind(host::ClockKind::Real); }
};

// Which of the ms from start on (one call per ms) FramePace(fps) grants.
std::vector<std::uint32_t> Grants(std::uint32_t fps, std::uint32_t start, std::uint32_t ms) {
    std::vector<std::uint32_t> granted;
    for (std::uint32_t t = 0; t < ms; ++t) {
        host::SetTime(start + t);
        if (FramePace(fps)) granted.push_back(t);
    }
    return granted;
}

TEST_F(Timers, FramePaceGrantsEvery1000DividedByFps) {
    EXPECT_EQ(Grants(60, 1000, 50), (std::vector<std::uint32_t>{0, 16, 32, 48}));
    ResetTimers();
    EXPECT_EQ(Grants(1000, 1000, 4), (std::vector<std::uint32_t>{0, 1, 2, 3}));
    ResetTimers();
    host::SetTime(5);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(FramePace(2000)) << "1000 / 2000 is 0: every call";
    const std::uint32_t frame = host::FrameNumber();
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(FramePace(0)) << "no pacing";
    EXPECT_EQ(host::FrameNumber(), frame + 5) << "each frame still counted for the seams";
}

TEST_F(Timers, ALateCallerIsGrantedAtOnceAndTheNextSlotCountsFromThen) {
    ASSERT_TRUE(FramePace(60));
    EXPECT_FALSE(FramePace(60));
    host::AdvanceTime(40);
    EXPECT_TRUE(FramePace(60));
    host::AdvanceTime(15);
    EXPECT_FALSE(FramePace(60));
    host::AdvanceTime(1);
    EXPECT_TRUE(FramePace(60));
}

TEST_F(Timers, TheClockWrapNeitherStopsNorFloodsFrames) {
    EXPECT_EQ(Grants(60, 0xFFFFFFF0u, 50), (std::vector<std::uint32_t>{0, 16, 32, 48}));
}

TEST_F(Timers, WaitFramePaceOnTheVirtualClockAdvancesToTheDueTime) {
    host::SetClockKind(host::ClockKind::Virtual);
    host::SetTime(0);
    ASSERT_TRUE(WaitFramePace(60));
    ASSERT_TRUE(WaitFramePace(60));
    EXPECT_EQ(host::Now(), 16u);
    ASSERT_TRUE(WaitFramePace(30));
    EXPECT_EQ(host::Now(), 49u);
}

TEST_F(Timers, GetFpsCountsTheLastWholeSecond) {
    // One call every 16 ms, as at 60 frames a second (62.5 in truth).
    std::vector<std::int32_t> results;
    for (std::uint32_t t = 0; t < 2100; t += 16) {
        host::SetTime(1000 + t);
        results.push_back(GetFps());
    }
    for (std::size_t i = 0; i * 16 < 1000; ++i) EXPECT_EQ(results[i], 0) << i;
    // The first second counts its first call; every later one starts with a
    // call that closes the second before and is not counted.
    EXPECT_EQ(results[63], 63);
    EXPECT_EQ(results.back(), 62);
}

TEST_F(Timers, FrameCounterFiresEveryLimitSteps) {
    FrameCounter(0, 0);
    int fired = 0;
    for (int step = 1; step <= 180; ++step) {
        if (FrameCounter(1, 60)) {
            ++fired;
            EXPECT_EQ(step % 60, 0);
            EXPECT_TRUE(FrameCounter(2, 0));
        }
    }
    EXPECT_EQ(fired, 3);
    FrameCounter(1, 60);
    EXPECT_FALSE(FrameCounter(2, 0));
    EXPECT_TRUE(FrameCounter(1, 1));
    EXPECT_TRUE(FrameCounter(1, 0));
}

TEST_F(Timers, StopwatchMeasuresOnTheWrappingClock) {
    host::SetTime(0xFFFFFFFEu);
    EXPECT_EQ(TimerStart(), 0xFFFFFFFEu);
    host::SetTime(3);
    EXPECT_EQ(TimerElapsed(), 5u);
}

}  // namespace
