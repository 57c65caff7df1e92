// Drawing one line of text with font 1 once its glyphs are cached: 40
// characters of Japanese and ASCII mixed, in cells of 16, on the 640 x 480
// back buffer. The argument is the depth; Centred draws with the menu font's
// centring on.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/display/color_table.h"
#include "platform/display/display.h"
#include "platform/display/font.h"

namespace {

// 40 characters: 20 double-byte, 20 single-byte (no lower-case letters, so
// the face draws every one of them).
const std::string kLine = "ステージクリア！ SCORE 4200 得点残りＨＰ 12/20時間です。。ｱｲ";

void SetUpScreen(int bits) {
    g_nBitCount = bits;
    g_nBytePerPixel = bits / 8;
    g_nScreenMode = 0;
    g_ColorTable[241] = {200, 40, 10, 0};
    DDCreateScreenSurfaces();
    CreateFonts(g_FontTable.data(), g_FontDefTable.data(), kFontCount);
}

void DrawLine(benchmark::State& state, bool centred) {
    SetUpScreen(static_cast<int>(state.range(0)));
    cFont& font = g_FontTable[1];
    font.m_bCentre = centred;
    font.Draw(g_sdBack, 0, 100, kLine);  // the first time rasterises
    for (auto _ : state) {
        font.Draw(g_sdBack, 0, 100, kLine);
        benchmark::ClobberMemory();
    }
    state.counters["chars"] = StrCountChars(kLine);
}

void BM_DrawLine(benchmark::State& state) { DrawLine(state, false); }
void BM_DrawLineCentred(benchmark::State& state) { DrawLine(state, true); }

BENCHMARK(BM_DrawLine)->Arg(8)->Arg(16)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawLineCentred)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace
