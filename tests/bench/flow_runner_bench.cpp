// Flows: one frame at 10 sub-steps of 300 characters with four flows each
// (waits behind a chain of no-wait commands, a pair in one run group, and a
// three-step key sequence at tolerance 8 whose newest step holds and whose
// earlier steps must be searched for): the frame's marks, then per sub-step
// every character's trigger pass and step. Under 1 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "app/input.h"
#include "support/flow_builder.h"
#include "support/play_fixture.h"

namespace {

using testflow::Command;
using testflow::Flow;
using testplay::PlayFixture;

constexpr std::int32_t kCharas = 300;

cEdKeyCondition Pressed(std::size_t key) {
    cEdKeyCondition condition;
    condition.NormalizeKeys();
    condition.m_Keys[key] = 1;
    condition.m_bAnyTime = 1;
    return condition;
}

cCharaData FourFlows() {
    cCharaData def = testplay::CharaDef();
    def.m_FlowList.push_back(Flow(0, {Command(22, {}, true), Command(22, {}, true), Command(22, {}, true),
                                      Command(1, {}, false, 2), Command(1, {}, false, 1)}));
    cEdFlow walkLeft = Flow(0, {Command(1, {}, false, 1)});
    cEdFlow walkRight = walkLeft;
    walkLeft.m_nRunGroup = walkRight.m_nRunGroup = 5;
    def.m_FlowList.push_back(walkLeft);
    def.m_FlowList.push_back(walkRight);
    cEdFlow sequence = Flow(0, {Command(1, {}, false, 1)});
    sequence.m_KeyCondList = {Pressed(4), Pressed(2), Pressed(11)};
    sequence.m_nKeyTolerance = 8;
    def.m_FlowList.push_back(sequence);
    return def;
}

// Logs of a player who has been at the keys a while: 32 runs each. Button 1
// is held now, so the newest step of the sequence holds at every pass; right
// was last let go for 12 frames and down for 1000, so the earlier steps are
// searched through the whole tolerance (and the frame after it), and the
// sequence never holds.
void SearchedLogs() {
    cInput& input = VecAt(g_Input, 0);
    input.TrimKeyLog();
    for (std::int32_t run = 0; run < 32; ++run) {
        const auto at = static_cast<std::size_t>(run);
        input.m_ButtonLog[1][at] = KeyLogPair{run % 2 == 0, 3 + (run * 7) % 15};
        input.m_DirLog[2][at] = KeyLogPair{run % 2 == 0, run % 2 == 0 ? 3 : 12};
        input.m_DirLog[4][at] = KeyLogPair{run % 2, run == 0 ? 1000 : 3 + (run * 11) % 15};
    }
}

void BM_FlowFrame(benchmark::State& state) {
    testplay::StageLayout layout;
    layout.grid.assign(12, std::string(300, '.'));
    layout.grid[10][1] = 'H';
    layout.level = 10;
    PlayFixture fixture(layout);
    const cCharaData def = FourFlows();
    for (std::int32_t i = 0; i < kCharas; ++i) fixture.AddChara(def, i, 3);
    SearchedLogs();
    cPlayScene& scene = fixture.Scene();
    for (cChara& chara : g_CharaList) {
        chara.StartFlows(0);
        if (chara.m_Flows[3].m_bRunning) state.SkipWithError("the key sequence was meant to fail");
    }
    for (auto _ : state) {
        for (cChara& chara : g_CharaList) chara.ClearFrameMarks();
        for (std::int32_t step = 1; step <= 10; ++step) {
            scene.m_nSubStep = step;
            for (cChara& chara : g_CharaList) {
                chara.StartFlows(0);
                chara.Act(0);
            }
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCharas);
}
BENCHMARK(BM_FlowFrame)->Unit(benchmark::kMicrosecond);

// The sequence of one character on those logs, alone.
void BM_KeyCheck(benchmark::State& state) {
    testplay::StageLayout layout;
    layout.level = 10;
    PlayFixture fixture(layout);
    cChara& chara = fixture.AddChara(FourFlows(), 0, 0);
    SearchedLogs();
    for (auto _ : state) benchmark::DoNotOptimize(chara.KeySequenceHolds(chara.m_Flows[3]));
}
BENCHMARK(BM_KeyCheck);

}  // namespace
