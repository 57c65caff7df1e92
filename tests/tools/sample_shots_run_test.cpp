// Shots of the sample played by the real binary, headless: the hero's star,
// a slime shot dead leaving a coin, and a turret's steered pellet hitting
// the hero below its ledge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/files.h"
#include "support/run_game.h"
#include "tools/sample_run.h"

namespace {

using samplerun::Lines;
using samplerun::Play;

// One press of X fires one star (its sound is the database's second, 18),
// which ends when its life of 8 tenths (48 frames at 60) is over.
TEST(SampleShotsRun, OneStarAPressUntilItsLifeEnds) {
    const std::string trace = Play("star", "120 X\n122\n", "200", "data/lvl7/Stage01-1.lvl7");
    EXPECT_EQ(Lines(trace, " 0x405 18"), std::vector<std::string>{"120 0x405 18"}) << trace;
    const std::vector<std::string> fired = Lines(trace, " shot+ ");
    ASSERT_EQ(fired.size(), 1u) << trace;
    EXPECT_EQ(fired[0].rfind("120 shot+ 0 0 ", 0), 0u) << fired[0];
    EXPECT_EQ(Lines(trace, " shot- "), std::vector<std::string>{"168 shot- 0 life"});
}

// Over the blocks and up to the first slime, then a star: the slime falls
// (sound 9) and a coin stands where it was.
TEST(SampleShotsRun, ASlimeShotDeadLeavesACoin) {
    const std::string trace = Play("slime", "100 RIGHT\n240 RIGHT Z\n265 RIGHT\n370\n400 X\n402\n", "460",
                                   "data/lvl7/Stage01-1.lvl7");
    const std::size_t hit = trace.find(" shot- 0 hit\n");
    ASSERT_NE(hit, std::string::npos) << trace;
    const std::size_t summon = trace.find(" summon item ");
    ASSERT_NE(summon, std::string::npos) << trace;
    EXPECT_NE(trace.find(" 0x405 9\n"), std::string::npos);
    // In the same frame as the hit.
    EXPECT_EQ(trace.substr(trace.rfind('\n', summon) + 1, 4), trace.substr(trace.rfind('\n', hit) + 1, 4));
}

// The hero walks under the first turret's ledge: its pellet, steered at him
// as it leaves the barrel, hits him (sound 7), which a pellet flying
// straight ahead could never do.
TEST(SampleShotsRun, ATurretsSteeredPelletHitsTheHeroBelow) {
    const std::string trace = Play("turret", "100 RIGHT\n330\n", "520", "data/lvl7/Stage02-1.lvl7");
    const std::vector<std::string> pellets = Lines(trace, " shot+ 0 1 ");
    ASSERT_EQ(pellets.size(), 1u) << trace;
    EXPECT_NE(pellets[0].find(" -0.3000 0.0000"), std::string::npos) << "fired straight ahead";
    EXPECT_FALSE(Lines(trace, " 0x405 7").empty()) << trace;
    EXPECT_FALSE(Lines(trace, " shot- 0 hit").empty()) << trace;
}

// Up three platforms of the castle to its switch: the eleven cells of the
// door's column (stage column 38, rows 2 to 12) are erased in one frame.
// Meanwhile King Puni throws his fan of five, 30 degrees apart.
TEST(SampleShotsRun, TheCastleSwitchOpensTheDoorAndTheBossThrowsAFan) {
    const std::string trace = Play("castle",
                                   "100 RIGHT\n310 RIGHT Z\n340 RIGHT\n355\n380 Z\n395 Z RIGHT\n415 RIGHT\n422\n"
                                   "430 RIGHT\n442\n450 Z\n465 Z RIGHT\n485 RIGHT\n505\n",
                                   "530", "data/lvl7/Stage03-1.lvl7");
    const std::vector<std::string> door = Lines(trace, " summon block ");
    ASSERT_EQ(door.size(), 11u) << trace;
    const std::string frame = door[0].substr(0, door[0].find(' '));
    for (std::size_t k = 0; k < door.size(); ++k)
        EXPECT_EQ(door[k], frame + " summon block 1536 " + std::to_string(384 + 32 * static_cast<int>(k)));
    // The fan: five shots of one owner in one frame, from 60 degrees below
    // the horizontal to 60 above, at 3 px a frame (a tenth of it a sub-step).
    const std::vector<std::string> fan = Lines(trace, " shot+ ");
    ASSERT_GE(fan.size(), 5u) << trace;
    const char* velocities[] = {" -0.1500 0.2598", " -0.2598 0.1500", " -0.3000 -0.0000", " -0.2598 -0.1500",
                                " -0.1500 -0.2598"};
    for (std::size_t k = 0; k < 5; ++k) {
        EXPECT_EQ(fan[k].substr(0, fan[k].find(' ')), fan[0].substr(0, fan[0].find(' ')));
        EXPECT_NE(fan[k].find(velocities[k]), std::string::npos) << fan[k];
    }
}

}  // namespace
