// The sample's castle stage set up by the play scene from its stage file and
// played frame by frame in process, the hero placed by hand beside the
// fairy and King Puni's HP set by hand (so the test needs no key script to
// walk or shoot, only the flows it checks): the fairy greets once, and
// the boss's fury takes over from his stomp below half his HP.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/common_palette/common_palette.h"
#include "host/window/frame_seams.h"
#include "sample/common_palette.h"
#include "support/files.h"
#include "support/flow_trace.h"
#include "tools/sample_stage_fixture.h"

namespace {

using Frames = std::set<std::uint32_t>;

class SampleCastlePlay : public samplefolder::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(LoadStage("data\\lvl7\\Stage03-1.lvl7"));
        fixture.emplace(testplay::LoadedStage{});
        fixture->Scene().m_nState = 2;
    }

    cChara& Placed(const char* name) {
        const std::string& title = VecAt(g_CommonPalette.m_Charas, sample::PaletteCharaIndex(name)).m_strName;
        for (cChara& chara : g_CharaList)
            if (chara.m_Def.m_strName == title) return chara;
        ADD_FAILURE() << "no " << name << " on the stage";
        return g_CharaList.front();
    }
    void PlayUntil(std::uint32_t last) {
        while (host::FrameNumber() < last) {
            host::OnFrameGranted();
            fixture->Scene().PlayFrame();
        }
    }
    testtrace::FlowFrames Starts(const cChara& chara) {
        return testtrace::FlowLines(testfiles::Read("trace.txt"), chara.m_nSerial);
    }
};

// Her greeting (a mark, a message, a wait of 5 s: 300 frames) needs the hero
// within 4 half-blocks and S1 = 0; its first step sets S1 = 1. His stomp
// (30 + 10 + 10 tenths) and his fury share a run group, the fury first.
TEST_F(SampleCastlePlay, TheFairyGreetsOnceAndTheBossTurnsFuriousBelowHalfHP) {
    cChara &fairy = Placed("fairy"), &boss = Placed("boss");
    cPlayer& hero = fixture->Hero();
    PlayUntil(10);
    EXPECT_TRUE(Starts(fairy).empty()) << "the hero starts 4 cells away";
    const testtrace::FlowFrames stomping = Starts(boss);
    ASSERT_EQ(stomping.size(), 1u);
    EXPECT_EQ(stomping.at(1), Frames{1}) << "at full HP the stomp";

    hero.PlaceAtCellX(4);  // beside her (she stands in column 5)
    boss.m_nHP = 14;       // of 30
    PlayUntil(12);
    EXPECT_EQ(Starts(fairy).at(0), Frames{11});
    EXPECT_EQ(VecAt(fixture->Scene().m_StageVars, 1), 1) << "the mark, in the greeting's first step";
    // Without the mark she greets again once her greeting is over; the
    // second greeting marks it again, and she greets no more.
    VecAt(fixture->Scene().m_StageVars, 1) = 0;
    PlayUntil(700);
    const std::string trace = testfiles::Read("trace.txt");
    const Frames greetingEnds = testtrace::FlowLines(trace, fairy.m_nSerial, true)[0];
    ASSERT_EQ(greetingEnds.size(), 2u) << trace;
    // Her 1 + 3,000 steps end in the first sub-step of frame 311, and she
    // starts again in the next one; his 3,000 end with frame 300.
    EXPECT_EQ(*greetingEnds.begin(), 311u);
    EXPECT_EQ(Starts(fairy).at(0), (Frames{11, 311}));

    const Frames stompEnds = testtrace::FlowLines(trace, boss.m_nSerial, true)[1];
    ASSERT_EQ(stompEnds.size(), 1u);
    const testtrace::FlowFrames furious = Starts(boss);
    EXPECT_EQ(furious.at(1), Frames{1}) << "the stomp does not start again";
    ASSERT_TRUE(furious.count(0));
    EXPECT_EQ(*stompEnds.begin(), 300u);
    EXPECT_EQ(*furious.at(0).begin(), 301u) << "the fury as soon as the stomp is over";
    EXPECT_GE(furious.at(0).size(), 2u) << "15 + 6 + 4 tenths: again and again";
}

}  // namespace
