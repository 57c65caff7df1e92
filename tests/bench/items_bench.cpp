// Items in the frame drawing: 1,000 items on the screen, their animation
// running, at each depth (the first argument); the second argument 1 makes a
// quarter of them of size 2 (stretched) and gives a third a mark.
//   ItemDraws   what the item pass does for each item: its screen rectangle
//               and its drawing (plain items: under 1 ms at 8 and at 32 bits)
//   WholeFrame  the frame of play with them, background and strip included
#include <benchmark/benchmark.h>

#include "bench/draw_sheets.h"
#include "data/stage/stage_data.h"
#include "play/item.h"
#include "play/play_globals.h"
#include "support/play_fixture.h"

namespace {

using testplay::PlayFixture;

constexpr std::int32_t kItems = 1000;

template <bool WholeFrame>
void BM_Items(benchmark::State& state) {
    drawbench::SetUpDisplay(static_cast<int>(state.range(0)));
    drawbench::Sheet(40, 128, 480, true);
    drawbench::Sheet(43, 256, 480, true);
    drawbench::Sheet(44, 256, 480, true);
    {
        PlayFixture fixture(testplay::OpenStage(40, 30, 1, 1, -1, 1));
        cPlayScene& scene = fixture.Scene();
        g_StageData.m_bLayered = 0;
        for (std::int32_t i = 0; i < kItems; ++i) {
            cItemData def;
            def.m_nImageSrc = 2;
            def.m_nImage = static_cast<std::int16_t>(i % 30);
            const bool mixed = state.range(1) != 0;
            def.m_nSize = mixed && i % 4 == 3 ? 2 : 1;
            def.m_nMarkOn = mixed && i % 3 == 0 ? 1 : 0;
            def.m_nMark = static_cast<std::int16_t>(i % 20);
            cItem& item = g_ItemList.emplace_back();
            item.Init(i, def, 0);
            item.PlaceAtCell(i % 19, (i / 19) % 14);
            item.m_bExists = item.m_bOnScreen = 1;
        }
        for (auto _ : state) {
            if (WholeFrame) {
                scene.DrawFrame(1, 0, 1, 1);
                continue;
            }
            for (cItem& item : g_ItemList) {
                item.UpdateDrawRect();
                item.Draw(g_sdBack, 0);
            }
        }
        state.counters["items"] = static_cast<double>(g_ItemList.size());
    }
    for (SurfaceData& entry : g_SurfaceTable) entry = SurfaceData{};
}
void BM_ItemDraws(benchmark::State& state) { BM_Items<false>(state); }
void BM_WholeFrame(benchmark::State& state) { BM_Items<true>(state); }
BENCHMARK(BM_ItemDraws)->ArgsProduct({{8, 32}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WholeFrame)->ArgsProduct({{8, 32}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace
