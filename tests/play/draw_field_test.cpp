// The play field: background layers (parallax, auto-scroll, fills, the
// colour key), the two block layers of the map, the objects by priority and
// the pause that hides the field.
#include "draw_fixture.h"

#include <list>

#include "data/stage/stage_data.h"
#include "play/play_globals.h"

namespace {

using drawtest::DrawTest;
using drawtest::Fill;
using drawtest::PlayFixture;

// The 64 x 64 cross bitmap: column 0 colour 2, row 0 colour 3, both 4, else
// 1 (the keyed one has 5, 6, 7 on transparent ground).
int Cross(int x, int y) { return x == 0 && y == 0 ? 4 : x == 0 ? 2 : y == 0 ? 3 : 1; }
int Mod64(int v) { return ((v % 64) + 64) % 64; }

cBackgroundData Layer(double factorX, double factorY, std::int32_t depth = 0) {
    cBackgroundData back;
    back.m_nFillKind = 0;
    back.m_dFactorX = factorX;
    back.m_dFactorY = factorY;
    back.m_nDepth = depth;
    return back;
}

using Backgrounds = DrawTest;

// After 1,000 frames at 7 and 5 pixels a frame the offsets are -7000 mod
// 640 = 40 and -5000 mod 480 = 280; the tiles meet without a seam.
TEST_P(Backgrounds, AutoScrollWrapsAtTheScreenSizeWithoutGap) {
    Stage();
    Load(55, "Back", DD_MEMORY_DRIVER, 0, false);
    cBackgroundData sky = Layer(7, 5);
    sky.m_bAutoX = sky.m_bAutoY = 1;
    cBackgroundData drift = Layer(-600, 0, 1);
    drift.m_bAutoX = 1;
    g_StageData.m_Backgrounds = {sky, drift};
    cVector<cBackgroundData>& backs = g_StageData.m_Backgrounds;
    Scene().m_ScrollX.m_dPos = Scene().m_ScrollY.m_dPos = 320;
    Scene().ScrollBackgrounds();
    EXPECT_EQ(backs[0].m_dOffsetX, 633);
    EXPECT_EQ(backs[0].m_dOffsetY, 475);
    EXPECT_EQ(backs[1].m_dOffsetX, 600);
    for (int frame = 2; frame <= 1000; ++frame) Scene().ScrollBackgrounds();
    EXPECT_EQ(backs[0].m_dOffsetX, 40);
    EXPECT_EQ(backs[0].m_dOffsetY, 280);
    EXPECT_EQ(backs[1].m_dOffsetX, 320) << "600000 mod 640";
    Prefill();
    Scene().DrawBackgrounds(g_sdBack, 0);
    int wrong = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) wrong += At(x, y) != Colour(Cross(Mod64(x + 40), Mod64(y + 24)));
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(At(24, 40), Colour(4));
}

// Parallax: x from (int)(pos + 0.5), y from (int)pos, each less 320 and
// times the factor, then a remainder that is never negative.
TEST_P(Backgrounds, ParallaxRoundsXButNotY) {
    Stage();
    Load(55, "Back", DD_MEMORY_DRIVER, 0, false);
    struct Case {
        double pos, factor;
        int sourceX, sourceY;  // of the screen's top-left pixel
    };
    const Case cases[] = {
        {400.5, 1.0, 81, 80},   // 401 - 320; 400 - 320
        {399.5, 1.0, 80, 79},
        {401.5, 0.5, 41, 40},   // (402 - 320) / 2; (401 - 320) / 2 = 40.5 -> 40
        {300.0, 1.0, 44, 44},   // -20 -> 44
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pos);
        g_StageData.m_Backgrounds = {Layer(c.factor, c.factor)};
        Scene().m_ScrollX.m_dPos = Scene().m_ScrollY.m_dPos = c.pos;
        Scene().DrawBackgrounds(g_sdBack, 0);
        const int column = Mod64(-c.sourceX), row = Mod64(-c.sourceY);
        EXPECT_EQ(At(column, 100), Colour(2));
        EXPECT_EQ(At(column + 1, 100), Colour(1));
        EXPECT_EQ(At(column + 64, 300), Colour(2));
        EXPECT_EQ(At(100, row), Colour(3));
        EXPECT_EQ(At(100, row + 1), Colour(1));
    }
}

// Layer 0 is drawn without the colour key, the later ones with it; a fill
// covers what was drawn before it; hidden layers and image layers past the
// eighth (which have no surface) draw nothing, fills past it still fill.
TEST_P(Backgrounds, KeyFillAndLayersBeyondTheEighth) {
    Stage();
    Load(55, "BackKeyed", DD_MEMORY_DRIVER);
    Load(56, "BackKeyed", DD_MEMORY_DRIVER);
    Load(63, "Back", DD_MEMORY_SYSTEM);  // what a ninth layer must never show
    Scene().m_ScrollX.m_dPos = Scene().m_ScrollY.m_dPos = 320;
    g_StageData.m_Backgrounds = {Layer(0, 0), Layer(0, 0)};
    g_StageData.m_Backgrounds[1].m_bAutoX = 1;
    g_StageData.m_Backgrounds[1].m_dOffsetX = 10;  // its cross column at x 54
    Prefill();
    Scene().DrawBackgrounds(g_sdBack, 0);
    EXPECT_EQ(At(5, 5), Colour(0)) << "layer 0 copies its transparent pixels";
    EXPECT_EQ(At(0, 5), Colour(5)) << "layer 0's cross shows through layer 1";
    EXPECT_EQ(At(54, 5), Colour(5));
    EXPECT_EQ(At(54, 0), Colour(7));

    g_StageData.m_Backgrounds.push_back(Fill(33));
    Scene().DrawBackgrounds(g_sdBack, 0);
    EXPECT_EQ(At(0, 5), Colour(33));
    EXPECT_EQ(At(639, 479), Colour(33));

    cVector<cBackgroundData> many(8, Layer(0, 0));
    for (cBackgroundData& back : many) back.m_bShow = 0;
    many.push_back(Layer(0, 0));
    g_StageData.m_Backgrounds = many;
    Prefill();
    Scene().DrawBackgrounds(g_sdBack, 0);
    EXPECT_EQ(At(0, 0), Colour(kUntouched));
    EXPECT_EQ(At(100, 100), Colour(kUntouched));
    g_StageData.m_Backgrounds.push_back(Fill(34));
    Scene().DrawBackgrounds(g_sdBack, 0);
    EXPECT_EQ(At(100, 100), Colour(34));
}

// Paused with the system switch, the frame shows the background layers of
// both depths and nothing else: no blocks, no hero, no status strip.
TEST_P(Backgrounds, PauseShowsOnlyTheBackgroundLayers) {
    Stage({{"#H"}});
    Load(56, "BackKeyed", DD_MEMORY_DRIVER);
    g_StageData.m_Backgrounds = {Fill(33), Layer(0, 0, 1)};
    g_StageData.m_bStatusBar = 1;
    cPlayScene& scene = Scene();
    scene.m_ScrollX.m_dPos = scene.m_ScrollY.m_dPos = 320 - 64;
    Player[P1].m_bFaceRight = 0;
    scene.m_nState = 3;
    for (const std::int32_t hides : {1, 0}) {
        SCOPED_TRACE(hides);
        g_SystemData.m_bPauseHidesField = hides;
        scene.DrawFrame(0, 1, 0, 1);
        EXPECT_EQ(At(0, 100), Colour(5)) << "the front layer";
        const RectI& hero = Player[P1].m_rcScreen;
        EXPECT_EQ(At(64 + 5, 64 + 5), Colour(hides ? 33 : 21)) << "the block of cell (0, 0)";
        EXPECT_EQ(At(hero.left + 5, hero.top + 20), Colour(hides ? 33 : 160)) << "the hero";
        EXPECT_EQ(At(10, 10), Colour(hides ? 33 : 9)) << "the status strip";
    }
    g_SystemData.m_bPauseHidesField = 1;
    scene.m_nState = 1;
    scene.DrawFrame(0, 1, 0, 1);
    EXPECT_EQ(At(10, 10), Colour(9)) << "only the pause hides the field";
}

INSTANTIATE_TEST_SUITE_P(Depths, Backgrounds, ::testing::Values(8, 16, 32));

using BlockLayers = DrawTest;

cBlockData& Block(std::int32_t image, std::int32_t layer) {
    static std::list<cBlockData> defs;  // cells name their definitions
    cBlockData& def = defs.emplace_back();
    def.m_nImage = static_cast<std::int16_t>(image);
    def.m_nLayer = static_cast<std::uint8_t>(layer);
    return def;
}

// Stage cell (c, r) is map cell (c + 10, r + 10); with the scroll at 325.7
// and 323.9 the cells start at column 10 and row 10, shifted by 5 and 3.
TEST_P(BlockLayers, CellsAtAFractionalScrollByLayer) {
    Stage({{"......", "......", "......"}});
    cPlayScene& scene = Scene();
    scene.m_ScrollX.m_dPos = 325.7;
    scene.m_ScrollY.m_dPos = 323.9;
    g_BlockMap.At(12, 11) = cBlockInstance(Block(1, 0), 0);  // x 59, y 29; colour 21
    g_BlockMap.At(13, 11) = cBlockInstance(Block(2, 1), 0);  // x 91; colour 22
    cBlockData& hidden = Block(3, 0);
    hidden.m_bHidden = 1;
    g_BlockMap.At(14, 11) = cBlockInstance(hidden, 0);  // x 123
    cBlockData& marked = Block(4, 0);
    marked.m_nMarkOn = 1;
    marked.m_nMark = 16;  // (32, 32) of the marks: colour 156 in its top-left quarter
    g_BlockMap.At(12, 12) = cBlockInstance(marked, 0);  // y 61
    cBlockData& conditional = Block(5, 0);
    cEdCondition third;  // stage variable 3 equal to 1
    third.m_nKind = 4;
    third.m_nCompare = 1;
    third.m_nScope = 1;
    third.m_nVarIndex = 3;
    third.m_nValue = 1;
    conditional.m_CondList = {third};
    g_BlockMap.At(15, 11) = cBlockInstance(conditional, 0);  // x 155; colour 25

    Prefill();
    scene.DrawBlockLayer(g_sdBack, 0);
    EXPECT_EQ(At(59, 29), Colour(kUntouched)) << "the cell's transparent top-left pixel";
    EXPECT_EQ(At(60, 29), Colour(21));
    EXPECT_EQ(At(90, 60), Colour(21));
    EXPECT_EQ(At(91, 40), Colour(kUntouched)) << "a front block is not in layer 0";
    EXPECT_EQ(At(130, 40), Colour(kUntouched)) << "a hidden block";
    EXPECT_EQ(At(160, 40), Colour(kUntouched)) << "a block whose conditions fail";
    EXPECT_EQ(At(59, 61), Colour(156)) << "the mark over the block";
    EXPECT_EQ(At(59 + 20, 61 + 20), Colour(24));
    scene.m_StageVars[3] = 1;
    Prefill();
    scene.DrawBlockLayer(g_sdBack, 0);
    EXPECT_EQ(At(160, 40), Colour(25));
    scene.DrawBlockLayer(g_sdBack, 1);
    EXPECT_EQ(At(92, 40), Colour(22));
}

// The back layer goes under the objects, the front layer over them.
TEST_P(BlockLayers, BackLayerUnderTheHeroFrontLayerOver) {
    PlayFixture& stage = Stage({{"...", ".H.", "..."}});
    cPlayScene& scene = Scene();
    g_StageData.m_Backgrounds = {Fill(33)};
    cPlayer& hero = stage.Hero();
    hero.m_bFaceRight = 0;
    const std::int32_t column = static_cast<std::int32_t>(hero.m_dX) >> 5, row = static_cast<std::int32_t>(hero.m_dY) >> 5;
    // A pixel of the hero's cell on the screen, inside the hero's sprite.
    const int x = column * 32 - static_cast<int>(scene.m_ScrollX.m_dPos) + 4;
    const int y = row * 32 - static_cast<int>(scene.m_ScrollY.m_dPos) + 20;
    for (const std::int32_t layer : {0, 1}) {
        SCOPED_TRACE(layer);
        g_BlockMap.At(column, row) = cBlockInstance(Block(1, layer), 0);
        scene.DrawFrame(1, 0, 1, 1);
        const RectI& r = hero.m_rcScreen;
        ASSERT_TRUE(x >= r.left && x < r.left + 16 && y >= r.top && y <= r.bottom);
        EXPECT_EQ(At(x, y), Colour(layer == 0 ? 160 : 21));
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, BlockLayers, ::testing::Values(8, 16, 32));

using ObjectOrder = DrawTest;

// With the stage's layering, priorities order the hero (Z 3) and a
// character; without it every character covers the hero.
TEST_P(ObjectOrder, PrioritiesWhenLayeredCharactersOverTheHeroWhenNot) {
    struct Case {
        std::int32_t layered, z;
        bool charaOnTop;
    };
    const Case cases[] = {{1, 7, true}, {1, 1, false}, {1, 200, true}, {0, 1, true}, {0, 7, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.layered << " " << c.z);
        PlayFixture& stage = Stage({{"...", ".H.", "..."}});
        g_StageData.m_Backgrounds = {Fill(33)};
        g_StageData.m_bLayered = c.layered;
        cPlayer& hero = stage.Hero();
        hero.m_bFaceRight = 0;
        cCharaData def = testplay::CharaDef();
        def.m_nImage = 1;  // row 1 of the sheet: colour 168
        def.m_nZ = static_cast<std::uint8_t>(c.z);
        cChara& chara = stage.AddChara(def, 1, 1);
        chara.m_bFaceRight = 0;
        chara.m_bOnScreen = 1;
        Scene().DrawFrame(1, 0, 1, 1);
        const RectI& a = hero.m_rcScreen;
        const RectI& b = chara.m_rcScreen;
        const int x = std::max(a.left, b.left) + 2, y = std::max(a.top, b.top) + 2;
        ASSERT_TRUE(x < std::min(a.right, b.right) && y < std::min(a.bottom, b.bottom)) << "they overlap";
        EXPECT_EQ(At(x, y), Colour(c.charaOnTop ? 168 : 160));
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, ObjectOrder, ::testing::Values(8, 16, 32));

}  // namespace
