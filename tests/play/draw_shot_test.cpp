// Shots in the frame drawing: the cell of their graphic and pattern, the
// sheet or its system twin, a size above 1, and their place among the
// characters with and without layers.
#include "draw_fixture.h"

#include "data/stage/stage_data.h"
#include "host/crt.h"
#include "play/play_globals.h"
#include "play/shot_launch.h"

namespace {

using drawtest::DrawTest;
using drawtest::Fill;
using drawtest::PlayFixture;

using ShotDrawing = DrawTest;

// A shot of layer 0 fired by the character, put over its sprite at (4, 4).
cShot& ShotOver(cPlayScene& scene, cChara& chara, std::int16_t graphic = 0, std::int8_t size = 1) {
    cEdShot p;
    p.m_nPerVolley = 1;
    p.m_nSpeed = 30;
    p.m_bOwnerLayer = 0;
    p.m_nLayer = 0;
    p.m_nGraphic = graphic;
    p.m_nSize = size;
    FireShots(chara, p);
    cShot& shot = scene.m_Shots.back();
    shot.m_dX = chara.m_rcScreen.left + 4 + crt::DoubleToInt(scene.m_ScrollX.m_dPos);
    shot.m_dY = chara.m_rcScreen.top + 4 + crt::DoubleToInt(scene.m_ScrollY.m_dPos);
    shot.ClampX();
    shot.cGameObject::ClampY(2);
    return shot;
}

// Layered, a priority-7 character covers a layer-0 shot; without layers
// shots cover characters.
TEST_P(ShotDrawing, AmongTheCharacters) {
    for (const std::int32_t layered : {1, 0}) {
        SCOPED_TRACE(layered);
        PlayFixture& stage = Stage({{"...", ".H.", "..."}});
        g_StageData.m_Backgrounds = {Fill(33)};
        g_StageData.m_bLayered = layered;
        cCharaData def = testplay::CharaDef();
        def.m_nImage = 1;  // row 1 of the sheet: colour 168
        def.m_nZ = 7;
        cChara& chara = stage.AddChara(def, 1, 1);
        chara.m_bFaceRight = 0;
        chara.m_bOnScreen = 1;
        chara.UpdateDrawRect();
        cShot& shot = ShotOver(Scene(), chara);
        Scene().DrawFrame(1, 0, 1, 1);
        const int x = shot.m_rcScreen.left + 2, y = shot.m_rcScreen.top + 2;
        EXPECT_EQ(At(x, y), Colour(layered ? 168 : 100));
    }
}

// Graphic 31 in pattern 0: cell (2, 1) of the sheet, colour 100 + 2 × 10;
// without the sheet its system twin draws; size 2 doubles the cell.
TEST_P(ShotDrawing, TheCellTheTwinAndTheSize) {
    PlayFixture& stage = Stage({{"...", ".H.", "..."}});
    g_StageData.m_Backgrounds = {Fill(33)};
    g_StageData.m_bLayered = 0;
    cChara& chara = stage.AddChara(testplay::CharaDef(), 1, 1);
    chara.UpdateDrawRect();
    cShot& shot = ShotOver(Scene(), chara, 31);
    Scene().DrawFrame(1, 0, 1, 1);
    const int x = shot.m_rcScreen.left, y = shot.m_rcScreen.top;
    EXPECT_EQ(At(x + 2, y + 2), Colour(120));
    EXPECT_EQ(At(x + 10, y + 2), Colour(121));
    EXPECT_NE(At(x + 17, y + 2), Colour(120));  // the cell is 16 wide
    g_SurfaceTable[20].lpSurface.reset();
    Load(38, "Shot", DD_MEMORY_SYSTEM);
    EXPECT_EQ(SelectSurface(20, 0), 38);
    EXPECT_EQ(SelectSurface(21, 0), 21);
    EXPECT_EQ(SelectSurface(21, 1), 21);
    EXPECT_EQ(SelectSurface(20, 1), 38);
    cShot& big = ShotOver(Scene(), chara, 0, 2);
    Scene().DrawFrame(1, 0, 1, 1);
    const int bx = big.m_rcScreen.left, by = big.m_rcScreen.top;
    EXPECT_EQ(At(bx + 2, by + 2), Colour(100));
    EXPECT_EQ(At(bx + 17, by + 2), Colour(101));
    EXPECT_EQ(At(bx + 30, by + 30), Colour(101));
    // Invisible: nothing.
    big.m_Shot.m_bInvisible = 1;
    shot.m_Shot.m_bInvisible = 1;
    Scene().DrawFrame(1, 0, 1, 1);
    EXPECT_NE(At(bx + 2, by + 2), Colour(100));
}

INSTANTIATE_TEST_SUITE_P(Depths, ShotDrawing, ::testing::Values(8, 16, 32));

}  // namespace
