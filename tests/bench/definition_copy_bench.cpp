// Copying character definitions, as the stage set-up does for every placed,
// summoned and restarted character: one with 10 flows of 10 commands each
// (conditions, a key sequence, parameters, texts, movement and shot
// parameters) should copy in under 20 µs, one without flows in under 1 µs.
// The definitions copied are read from their bytes first, as the game's are.
#include <benchmark/benchmark.h>

#include "data/common_palette/palette_lists.h"
#include "data/definitions/chara_data.h"
#include "data/read_context.h"

namespace {

constexpr int kFlows = 10;
constexpr int kCommandsPerFlow = 10;

cCharaData CharaWithFlows() {
    cCharaData chara = DefaultChara();
    chara.m_strName = "ボス";
    chara.m_CondList.resize(2);
    chara.m_FlowList.resize(kFlows);
    for (cEdFlow& flow : chara.m_FlowList) {
        flow.m_nTrigger = 3;
        flow.m_CondList.resize(2);
        flow.m_KeyCondList.resize(1);
        flow.m_CommandList.resize(kCommandsPerFlow);
        for (int i = 0; i < kCommandsPerFlow; ++i) {
            cEdCommand& command = flow.m_CommandList[static_cast<std::size_t>(i)];
            command.m_nType = static_cast<std::int8_t>(1 + i);
            command.m_Params.assign(12, i);
            command.m_strText = "メッセージの文です";
            if (i % 2 == 0) NewMove(command.m_pMove);
            if (i % 5 == 0) NewShot(command.m_pShot);
        }
    }
    return chara;
}

// The definition as a palette read gives it (read in place: a copy would not
// be what the stage set-up copies).
void ReadBack(cCharaData written, cCharaData& read) {
    cFixedReadContext context;
    context.m_DbCounts.fill(100);
    for (auto& palette : context.m_PaletteCounts) palette.fill(100);
    const cReadContextScope scope(context);
    cRecordWriter out("bench");
    written.Write(out);
    cRecordReader in("bench", std::span<const std::uint8_t>(out.Bytes()).subspan(4), kCurrentDataVersion);
    in.ReadRecord(read);
}

bool HasAllFlows(const cCharaData& chara) {
    if (chara.m_FlowList.size() != kFlows) return false;
    for (const cEdFlow& flow : chara.m_FlowList)
        if (flow.m_CommandList.size() != kCommandsPerFlow) return false;
    return true;
}

void BM_CopyCharaWith10Flows(benchmark::State& state) {
    cCharaData source;
    ReadBack(CharaWithFlows(), source);
    if (!HasAllFlows(source)) state.SkipWithError("the flows did not read back");
    for (auto _ : state) {
        cCharaData copy(source);
        benchmark::DoNotOptimize(copy.m_FlowList.data());
    }
}
BENCHMARK(BM_CopyCharaWith10Flows)->Unit(benchmark::kMicrosecond);

void BM_CopyCharaWithoutFlows(benchmark::State& state) {
    cCharaData source;
    ReadBack(DefaultChara(), source);
    for (auto _ : state) {
        cCharaData copy(source);
        benchmark::DoNotOptimize(&copy);
    }
}
BENCHMARK(BM_CopyCharaWithoutFlows)->Unit(benchmark::kNanosecond);

// Assigning over a character that already holds a definition, as a restart
// does.
void BM_AssignCharaWith10Flows(benchmark::State& state) {
    cCharaData source;
    ReadBack(CharaWithFlows(), source);
    if (!HasAllFlows(source)) state.SkipWithError("the flows did not read back");
    cCharaData target;
    ReadBack(DefaultChara(), target);
    for (auto _ : state) {
        target = source;
        benchmark::DoNotOptimize(target.m_FlowList.data());
    }
}
BENCHMARK(BM_AssignCharaWith10Flows)->Unit(benchmark::kMicrosecond);

}  // namespace
