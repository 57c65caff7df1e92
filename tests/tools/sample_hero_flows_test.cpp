// The hero of the sample's first stage with his flows as the game reads
// them, played in process on the play fixture: the stage-start greeting in
// the set-up, then frames in the order of the frame of play (the key logs,
// the frame marks, and per sub-step the trigger pass and the hero's step),
// watched through the trace of flow starts and ends.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/input.h"
#include "data/stage/stage_data.h"
#include "host/window/frame_seams.h"
#include "support/files.h"
#include "support/flow_trace.h"
#include "support/main_window_probe.h"
#include "tools/sample_stage_fixture.h"

namespace {

using testtrace::Within;

// 40 x 15 cells, ground along row 13, the hero on it in column 5, at n = 10.
testplay::StageLayout Meadow() { return testplay::OpenStage(40, 15, 5, 12, 13, 10); }

class SampleHeroFlows : public samplefolder::StageTest {
protected:
    // Stage 1's hero as the stage file gives him, on the fixture's ground.
    void SetUp() override {
        StageTest::SetUp();
        ASSERT_TRUE(LoadStage("data\\lvl7\\Stage01-1.lvl7"));
        const std::int32_t index = g_StageData.FindHero();
        ASSERT_GE(index, 0);
        const cCharaData def = VecAt(g_StageData.m_Charas, index);
        fixture.emplace(Meadow());
        cPlayer& hero = fixture->Hero();
        hero.m_Def.m_FlowList = def.m_FlowList;
        hero.AddFlows(hero.m_Def.m_FlowList, hero.m_bFaceRight, false);
        hero.m_bFalling = 0;  // he stands on the ground of the row below his cell
    }

    // One frame of play with these keys held.
    void Frame(std::uint16_t dir, std::uint16_t buttons) {
        host::OnFrameGranted();
        cInput& input = VecAt(g_Input, 0);
        input.m_wDir = dir;
        input.m_wButton = buttons;
        input.UpdateKeyLog();
        cPlayer& hero = fixture->Hero();
        hero.ClearFrameMarks();
        for (std::int32_t step = 1; step <= g_StageData.m_nSubSteps; ++step) {
            fixture->Scene().m_nSubStep = step;
            hero.StartFlows(0);
            hero.Act(0);
        }
    }
    // Frames up to and including `last` with these keys.
    void Until(std::uint32_t last, std::uint16_t dir, std::uint16_t buttons = 0) {
        while (host::FrameNumber() < last) Frame(dir, buttons);
    }

    MainWindowProbe window;
};

// The hero's flows: 0 walk left, 1 walk right, 2 dash, 3 jump, 4 shoot,
// 5 the greeting.
TEST_F(SampleHeroFlows, KeysStartTheFlowsTheStageNeeds) {
    cPlayer& hero = fixture->Hero();
    ASSERT_EQ(hero.m_Flows.size(), 6u);
    hero.StartFlows(18);  // the set-up's trigger pass
    const std::string serial = std::to_string(hero.m_nSerial);
    const std::string setUp = testfiles::Read("trace.txt");
    EXPECT_NE(setUp.find("0 flow " + serial + " 5 start 18\n"), std::string::npos) << setUp;
    EXPECT_NE(setUp.find("0 flow " + serial + " 5 end\n"), std::string::npos) << setUp;
    EXPECT_EQ(hero.m_Flows[5].m_bRunning, 0);

    const std::int32_t n = g_StageData.m_nSubSteps;
    const std::uint32_t jump = static_cast<std::uint32_t>((hero.m_Flows[3].m_Commands[0].m_nLength + n - 1) / n);
    const std::uint16_t Z = 1;
    // Z: a press, a second press once the jump is over, then a long hold.
    const std::uint32_t second = 10 + jump + 5, hold = second + jump + 5;
    Until(9, 0);
    Until(12, 0, Z);
    Until(second - 1, 0);
    Until(second + 2, 0, Z);
    Until(hold - 1, 0);
    Until(hold + 3 * jump, 0, Z);
    Until(199, 0);
    // Right held, then over to left while its walk still runs.
    Until(226, DIR_RIGHT);
    Until(245, DIR_LEFT);
    Until(259, 0);
    Until(280, DIR_LEFT | DIR_RIGHT);
    Until(299, 0);
    // A quick double tap, a slow one, and a long press before a tap.
    Until(303, DIR_RIGHT);
    Until(306, 0);
    Until(320, DIR_RIGHT);
    Until(349, 0);
    Until(353, DIR_RIGHT);
    Until(363, 0);
    Until(370, DIR_RIGHT);
    Until(399, 0);
    Until(420, DIR_RIGHT);
    Until(423, 0);
    Until(430, DIR_RIGHT);
    Until(449, 0);
    // Facing left, the mirrored taps of the left key.
    hero.m_bFaceRight = 0;
    Until(453, DIR_LEFT);
    Until(456, 0);
    Until(465, DIR_LEFT);
    Until(480, 0);

    testtrace::FlowFrames starts = testtrace::FlowLines(testfiles::Read("trace.txt"), hero.m_nSerial);
    EXPECT_EQ(starts[3], (std::set<std::uint32_t>{10, second, hold}));
    // Every 6 frames while right is held (a tenth at 10 sub-steps); left
    // waits for the walk of its run group to end.
    EXPECT_EQ(Within(starts[1], 200, 250), (std::set<std::uint32_t>{200, 206, 212, 218, 224}));
    EXPECT_EQ(Within(starts[0], 200, 250), (std::set<std::uint32_t>{230, 236, 242}));
    // Both arrows make a direction word that neither walk's key names.
    EXPECT_TRUE(Within(starts[0], 260, 280).empty());
    EXPECT_TRUE(Within(starts[1], 260, 280).empty());
    EXPECT_EQ(starts[2], (std::set<std::uint32_t>{307, 457}));
    EXPECT_EQ(testfiles::Read("Report_Game.txt"), "");
}

}  // namespace
