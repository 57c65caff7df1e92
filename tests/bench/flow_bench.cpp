// Conditions and the code language: a block's three status conditions
// (every block probe runs them; under 150 ns), a short code text (under
// 2 µs), and the worst text the evaluator takes, 5,119 bytes of 64-deep
// nesting beside flat groups (under 10 ms).
#include <benchmark/benchmark.h>

#include <string>

#include "app/save_data.h"
#include "flow/code_language.h"
#include "play/block_map.h"
#include "support/play_fixture.h"

namespace {

using testplay::PlayFixture;

cEdCondition StatusCondition(std::uint8_t object, std::uint8_t status, std::uint8_t op, std::int32_t value,
                             bool percent) {
    cEdCondition c;
    c.m_nKind = 4;
    c.m_nObject = object;
    c.m_nStatus = status;
    c.m_nOp = op;
    c.m_nValue = value;
    c.m_bPercent = percent ? 1 : 0;
    return c;
}

void BM_BlockWithThreeStatusConditions(benchmark::State& state) {
    PlayFixture fixture;
    g_PlayData.Clear();
    fixture.Scene().m_nTimer = 300;
    cBlockData def;
    def.m_nImage = 1;
    def.m_nSolid = 1;
    // The player's HP at least half its maximum, its キャラID 0, time left.
    def.m_CondList = {StatusCondition(0, 1, 2, 50, true), StatusCondition(0, 5, 0, 0, false),
                      StatusCondition(2, 0, 4, 0, false)};
    cBlockInstance block(def, 0);
    for (auto _ : state) benchmark::DoNotOptimize(fixture.Scene().CheckBlockConditions(block));
}
BENCHMARK(BM_BlockWithThreeStatusConditions);

void BM_ShortCode(benchmark::State& state) {
    PlayFixture fixture;
    g_PlayData.Clear();
    cChara& chara = fixture.AddChara(testplay::CharaDef(), 3, 0);
    for (auto _ : state) {
        VecAt(g_PlayData.m_CommonVars, 1) = 0;
        benchmark::DoNotOptimize(ExecCode("C1 = C1 + 2 * 3", chara));
    }
}
BENCHMARK(BM_ShortCode);

// 64 groups deep, then groups at word starts joined by operators up to the
// longest text taken.
std::string WorstText() {
    std::string text = "C1 = " + std::string(64, '(') + "1" + std::string(64, ')');
    while (text.size() + 6 <= kCodeMaxLength) text += " + (1)";
    return text;
}

void BM_WorstCode(benchmark::State& state) {
    PlayFixture fixture;
    g_PlayData.Clear();
    cChara& chara = fixture.AddChara(testplay::CharaDef(), 3, 0);
    const std::string text = WorstText();
    for (auto _ : state) {
        if (!ExecCode(text, chara)) state.SkipWithError("the worst text was refused");
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_WorstCode)->Unit(benchmark::kMillisecond);

}  // namespace
