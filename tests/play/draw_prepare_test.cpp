// The surfaces the play drawing prepares (shot sheets, the database bitmaps
// in their pinned orders, the darkness and its window) and the screen
// colour change.
#include "draw_fixture.h"

#include "data/flow/flow.h"
#include "play/play_globals.h"

namespace {

using drawtest::DrawTest;

using Prepare = DrawTest;

// The 16 x 16 shot (k, r) lands at (32k + 8, 32r + 8) of a 32-pixel cell; the
// second sheet is made from the mirrored shots.
TEST_P(Prepare, ShotSheetsCentreEachShotInItsCell) {
    Stage();
    Scene().BuildShotSheets();
    const SurfaceData &plain = g_SurfaceTable[63], &mirrored = g_SurfaceTable[64];
    for (const auto& [k, r] : {std::pair{0, 0}, std::pair{7, 29}, std::pair{3, 17}}) {
        SCOPED_TRACE(testing::Message() << k << "," << r);
        const int left = 100 + 2 * ((k + 8 * r) % 64), x = 32 * k + 8, y = 32 * r + 8;
        EXPECT_EQ(display_test::At(plain, x, y), Colour(left));
        EXPECT_EQ(display_test::At(plain, x + 8, y + 15), Colour(left + 1));
        EXPECT_EQ(display_test::At(plain, x - 1, y), Colour(0));
        EXPECT_EQ(display_test::At(plain, x + 16, y), Colour(0));
        EXPECT_EQ(display_test::At(plain, x, y + 16), Colour(0));
        EXPECT_EQ(display_test::At(mirrored, x, y), Colour(left + 1));
        EXPECT_EQ(display_test::At(mirrored, x + 15, y), Colour(left));
    }
}

// Four surfaces a special bitmap from entry 1 (plain, mirrored in its cells,
// the same two in system memory, as GraphicCell reads them), four a sword
// type from entry 0 (its first and second image, then both in system
// memory), two an effect from entry 1. A file that does not load leaves its
// places empty, writes its line once, and the others load.
TEST_P(Prepare, DatabaseBitmapsInTheirOrders) {
    Stage();
    const std::string chara = drawtest::Bitmap("Chara"), back = drawtest::Bitmap("Back"), missing = "bmp\\none.bmp";
    g_Database.m_BmpCharaExcs.assign(4, cBmpCharaExcData{});
    g_Database.m_BmpCharaExcs[1].m_strFile = chara;
    g_Database.m_BmpCharaExcs[2].m_strFile = missing;
    g_Database.m_BmpCharaExcs[3].m_strFile = chara;
    g_Database.m_BmpCharaExcs[3].m_bCustomCell = 1;  // cells of 2 blocks: mirrored in 64s
    g_Database.m_SwordTypes.assign(2, cSwordTypeData{});
    g_Database.m_SwordTypes[0].m_strFile1 = chara;
    g_Database.m_SwordTypes[0].m_strFile2 = back;
    g_Database.m_SwordTypes[1].m_strFile1 = missing;
    g_Database.m_SwordTypes[1].m_strFile2 = back;
    g_Database.m_Effects.assign(2, cEffectData{});
    g_Database.m_Effects[1].m_strFile = back;
    cPlayScene& scene = Scene();
    scene.LoadSpecialBitmaps();
    scene.LoadSwordBitmaps();
    scene.LoadEffectBitmaps();

    ASSERT_EQ(g_SpecialSurfaces.size(), 12u);
    ASSERT_EQ(g_SpecialSurfaceDefs.size(), 12u);
    const auto at = [](const SurfaceData& s) { return display_test::At(s, 0, 0); };
    EXPECT_EQ(at(g_SpecialSurfaces[0]), Colour(160));
    EXPECT_EQ(at(g_SpecialSurfaces[1]), Colour(161)) << "mirrored in cells of 32";
    EXPECT_EQ(at(g_SpecialSurfaces[2]), Colour(160));
    EXPECT_EQ(at(g_SpecialSurfaces[3]), Colour(161));
    EXPECT_EQ(g_SpecialSurfaces[1].nMemoryKind, DD_MEMORY_DRIVER);
    EXPECT_EQ(g_SpecialSurfaces[2].nMemoryKind, DD_MEMORY_SYSTEM);
    for (std::size_t i = 4; i < 8; ++i) EXPECT_FALSE(g_SpecialSurfaces[i].lpSurface) << i;
    EXPECT_EQ(at(g_SpecialSurfaces[8]), Colour(160));
    EXPECT_EQ(at(g_SpecialSurfaces[9]), Colour(163)) << "mirrored in cells of 64";
    EXPECT_EQ(g_SpecialSurfaceDefs[9].nMirrorWidth, 64);
    cGameObject facingRight;
    facingRight.m_bFaceRight = 1;
    const GraphicSource cell = cCharaBase::GraphicCell(1, 4, 1, 0, facingRight, 0);
    EXPECT_EQ(cell.pSurface, &g_SpecialSurfaces[1]);
    EXPECT_EQ(cell.pSystem, &g_SpecialSurfaces[3]);

    ASSERT_EQ(g_SwordSurfaces.size(), 8u);
    const int widths[] = {128, 64, 128, 64, 0, 64, 0, 64};
    const int kinds[] = {DD_MEMORY_DRIVER, DD_MEMORY_DRIVER, DD_MEMORY_SYSTEM, DD_MEMORY_SYSTEM};
    for (std::size_t i = 0; i < 8; ++i) {
        const SurfaceData& s = g_SwordSurfaces[i];
        EXPECT_EQ(s.lpSurface ? s.lpSurface->Width() : 0, widths[i]) << i;
        if (s.lpSurface) {
            EXPECT_EQ(s.nMemoryKind, kinds[i % 4]) << i;
        }
    }
    ASSERT_EQ(g_EffectSurfaces.size(), 2u);
    EXPECT_EQ(g_EffectSurfaces[0].nMemoryKind, DD_MEMORY_DRIVER);
    EXPECT_EQ(g_EffectSurfaces[1].nMemoryKind, DD_MEMORY_SYSTEM);
    EXPECT_EQ(at(g_EffectSurfaces[1]), Colour(4));

    const std::string log = drawtest::ReportLog();
    const auto count = [&log](const std::string& line) {
        std::size_t n = 0;
        for (std::size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count(testfiles::U8(u8"専用bmp bmp\\none.bmp 読み込み失敗！")), 1u);
    EXPECT_EQ(count(testfiles::U8(u8"ソード bmp\\none.bmp 読み込み失敗！")), 1u);

    scene.LoadSpecialBitmaps();
    EXPECT_EQ(g_SpecialSurfaces.size(), 12u) << "made again, not added to";
}

// (1280 + 2r) x (960 + 2r) of colour 16 with the light in its centre: a
// square of 2r, or a circle of radius r; r = sight x 16, at most 640.
TEST_P(Prepare, DarknessSizesSquareAndCircle) {
    Stage();
    cPlayScene& scene = Scene();
    cPlayer& hero = Player[P1];
    const auto pixel = [&scene](int x, int y) { return display_test::At(scene.m_sdDarkness, x, y); };
    struct Case {
        std::int32_t sight, light;
        int width, height;
    };
    for (const Case c : {Case{2, 3, 1344, 1024}, Case{2, 1, 1344, 1024}, Case{0, 1, 1280, 960}, Case{50, 4, 2560, 2240}}) {
        SCOPED_TRACE(testing::Message() << c.sight << " " << c.light);
        hero.m_nSightPx = c.sight * 16;
        hero.m_Def.m_nLight = static_cast<std::uint8_t>(c.light);
        scene.BuildDarkness(scene.m_sdDarkness, scene.m_sdLight);
        ASSERT_TRUE(scene.m_sdDarkness.lpSurface);
        EXPECT_EQ(scene.m_sdDarkness.lpSurface->Width(), c.width);
        EXPECT_EQ(scene.m_sdDarkness.lpSurface->Height(), c.height);
        const int r = (c.width - 1280) / 2, cx = 640 + r, cy = 480 + r;
        EXPECT_EQ(static_cast<bool>(scene.m_sdLight.lpSurface), c.light == 1 && r > 0);
        if (r == 0) {
            EXPECT_EQ(pixel(cx, cy), Colour(16));
            continue;
        }
        EXPECT_EQ(pixel(cx, cy), Colour(0));
        EXPECT_EQ(pixel(cx - r - 1, cy), Colour(16));
        if (c.light == 1) {
            // The middle row spans 2 (r - 1) pixels; the square's corner is dark.
            EXPECT_EQ(pixel(cx - r + 1, cy), Colour(0));
            EXPECT_EQ(pixel(cx - r, cy), Colour(16));
            EXPECT_EQ(pixel(cx + r - 2, cy), Colour(0));
            EXPECT_EQ(pixel(cx + r - 1, cy), Colour(16));
            EXPECT_EQ(pixel(640, 480), Colour(16));
        } else {
            EXPECT_EQ(pixel(640, 480), Colour(0));
            EXPECT_EQ(pixel(cx + r - 1, cy + r - 1), Colour(0));
            EXPECT_EQ(pixel(cx + r, cy), Colour(16));
        }
    }
    EXPECT_NE(drawtest::ReportLog().find("a sight of 800 pixels is taken as 640"), std::string::npos);
    // In true-colour mode the light is the transparent colour itself.
    g_SystemData.m_nColorMode = 1;
    g_dwColorKey = Colour(200);
    hero.m_nSightPx = 32;
    hero.m_Def.m_nLight = 3;
    scene.BuildDarkness(scene.m_sdDarkness, scene.m_sdLight);
    EXPECT_EQ(pixel(672, 512), Colour(200));
}

// The darkness window puts the light on the hero's sprite centre, or ahead
// of it by the sight less half the sprite for the lights ahead.
TEST_P(Prepare, DarknessWindowFollowsTheHero) {
    Stage();
    cPlayScene& scene = Scene();
    cPlayer& hero = Player[P1];
    hero.m_nSightPx = 32;
    hero.m_rcScreen = RectI{300, 200, 331, 231};  // centre (316, 216)
    struct Case {
        std::int32_t light, faceRight;
        int lit, dark;  // the first lit column of row 216 and the dark one before it
    };
    const Case cases[] = {{3, 0, 284, 283}, {4, 1, 300, 299}, {4, 0, 268, 267}, {1, 1, 285, 284}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.light << " " << c.faceRight);
        hero.m_Def.m_nLight = static_cast<std::uint8_t>(c.light);
        hero.m_bFaceRight = c.faceRight;
        scene.BuildDarkness(scene.m_sdDarkness, scene.m_sdLight);
        Prefill();
        hero.DrawDarkness(g_sdBack);
        EXPECT_EQ(At(c.lit, 216), Colour(kUntouched));
        EXPECT_EQ(At(c.dark, 216), Colour(16));
        EXPECT_EQ(At(0, 0), Colour(16));
    }
    hero.m_rcScreen = RectI{-1016, 200, -985, 231};  // the window is held inside the bitmap
    Prefill();
    hero.DrawDarkness(g_sdBack);
    EXPECT_EQ(At(0, 216), Colour(16));
    EXPECT_EQ(At(639, 216), Colour(16));
    hero.m_Def.m_nLight = 0;
    Prefill();
    hero.DrawDarkness(g_sdBack);
    EXPECT_EQ(At(0, 0), Colour(kUntouched)) << "no light, no darkness";
}

cEdCommand ColourCommand(std::initializer_list<std::int32_t> params) {
    cEdCommand command;
    command.m_Params.assign(params.begin(), params.end());
    return command;
}

// Levels by the formulas: a pulse (int)(255 - f x strength x 2.55), a return
// (int)(f (255 - previous) + previous), f = step / period; each blend is
// (colour (256 - level) + level x entry) >> 8 of the saved table.
TEST_P(Prepare, ColourChangeLevels) {
    Stage();
    cPlayScene& scene = Scene();
    const auto red0 = [] { return static_cast<int>(lpDDPal->Entries()[0].red); };
    const auto blue0 = [] { return static_cast<int>(lpDDPal->Entries()[0].blue); };
    scene.SetColorFlash(ColourCommand({248, 0, 0, 50, 0, 1, 1, 2}));
    if (Bits() != 8) {
        scene.StepColorFlash(0);
        EXPECT_EQ(scene.m_ColorFlash.m_bRunning, 0) << "a palette effect: over at once";
        EXPECT_EQ(lpDDPal->Entries()[0], g_SavedPalette[0]);
        return;
    }
    scene.StepColorFlash(1);
    EXPECT_EQ(scene.m_ColorFlash.m_nStep, 0) << "frozen";
    const int levels[] = {255, 233, 212, 191, 170, 148, 127};
    const int reds[] = {0, 22, 42, 62, 83, 104, 0};  // the last frame puts the plain table back
    for (int frame = 0; frame < 7; ++frame) {
        scene.StepColorFlash(0);
        EXPECT_EQ(scene.m_ColorFlash.m_nLevel, levels[frame]) << frame;
        EXPECT_EQ(red0(), reds[frame]) << frame;
    }
    EXPECT_EQ(scene.m_ColorFlash.m_nPulsesDone, 1);
    for (int frame = 0; frame < 6; ++frame) scene.StepColorFlash(0);
    EXPECT_EQ(scene.m_ColorFlash.m_bRunning, 1);
    scene.StepColorFlash(0);
    EXPECT_EQ(scene.m_ColorFlash.m_bRunning, 0) << "two pulses";

    scene.SetColorFlash(ColourCommand({0, 0, 248, 100, 0, 0, 0, 0}));
    scene.StepColorFlash(0);
    EXPECT_EQ(scene.m_ColorFlash.m_nLevel, 0);
    EXPECT_EQ(blue0(), 248);
    EXPECT_EQ(scene.m_ColorFlash.m_bRunning, 0) << "period 0: one step";
    scene.SetColorFlash(ColourCommand({99, 99, 99, 10, 1, 1, 0, 0}));
    EXPECT_EQ(scene.m_ColorFlash.m_nBlue, 248) << "back from the previous change";
    const int back[] = {0, 42, 85, 127, 170, 212, 255};
    const int blues[] = {248, 207, 165, 124, 83, 42, 0};
    for (int frame = 0; frame < 7; ++frame) {
        scene.StepColorFlash(0);
        EXPECT_EQ(scene.m_ColorFlash.m_nLevel, back[frame]) << frame;
        EXPECT_EQ(blue0(), blues[frame]) << frame;
    }
    EXPECT_EQ(scene.m_ColorFlash.m_bRunning, 0);
}

INSTANTIATE_TEST_SUITE_P(Depths, Prepare, ::testing::Values(8, 16, 32));

}  // namespace
