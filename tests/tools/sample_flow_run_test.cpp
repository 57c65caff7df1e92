// The cast's flows played by the real binary, headless, with key scripts:
// the hero's flows on the first stage (the stage-start greeting, jumps,
// walks, the dash), the fairy and King Puni on the castle stage. Only which
// flows start and end is watched, through the trace.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "support/flow_trace.h"
#include "tools/run_trace.h"
#include "tools/sample_run.h"

namespace {

using testtrace::Within;
using Frames = std::set<std::uint32_t>;

using runtrace::FrameAt;
using samplerun::Play;

// The frame in which play starts (the banner over); 0 when it never does.
std::uint32_t PlayStarts(const std::string& trace) {
    const std::size_t at = trace.find(" play state 1 -> 2\n");
    return at == std::string::npos ? 0 : FrameAt(trace, at);
}

// The hero's flows: 0 walk left, 1 walk right, 2 dash, 3 jump, 4 shoot,
// 5 the stage's greeting. The banner ends at frame 90.
TEST(SampleFlowRun, TheHerosKeysStartHisFlows) {
    const std::string trace = Play("meadow",
                                   "100 Z\n102\n140 Z\n142\n180 Z\n230\n"   // two presses, a long hold
                                   "250 RIGHT\n253\n256 RIGHT\n270\n"      // a quick double tap
                                   "300 RIGHT\n303\n313 RIGHT\n320\n"      // a slow one
                                   "350 RIGHT\n370\n373 RIGHT\n380\n"      // a long press, then a tap
                                   "400 RIGHT\n426 LEFT\n445\n"            // over to the left
                                   "460 LEFT RIGHT\n480\n"                 // both arrows
                                   "500 LEFT\n503\n506 LEFT\n515\n",       // the left key tapped twice
                                   "530", "data/lvl7/Stage01-1.lvl7");
    ASSERT_EQ(PlayStarts(trace), 90u) << trace;
    // The greeting runs inside the set-up, in the frame the stage is set up.
    const std::size_t setUp = trace.find(" SetStage 0 1 ");
    ASSERT_NE(setUp, std::string::npos) << trace;
    const auto setUpFrame = static_cast<std::uint32_t>(FrameAt(trace, setUp));
    testtrace::FlowFrames starts = testtrace::FlowLines(trace, 0);
    EXPECT_EQ(starts[5], Frames{setUpFrame});
    EXPECT_EQ(testtrace::FlowLines(trace, 0, true)[5], Frames{setUpFrame});
    EXPECT_LT(trace.find(" flow 0 5 end\n"), setUp);
    EXPECT_EQ(starts[3], (Frames{100, 140, 180})) << "once per press of Z";
    // A walk restarts every 6 frames (a tenth at n = 10) while its key is
    // held; the left walk waits for the right one of its run group to end.
    EXPECT_EQ(Within(starts[1], 400, 430), (Frames{400, 406, 412, 418, 424}));
    EXPECT_EQ(Within(starts[0], 400, 450), (Frames{430, 436, 442}));
    EXPECT_TRUE(Within(starts[0], 460, 490).empty() && Within(starts[1], 460, 490).empty()) << "both arrows";
    // The dash: a tap of 2 to 12 frames, at most 6 let go, pressed again
    // toward his front. The slow tap and the long press are none; after the
    // walk to the left he faces left, so the left key's double tap is one.
    EXPECT_EQ(starts[2], (Frames{256, 506}));
    EXPECT_TRUE(starts[4].empty()) << "X was never pressed";
}

// The castle: King Puni acts from the first frame of play (his active range
// is the whole stage); at full HP his stomp starts, not his fury, which
// comes first in their run group but needs HP below half. The fairy greets
// the hero within 4 half-blocks and only once; he starts 4 cells from her
// and walks toward her while the script holds RIGHT.
TEST(SampleFlowRun, TheCastlesBossStompsAtFullHPAndTheFairyGreetsAtMostOnce) {
    const std::string trace = Play("castle", "95 RIGHT\n125\n", "200", "data/lvl7/Stage03-1.lvl7");
    const std::uint32_t play = PlayStarts(trace);
    ASSERT_GT(play, 0u) << trace;
    // Serials: the hero 0, then the stage's characters row by row: the
    // switch, the bat, a ghost, the two signs at the start, the fairy (6),
    // ... King Puni (11).
    const testtrace::FlowFrames boss = testtrace::FlowLines(trace, 11), fairy = testtrace::FlowLines(trace, 6);
    ASSERT_TRUE(boss.count(1)) << trace;
    EXPECT_EQ(boss.at(1), Frames{play + 1}) << "the stomp, 30 seconds long";
    EXPECT_FALSE(boss.count(0)) << "no fury at full HP";
    EXPECT_LE(fairy.count(0) ? fairy.at(0).size() : 0u, 1u);
    const testtrace::FlowFrames hero = testtrace::FlowLines(trace, 0);
    ASSERT_TRUE(hero.count(1));
    EXPECT_EQ(*hero.at(1).begin(), 95u) << "the walk to the right";
}

}  // namespace
