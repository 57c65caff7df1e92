// One frame of play drawn at 8, 16 and 32 bits and shown as the presenter
// shows it: the 8-bit picture is the 32-bit one except where it shows the
// palette's cycled entries (208 to 239), and the 16-bit one is the 32-bit one
// through 5-6-5 pixels and the presenter's widening.
#include "draw_fixture.h"

#include <list>
#include <map>

#include "data/stage/stage_data.h"
#include "host/video/pixel_format.h"
#include "host/video/surface.h"
#include "play/play_globals.h"

namespace {

using drawtest::PlayFixture;

struct Shown {
    std::vector<std::uint32_t> rgb;
    std::vector<std::uint8_t> indices;  // 8 bits only
};

// A frame of everything the drawing does: two background layers, blocks of
// both layers with a mark, the hero, characters with gauges and an effect,
// the status strip, the timer and the footer in the real fonts.
Shown DrawAt(int bits) {
    drawtest::SetUpDrawing(bits);
    Shown shown;
    {
        PlayFixture stage({{"..........", "..H...#...", "##########"}});
        drawtest::LoadPlayBitmap(55, "Back", DD_MEMORY_DRIVER, 0, false);
        drawtest::LoadPlayBitmap(56, "BackKeyed", DD_MEMORY_DRIVER);
        cBackgroundData back;
        back.m_nFillKind = 0;
        back.m_dFactorX = back.m_dFactorY = 0.5;
        g_StageData.m_Backgrounds = {back, back};
        g_StageData.m_Backgrounds[1].m_nDepth = 1;
        g_StageData.m_bStatusBar = 1;
        g_bTestPlay = 1;
        g_PlayData.m_nLives = 999999;
        g_Database.m_CharaEffects.assign(2, cCharaEffectData{});
        g_Database.m_CharaEffects[1].m_nType = 10;  // a circle of the value's radius
        static std::list<cBlockData> blocks;
        cBlockData& front = blocks.emplace_back();
        front.m_nImage = 7;
        front.m_nLayer = 1;
        front.m_nMarkOn = 1;
        front.m_nMark = 20;
        g_BlockMap.At(14, 11) = cBlockInstance(front, 0);
        cPlayScene& scene = stage.Scene();
        scene.m_nTimer = 300;
        cCharaData def = testplay::CharaDef();
        def.m_nImage = 2;
        for (std::int32_t column = 3; column < 9; ++column) {
            cChara& chara = stage.AddChara(def, column, 0);
            chara.m_bOnScreen = 1;
            chara.m_HPGauge = cGauge{120, 4, 0.1, 20 + column};
        }
        g_CharaList.back().m_CharaEffect.m_nNumber = 1;
        g_CharaList.back().m_CharaEffect.m_dCurrent = 12;
        stage.Hero().m_SPGauge = cGauge{120, -6, -0.1, 30};
        scene.DrawFrame(0, 1, 0, 1);
        shown.rgb.resize(640 * 480);
        host::ConvertToRgb(*g_sdBack.lpSurface, lpDDPal.get(), shown.rgb);
        if (bits == 8)
            for (int y = 0; y < 480; ++y)
                for (int x = 0; x < 640; ++x) shown.indices.push_back(static_cast<std::uint8_t>(display_test::At(g_sdBack, x, y)));
    }
    drawtest::TearDownDrawing();
    return shown;
}

TEST(DrawDepths, TheSameFrameAtEveryDepth) {
    std::map<int, Shown> frames;
    for (const int bits : {8, 16, 32}) frames[bits] = DrawAt(bits);
    const Shown &eight = frames[8], &sixteen = frames[16], &full = frames[32];
    ASSERT_EQ(full.rgb.size(), 640u * 480u);
    int cycled = 0, differ8 = 0, differ16 = 0, distinct = 0;
    std::uint32_t first = full.rgb[0];
    for (std::size_t i = 0; i < full.rgb.size(); ++i) {
        distinct += full.rgb[i] != first;
        if (eight.indices[i] >= 208 && eight.indices[i] < 240)
            ++cycled;
        else
            differ8 += eight.rgb[i] != full.rgb[i];
        differ16 += sixteen.rgb[i] != host::RgbFromPixel(16, host::PixelFromRgb(16, full.rgb[i]));
    }
    EXPECT_EQ(differ8, 0);
    EXPECT_EQ(differ16, 0);
    EXPECT_GT(distinct, 100000) << "a frame with something in it";
    EXPECT_LT(cycled, 640 * 480 / 100);
}

}  // namespace
