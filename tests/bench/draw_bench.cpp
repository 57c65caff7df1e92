// Drawing of play, at each depth (the argument):
//   BusyFrame     one frame of play: two full background layers (the second
//                 keyed), every cell in view holding a block with a mark (in
//                 the back and the front layer by turns: a full screen of
//                 blits for each layer), 100 characters on the screen with
//                 gauges among 2,000, the hero, the status strip with its five
//                 items, the timer and the footer (bounds: 0.4 ms at 32
//                 bits, 0.25 ms at 8 and 16)
//   SameBlits     the same blits and texts called one after another, without
//                 the frame's walks and tests (the frame within 1.5 times it)
//   BlurSprite    a 64 x 64 sprite through the blur mode at radius 4 (32 bits)
#include <benchmark/benchmark.h>

#include <cstring>
#include <list>
#include <memory>

#include "app/init_game.h"
#include "data/database/database.h"
#include "data/stage/stage_data.h"
#include "data/system/system_data.h"
#include "platform/display/color_table.h"
#include "platform/display/font.h"
#include "platform/display/surface_table.h"
#include "play/play_globals.h"
#include "support/play_fixture.h"
#include "bench/draw_sheets.h"

namespace {

using testplay::PlayFixture;
using drawbench::SetUpDisplay;
using drawbench::Sheet;

constexpr std::int32_t kCharas = 2000, kOnScreen = 100;
constexpr DWORD kKeyed = DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT;

// The busy frame's stage and pictures, made once for each depth.
class BusyFrame {
public:
    explicit BusyFrame(int bits) {
        SetUpDisplay(bits);
        Sheet(2, 64, 480, true);
        Sheet(3, 64, 480, true);
        for (std::int32_t i : {4, 5, 22, 23, 43, 44}) Sheet(i, 256, 480, true);
        Sheet(46, 640, 20, false);
        Sheet(49, 128, 224, true);
        Sheet(51, 320, 192, true);
        Sheet(55, 640, 480, false);
        Sheet(56, 640, 480, true);
        Sheet(68, 640, 480, true);
        CreateFonts(g_FontTable.data(), g_FontDefTable.data(), kFontCount);
        m_pStage = std::make_unique<PlayFixture>(testplay::OpenStage(500, 100, 10, 10, -1, 10));
        cStageData& stage = g_StageData;
        cBackgroundData back;
        back.m_nFillKind = 0;
        back.m_dFactorX = back.m_dFactorY = 0.5;
        stage.m_Backgrounds = {back, back};
        stage.m_bStatusBar = 1;
        stage.m_bLayered = 1;
        g_bTestPlay = 1;
        for (std::int32_t layer = 0; layer < 2; ++layer) {
            cBlockData& block = m_Blocks.emplace_back();
            block.m_nImage = static_cast<std::int16_t>(1 + layer);
            block.m_nLayer = static_cast<std::uint8_t>(layer);
            block.m_nMarkOn = 1;
            block.m_nMark = 3;
        }
        for (std::int32_t r = 0; r < g_BlockMap.m_nRows; ++r)
            for (std::int32_t c = 0; c < g_BlockMap.m_nColumns; ++c)
                g_BlockMap.At(c, r) = cBlockInstance((c + r) & 1 ? m_Blocks.back() : m_Blocks.front(), 0);
        cPlayScene& scene = m_pStage->Scene();
        scene.m_ScrollX.m_dPos = 320 + 100.5;
        scene.m_ScrollY.m_dPos = 320 + 40.25;
        scene.m_nTimer = 300;
        cCharaData def = testplay::CharaDef();
        for (std::int32_t i = 0; i < kCharas; ++i) {
            const bool shown = i < kOnScreen;
            cChara& c = m_pStage->AddChara(def, shown ? 4 + i % 18 : 100 + i % 400, shown ? 2 + i / 18 : 50 + i % 40);
            c.m_bOnScreen = shown;
            c.m_Def.m_nZ = static_cast<std::uint8_t>(i % 8);
        }
    }
    ~BusyFrame() {
        m_pStage.reset();
        for (cFont& font : g_FontTable) font = cFont{};
        for (SurfaceData& entry : g_SurfaceTable) entry = SurfaceData{};
        g_StageData.SetDefault();
        g_bTestPlay = 0;
    }
    // Each frame's gauges start again, so that every one draws.
    void RestartGauges() {
        std::int32_t i = 0;
        for (cChara& c : g_CharaList) {
            if (i++ >= kOnScreen) break;
            c.m_HPGauge = cGauge{120, 3, 0.05, 30};
        }
    }
    cPlayScene& Scene() { return m_pStage->Scene(); }

private:
    std::unique_ptr<PlayFixture> m_pStage;
    std::list<cBlockData> m_Blocks;
};

void BM_BusyFrame(benchmark::State& state) {
    BusyFrame frame(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        frame.RestartGauges();
        frame.Scene().DrawFrame(1, 0, 1, 1);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BusyFrame)->Arg(8)->Arg(16)->Arg(32)->Unit(benchmark::kMicrosecond);

// What the busy frame draws, called directly.
void BM_SameBlits(benchmark::State& state) {
    BusyFrame frame(static_cast<int>(state.range(0)));
    SurfaceData& back = g_sdBack;
    const std::vector<std::int32_t> textX{68, 204, 316, 436, 552};
    for (auto _ : state) {
        for (std::int32_t layer = 0; layer < 2; ++layer) {
            const SurfaceData& bitmap = g_SurfaceTable[static_cast<std::size_t>(55 + layer)];
            const DWORD flags = layer ? kKeyed : DDBLTFAST_WAIT;
            DDBlt(back, 0, 0, 590, 460, bitmap, 50, 20, flags);
            DDBlt(back, 590, 0, 50, 460, bitmap, 0, 20, flags);
            DDBlt(back, 0, 460, 590, 20, bitmap, 50, 0, flags);
            DDBlt(back, 590, 460, 50, 20, bitmap, 0, 0, flags);
        }
        for (std::int32_t j = 0; j < 16; ++j)
            for (std::int32_t i = 0; i < 21; ++i) {
                DDBlt(back, 32 * i - 4, 32 * j - 8, 32, 32, g_SurfaceTable[2], 0, 32, kKeyed);
                DDBlt(back, 32 * i - 4, 32 * j - 8, 32, 32, g_SurfaceTable[43], 0, 96, kKeyed);
            }
        for (std::int32_t i = 0; i <= kOnScreen; ++i) {
            const std::int32_t x = 28 + (i % 18) * 32, y = 56 + (i / 18) * 32;
            DDBlt(back, x, y, 32, 32, g_SurfaceTable[4], 0, 0, kKeyed);
            DDBlt(back, x - 9, y - 3, 50, 2, g_SurfaceTable[49], 0, 208, kKeyed);
            DDBlt(back, x - 9, y - 3, 30, 2, g_SurfaceTable[49], 0, 210, kKeyed);
            DDBlt(back, x + 18, y - 3, 3, 2, g_SurfaceTable[49], 27, 216, kKeyed);
        }
        DDBlt(back, 0, 0, 640, 20, g_SurfaceTable[46], 0, 0, DDBLTFAST_WAIT);
        for (std::int32_t k = 0; k < 5; ++k) {
            DDBlt(back, textX[static_cast<std::size_t>(k)] - 16, 2, 16, 16, g_SurfaceTable[49], 16 * k, 32, kKeyed);
            if (k == 2 || k == 3) {
                DDBlt(back, textX[static_cast<std::size_t>(k)], 2, 50, 16, g_SurfaceTable[49], 0, 128, kKeyed);
                DDBlt(back, textX[static_cast<std::size_t>(k)], 2, 50, 16, g_SurfaceTable[49], 0, 144, kKeyed);
            } else {
                g_FontTable[1].Draw(back, textX[static_cast<std::size_t>(k)], 3, "0");
            }
        }
        for (std::int32_t d = 0; d < 3; ++d) DDBlt(back, 272 + 32 * d, 24, 32, 32, g_SurfaceTable[51], 32 * d, 160, kKeyed);
        g_FontTable[1].Draw(back, 248, 456, VecAt(g_SystemData.m_Texts, 26));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SameBlits)->Arg(8)->Arg(16)->Arg(32)->Unit(benchmark::kMicrosecond);

void BM_BlurSprite(benchmark::State& state) {
    BusyFrame frame(32);
    g_Database.m_CharaEffects.assign(2, cCharaEffectData{});
    g_Database.m_CharaEffects[1].m_nType = 16;
    cChara& chara = g_CharaList.front();
    chara.m_Def.m_nSize = 2;
    chara.SetScale(2, 1);
    chara.m_rcScreen = RectI{100, 100, 163, 163};
    chara.m_CharaEffect.m_nNumber = 1;
    chara.m_CharaEffect.m_dCurrent = 4;
    for (auto _ : state) {
        chara.Draw(g_sdBack, 1);
        benchmark::ClobberMemory();
    }
    g_Database.SetDefault();
}
BENCHMARK(BM_BlurSprite)->Unit(benchmark::kMicrosecond);

}  // namespace
