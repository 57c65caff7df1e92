// Swords in the frame drawing: the picture of the facing, a size above 1
// stretched from the system copies, and an invisible sword.
#include "draw_fixture.h"

#include "data/stage/stage_data.h"
#include "play/play_globals.h"
#include "play/removal.h"
#include "play/shot_support.h"

namespace {

using drawtest::DrawTest;

class SwordDrawing : public DrawTest {
protected:
    // A stage with the hero in its middle and one sword type whose only
    // frame, in front, is the 16 × 8 picture at (8, 0): cells 1 and 2.
    cPlayer& SetUpSword() {
        Stage({{"...", ".H.", "..."}});
        g_StageData.m_Backgrounds = {drawtest::Fill(33)};
        g_StageData.m_bLayered = 0;
        cSwordTypeData type;
        type.m_strFile1 = drawtest::Bitmap("Sword1");
        type.m_strFile2 = drawtest::Bitmap("Sword2");
        cSwordFrameData& frame = type.m_Frames[0];
        frame.m_nSrcX = 8;
        frame.m_nWidth = 16;
        frame.m_nHeight = 8;
        frame.m_nTime = 5;
        g_Database.m_SwordTypes = {type};
        Scene().LoadSwordBitmaps();
        cPlayer& hero = m_pStage->Hero();
        hero.m_bExists = hero.m_bOnScreen = 1;
        return hero;
    }
    cShot& Swing(cPlayer& hero, std::int32_t faceRight, std::int8_t size = 1) {
        hero.m_bFaceRight = faceRight;
        cEdShot params;
        params.m_nSize = size;
        cShot& sword = shottest::SwingSword(hero, params);
        Scene().m_nSubStep = 2;
        Scene().StepShots();
        return sword;
    }
    void Draw() {
        Scene().DrawFrame(1, 0, 1, 1);
    }
};

// The picture follows the sword's facing: file 1 facing left, file 2 right.
TEST_P(SwordDrawing, ThePictureOfTheFacingAtItsPlace) {
    cPlayer& hero = SetUpSword();
    for (const std::int32_t right : {0, 1}) {
        SCOPED_TRACE(right);
        cShot& sword = Swing(hero, right);
        Draw();
        const int x = sword.m_rcScreen.left, y = sword.m_rcScreen.top;
        EXPECT_EQ(x, right ? hero.m_rcScreen.right + 1 : hero.m_rcScreen.left - 16);
        const int first = right ? 211 : 201;
        EXPECT_EQ(IndexAt(x, y), first);
        EXPECT_EQ(IndexAt(x + 7, y + 7), first);
        EXPECT_EQ(IndexAt(x + 8, y), first + 1);
        EXPECT_EQ(IndexAt(x + 15, y + 7), first + 1);
        EXPECT_NE(IndexAt(x + 16, y + 2), first + 2) << "16 wide";
        EXPECT_EQ(IndexAt(x + 2, y + 8), 33) << "8 high";
        RemoveShot(sword);
    }
}

// At size 2 the system copies (entries + 2) are stretched; the driver copies
// alone would draw nothing then, and they alone draw at size 1.
TEST_P(SwordDrawing, ASizeAboveOneIsStretchedFromTheSystemCopies) {
    cPlayer& hero = SetUpSword();
    g_SwordSurfaces[0].lpSurface.reset();
    g_SwordSurfaces[1].lpSurface.reset();
    for (const std::int32_t right : {0, 1}) {
        SCOPED_TRACE(right);
        cShot& big = Swing(hero, right, 2);
        Draw();
        const int x = big.m_rcScreen.left, y = big.m_rcScreen.top;
        const int first = right ? 211 : 201;
        EXPECT_EQ(IndexAt(x, y), first);
        EXPECT_EQ(IndexAt(x + 15, y + 15), first);
        EXPECT_EQ(IndexAt(x + 16, y), first + 1);
        EXPECT_EQ(IndexAt(x + 31, y + 15), first + 1);
        EXPECT_NE(IndexAt(x + 32, y + 4), first + 2);
        RemoveShot(big);
        cShot& small = Swing(hero, right);
        Draw();
        EXPECT_EQ(IndexAt(small.m_rcScreen.left + 2, small.m_rcScreen.top + 2), 33);
        RemoveShot(small);
    }
}

TEST_P(SwordDrawing, AnInvisibleSwordDrawsNothing) {
    cPlayer& hero = SetUpSword();
    cShot& sword = Swing(hero, 0);
    sword.m_Shot.m_bInvisible = 1;
    Draw();
    EXPECT_EQ(IndexAt(sword.m_rcScreen.left + 2, sword.m_rcScreen.top + 2), 33);
}

INSTANTIATE_TEST_SUITE_P(Depths, SwordDrawing, ::testing::Values(8, 32));

}  // namespace
