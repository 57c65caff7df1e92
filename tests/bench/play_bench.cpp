// Play: one physics sub-step of 2,000 walking characters without flows on a
// 500 by 100 map (under 0.5 ms); the copy of a character whose definition
// holds 10 flows of 10 commands (under 40 µs once the record container
// copies plain members); the set-up of the stage benchmark's stage (500 by
// 100 blocks, 2,000 characters with a flow each; under 20 ms); and a frame of
// play at n = 10 with 100 characters acting on the screen and the other
// 1,900 outside their active range (under 0.2 ms, drawing aside).
#include <benchmark/benchmark.h>

#include <string>

#include "big_stage.h"
#include "data/stage/stage_data.h"
#include "support/play_fixture.h"

namespace {

using testplay::PlayFixture;
using testplay::StageLayout;

constexpr std::int32_t kWidth = bench::kBigStageWidth, kHeight = bench::kBigStageHeight;
constexpr std::int32_t kCharas = bench::kBigStageCharas;

StageLayout BigStage() { return testplay::OpenStage(kWidth, kHeight, 1, kHeight - 2, kHeight - 1, 10); }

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

// The stage of the stage benchmark, at level 10.
void BuildBigStage() {
    PlayFixture::BuildStage(StageLayout{{"H"}, 10, 0.4});
    g_StageData.m_Charas.clear();
    g_StageData.m_Blocks.clear();
    bench::BuildBigStage(g_StageData);
}

void BM_SetStage(benchmark::State& state) {
    PlayFixture fixture;
    BuildBigStage();
    for (auto _ : state) fixture.Scene().SetStage(0, 1);
    state.counters["characters"] = static_cast<double>(g_CharaList.size());
}
BENCHMARK(BM_SetStage)->Unit(benchmark::kMillisecond);

// Every pass of the sub-steps of play: invincibility, the conditions and
// activity, life times, edges, previous positions, the scroll, the three
// character passes with their flows, moves and block and block-character
// judgements, the shot pass, the off-screen removal, the attack and item
// judgements. The characters have no flows, so the frame is the passes'.
void BM_PlayFrame(benchmark::State& state) {
    StageLayout layout = testplay::OpenStage(kWidth, kHeight, 5, 5, -1, 10);
    layout.gravity = 0;
    PlayFixture fixture(layout);
    const cCharaData def = testplay::CharaDef();
    for (std::int32_t i = 0; i < kCharas; ++i) {
        // 100 on the screen (the first 20 columns), the rest far to the right.
        const std::int32_t column = i < 100 ? i % 20 : 100 + (i * 7) % 390;
        cChara& c = fixture.AddChara(def, column, 2 + (i % 8));
        c.m_dMoveX = i % 2 ? 0.05 : -0.05;
    }
    cPlayScene& scene = fixture.Scene();
    scene.m_nState = 2;
    for (auto _ : state) scene.PlayFrame();
    std::int32_t acting = 0;
    for (const cChara& c : g_CharaList) acting += c.m_bActing;
    state.counters["acting"] = acting;
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
