// One frame of shots at level 10 (ten sub-steps of the shot pass and the
// attack judgement): 2,000 enemy shots on layer 1, a quarter each flying
// straight, homing on the hero, waving and falling, against 20 characters
// on layer 0, a tenth of them expiring and fired anew each frame (under
// 5 ms); and the same with 4,000 shots (at most 2.2 times that).
#include <benchmark/benchmark.h>

#include "data/stage/stage_data.h"
#include "play/removal.h"
#include "play/shot.h"
#include "play/shot_launch.h"
#include "support/play_fixture.h"

namespace {

using testplay::PlayFixture;

constexpr std::int8_t kKinds[] = {kSteerStraight, kSteerHomeHero, kSteerWave, kSteerFall};

cEdShot Ring(std::int8_t steering, std::uint8_t count) {
    cEdShot p;
    p.m_nPattern = 4;  // a ring from the owner's centre
    p.m_nPerVolley = count;
    p.m_nSpeed = 20;
    p.m_bOwnerLayer = 0;
    p.m_nLayer = 1;
    p.m_nSteering = steering;
    p.m_SteerParams[0] = steering == kSteerWave ? 2 : 0;
    p.m_SteerParams[1] = steering == kSteerWave ? 10 : 999;
    return p;
}

void BM_ShotsFrame(benchmark::State& state) {
    const auto shots = static_cast<std::int32_t>(state.range(0));
    PlayFixture fixture(testplay::OpenStage(200, 100, 100, 50, -1, 10));
    cPlayScene& scene = fixture.Scene();
    g_StageData.m_bOnScreenOnly = 0;
    for (cScreenOutData& limit : g_StageData.m_ScreenOut) limit.m_bLeft = limit.m_bRight = limit.m_bTop = limit.m_bBottom = 0;
    fixture.Hero().m_bExists = fixture.Hero().m_bOnScreen = 1;
    for (std::int32_t i = 0; i < 20; ++i) {
        cCharaData def = testplay::CharaDef(1000);
        def.m_nLayer = 0;
        cChara& chara = fixture.AddChara(def, 90 + i, 45 + i % 10);
        chara.m_bExists = chara.m_bOnScreen = chara.m_bActing = 1;
    }
    cCharaData shooterDef = testplay::CharaDef();
    cChara& shooter = fixture.AddChara(shooterDef, 100, 40);
    shooter.m_bExists = shooter.m_bOnScreen = 1;
    // A tenth of the shots a frame: four rings of a fortieth each.
    const auto fire = [&](std::int32_t count) {
        for (const std::int8_t kind : kKinds) FireShots(shooter, Ring(kind, static_cast<std::uint8_t>(count / 4)));
    };
    for (std::int32_t k = 0; k < 10; ++k) fire(shots / 10);
    const std::int32_t n = g_StageData.m_nSubSteps;
    for (auto _ : state) {
        for (std::int32_t i = 1; i <= n; ++i) {
            cListWalk walk;
            scene.m_nSubStep = i;
            scene.StepShots();
            benchmark::DoNotOptimize(scene.AttackJudge());
        }
        // The oldest tenth expires and as many are fired.
        state.PauseTiming();
        {
        const cListWalk walk;
        std::int32_t gone = 0;
        for (cShot& shot : scene.m_Shots) {
            if (gone == shots / 10) break;
            if (shot.m_bRemoved) continue;
            RemoveShot(shot, "life");
            ++gone;
        }
        }
        state.ResumeTiming();
        fire(shots / 10);
    }
    state.counters["shots"] = static_cast<double>(scene.m_Shots.size());
}
BENCHMARK(BM_ShotsFrame)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
