// Screen effects and pop-ups at 32 bits.
//   ScreenEffect/K   one drawn frame of screen-effect kind K (1-13) over a
//                    full frame, the player at the screen's centre: 移動,
//                    振動, 分割 and 点滅 under 1 ms, the others under 4 ms
//   MessagePopup     a 40-character message made (measured, its surface
//                    made and its text drawn) and released: under 50 µs
#include <benchmark/benchmark.h>

#include <string>

#include "data/database/database.h"
#include "data/database/runtime_tables.h"
#include "flow/overlays.h"
#include "platform/display/color_table.h"
#include "platform/display/display.h"
#include "platform/display/font.h"
#include "platform/display/surface_table.h"
#include "support/play_fixture.h"

namespace {

void SetUpScreen() {
    g_nBitCount = 32;
    g_nBytePerPixel = 4;
    g_nScreenMode = 0;
    g_ColorTable[16] = {10, 20, 30, 0};
    g_ColorTable[241] = {200, 40, 10, 0};
    DDCreateScreenSurfaces();
    DDCreateSurface(g_SurfaceTable[68], 640, 480, 1, DD_MEMORY_SYSTEM);
    DDCreateSurface(g_SurfaceTable[45], 640, 480, 0, DD_MEMORY_SYSTEM);
    CreateFonts(g_FontTable.data(), g_FontDefTable.data(), kFontCount);
}

// A frame with detail everywhere, so that keyed and averaging paths work.
void FillFrame() {
    for (int y = 0; y < 480; y += 8)
        for (int x = 0; x < 640; x += 8)
            DDFillRectRaw(g_sdBack, x, y, 8, 8, static_cast<DWORD>((x * 977 + y * 131) & 0xFFFFFF) | 1);
}

// The editor's defaults of each kind (run time, values).
cScrEffectData Defaults(std::int32_t kind) {
    static const std::int32_t params[14][5] = {
        {10, 0, 0, 0, 0},    {10, 0, 0, 640, 0},   {10, 4, 4, 0, 0},    {10, 4, 4, 0, 0},   {10, 0, 640, 15, 0},
        {10, 0, 480, 20, 0}, {10, 0, 640, 15, 0},  {10, 0, 480, 20, 0}, {10, 10, 0, 0, 0},  {10, 0, 1440, 0, 0},
        {10, 640, 0, 0, 0},  {10, 640, 1280, 0, 0}, {10, 1500, 5, 0, 0}, {10, 1, 60, 0, 0},
    };
    cScrEffectData record;
    record.m_nType = kind;
    for (int i = 0; i < 5; ++i) record.m_Params[i] = params[kind][i];
    return record;
}

void BM_ScreenEffect(benchmark::State& state) {
    const auto kind = static_cast<std::int32_t>(state.range(0));
    SetUpScreen();
    testplay::StageLayout stage;
    stage.grid = {std::string(40, '.'), std::string(40, '.'), std::string(20, '.') + "H" + std::string(19, '.'),
                 std::string(40, '.')};
    testplay::PlayFixture play(stage);
    Player[P1].m_rcScreen = {304, 224, 335, 255};
    g_Database.m_ScrEffects = {Defaults(0), Defaults(kind)};
    BuildRuntimeTables();
    cPlayScene& scene = play.Scene();
    scene.m_ScrEffect.Start(1, 2, 1);  // back and forth for ever
    FillFrame();
    for (auto _ : state) {
        if (scene.CallScrEffectHandler(0)) scene.m_ScrEffect.Start(1, 2, 1);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ScreenEffect)->DenseRange(1, 13)->Unit(benchmark::kMicrosecond);

void BM_MessagePopup(benchmark::State& state) {
    SetUpScreen();
    const std::string text = "ステージクリア！ SCORE 4200 得点残りＨＰ 12/20時間です。。ｱｲ";
    { cPopup(1, text, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0).ReleaseText(); }  // glyphs cached
    for (auto _ : state) {
        cPopup popup(1, text, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        benchmark::DoNotOptimize(popup.m_nWidth);
        popup.ReleaseText();
    }
    state.counters["chars"] = StrCountChars(text);
}
BENCHMARK(BM_MessagePopup)->Unit(benchmark::kMicrosecond);

}  // namespace
