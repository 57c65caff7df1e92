// The judgements of a sub-step on busy stages: the attack judgement of 100
// shots against 100 characters of two other layers (under 0.5 ms), and the
// block and block-character judgement of 500 walking characters among 20
// block characters, with the moves between (under 0.5 ms).
#include <benchmark/benchmark.h>


#include "data/stage/stage_data.h"
#include "support/play_fixture.h"

namespace {

using testplay::PlayFixture;
using testplay::StageLayout;

// A floor on the last row, n = 10.
StageLayout Field(std::int32_t width, std::int32_t height) { return testplay::OpenStage(width, height, 1, 1, height - 1, 10); }

cChara& Add(PlayFixture& fixture, std::int32_t column, std::int32_t row, std::uint8_t layer, std::uint8_t move,
            bool block) {
    cCharaData def = testplay::CharaDef(1000);
    def.m_nLayer = layer;
    def.m_nMove = move;
    def.m_bBlockChara = block ? 1 : 0;
    cChara& chara = fixture.AddChara(def, column, row);
    chara.m_bExists = chara.m_bOnScreen = chara.m_bActing = 1;
    return chara;
}

// Shots of layer 4 over the characters of layers 2 and 3 (no power: they
// fly on, so every sub-step judges them all), the characters two by two in
// contact across the layers.
void BM_AttackJudge(benchmark::State& state) {
    PlayFixture fixture(Field(40, 20));
    cPlayScene& scene = fixture.Scene();
    g_StageData.m_bOnScreenOnly = 0;
    for (std::int32_t i = 0; i < 100; ++i) {
        cChara& chara = Add(fixture, i % 20, 2 + (i / 20) * 3, static_cast<std::uint8_t>(2 + i % 2), 0, false);
        cShot& shot = scene.m_Shots.emplace_back();
        shot.m_nSerial = scene.m_nNextShotSerial++;
        shot.m_nLayer = 4;
        shot.m_rcAttack = chara.m_ShotBox.m_Rect;
        shot.m_dX = shot.m_rcAttack.left;
        shot.m_dY = shot.m_rcAttack.top;
        shot.m_dRight = shot.m_rcAttack.right;
        shot.m_dBottom = shot.m_rcAttack.bottom;
        shot.m_bExists = shot.m_bOnScreen = 1;
        scene.m_ShotLayers[4].push_back(&shot);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.AttackJudge());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_AttackJudge)->Unit(benchmark::kMicrosecond);

// 20 platforms hovering over the floor with 5 walkers riding each, 400
// walkers on the floor between them; each sub-step every one moves, meets
// the blocks and the platforms and is judged for squeezes.
void BM_BlockAndBlockCharaJudge(benchmark::State& state) {
    PlayFixture fixture(Field(400, 20));
    cPlayScene& scene = fixture.Scene();
    for (std::int32_t i = 0; i < 20; ++i) Add(fixture, 10 + i * 19, 14, 2, 2, true);
    for (std::int32_t i = 0; i < 500; ++i) {
        const bool rider = i < 100;
        cChara& walker = Add(fixture, rider ? 10 + (i / 5) * 19 : (i * 7) % 400, rider ? 13 : 18, 2, 0, false);
        walker.m_dMoveX = i % 2 ? 0.02 : -0.02;
    }
    const auto subStep = [&] {
        for (cChara& c : g_CharaList) {
            c.ClearEdges();
            c.SavePos();
        }
        for (cChara& c : g_CharaList) {
            if (c.IsBlockChara()) continue;
            c.Act(0);
            if (c.m_bRiding) scene.CarryPlayer(c);
            c.MoveX();
            scene.BlockJudgeX(c);
            c.ApplyGravity();
            c.MoveY();
            scene.BlockJudgeY(c);
            scene.SolidCharaJudge(c);
            scene.BlockJudgeLR(c);
            scene.BlockJudgeUD(c);
        }
    };
    for (std::int32_t i = 0; i < 100; ++i) subStep();  // riders on their platforms, walkers on the floor
    for (auto _ : state) {
        subStep();
        benchmark::ClobberMemory();
    }
    std::int32_t riding = 0;
    for (const cChara& c : g_CharaList) riding += c.m_bRiding;
    state.counters["riding"] = riding;
}
BENCHMARK(BM_BlockAndBlockCharaJudge)->Unit(benchmark::kMicrosecond);

}  // namespace
