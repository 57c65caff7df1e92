// Objects in play: one physics sub-step of 2,000 walking characters without
// flows on a 500 by 100 map (under 0.5 ms), and the copy of a character
// whose definition holds 10 flows of 10 commands (under 40 µs once the
// record container copies plain members).
#include <benchmark/benchmark.h>

#include <string>

#include "support/play_fixture.h"

namespace {

using testplay::PlayFixture;
using testplay::StageSpec;

constexpr std::int32_t kWidth = 500, kHeight = 100, kCharas = 2000;

StageSpec BigStage() { return testplay::OpenStage(kWidth, kHeight, 1, kHeight - 2, kHeight - 1, 10); }

// The passes of a sub-step that the objects run on their own: invincibility,
// edges, previous positions, the step, the moves with gravity between, the
// knock-back's fading.
void BM_PhysicsSubStep(benchmark::State& state) {
    PlayFixture fixture(BigStage());
    const cCharaData def = testplay::CharaDef();
    for (std::int32_t i = 0; i < kCharas; ++i) {
        cChara& c = fixture.AddChara(def, (i * 7) % kWidth, 10 + (i % 80));
        c.m_dMoveX = (i % 2 ? 0.1 : -0.1);
    }
    for (auto _ : state) {
        for (cChara& c : g_CharaList) {
            c.StepInvincible();
            c.ClearEdges();
            c.SavePos();
            c.Act(0);
            c.MoveX();
            c.ApplyGravity();
            c.MoveY();
            c.DecayKnockX();
            c.DecayKnockY();
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCharas);
}
BENCHMARK(BM_PhysicsSubStep)->Unit(benchmark::kMicrosecond);

cCharaData TenFlows() {
    cCharaData def = testplay::CharaDef();
    for (int f = 0; f < 10; ++f) {
        cEdFlow flow;
        flow.m_KeyCondList.resize(1);
        flow.m_CondList.resize(1);
        for (int c = 0; c < 10; ++c) {
            cEdCommand command;
            command.m_nType = 2;
            command.m_Params = {1, 2, 3};
            NewMove(command.m_pMove);
            flow.m_CommandList.push_back(command);
        }
        def.m_FlowList.push_back(flow);
    }
    return def;
}

void BM_CharaCopy(benchmark::State& state) {
    PlayFixture fixture;
    cChara source;
    source.Init(1, TenFlows(), nullptr, 400, 400, 0);
    for (auto _ : state) {
        cChara copy(source);
        benchmark::DoNotOptimize(copy.m_Flows.data());
    }
}
BENCHMARK(BM_CharaCopy)->Unit(benchmark::kMicrosecond);

}  // namespace
