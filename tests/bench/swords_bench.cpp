// The sword pass of one frame at four sub-steps: 100 swords, each beside its
// owner, among 500 characters (under 0.5 ms a frame).
#include <benchmark/benchmark.h>

#include "data/database/database.h"
#include "data/stage/stage_data.h"
#include "flow/chara_commands.h"
#include "flow/flow_runner.h"
#include "play/removal.h"
#include "play/shot.h"
#include "support/flow_builder.h"
#include "support/play_fixture.h"

namespace {

using testplay::PlayFixture;

// Two long frames, in front and above, so that no sword ends in the run.
cSwordTypeData LongSword() {
    cSwordTypeData type;
    type.m_Frames.assign(2, cSwordFrameData{});
    for (std::size_t k = 0; k < 2; ++k) {
        cSwordFrameData& frame = type.m_Frames[k];
        frame.m_nPlace = static_cast<std::int32_t>(2 * k);
        frame.m_nWidth = 32;
        frame.m_nHeight = 16;
        frame.m_nTime = 30000;
        frame.m_nStepX = 4;
        frame.m_bMirrorStepX = 1;
    }
    return type;
}

void BM_SwordPass(benchmark::State& state) {
    PlayFixture fixture(testplay::OpenStage(200, 100, 100, 50, -1, 4));
    cPlayScene& scene = fixture.Scene();
    const cVector<cSwordTypeData> saved = g_Database.m_SwordTypes;
    g_Database.m_SwordTypes = {LongSword()};
    cEdCommand swing = testflow::Command(12);
    NewShot(swing.m_pShot);
    swing.m_pShot->m_bOwnerLayer = 0;
    swing.m_pShot->m_nLayer = 4;
    for (std::int32_t i = 0; i < 500; ++i) {
        cChara& chara = fixture.AddChara(testplay::CharaDef(), 20 + (i % 100) * 1, 10 + (i / 100) * 10);
        chara.m_bExists = chara.m_bOnScreen = 1;
        chara.m_bFaceRight = i % 2;
        // Every fifth character swings, the owners spread through the list.
        if (i % 5 != 4) continue;
        cCommand command;
        command.m_pEdCommand = &swing;
        CmdSword(chara, command);
    }
    const std::int32_t n = g_StageData.m_nSubSteps;
    for (auto _ : state) {
        for (std::int32_t i = 1; i <= n; ++i) {
            const cListWalk walk;
            scene.m_nSubStep = i;
            scene.StepShots();
        }
    }
    state.counters["swords"] = static_cast<double>(scene.m_Shots.size());
    g_Database.m_SwordTypes = saved;
}
BENCHMARK(BM_SwordPass)->Unit(benchmark::kMicrosecond);

}  // namespace
