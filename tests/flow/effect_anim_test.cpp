// Effect animations and pictures: the hit effect's size and jitter, the run
// of an effect's frames to its end in play and in held frames, the cell each
// frame draws, and a picture's count-down and drawing.
#include <gtest/gtest.h>

#include "flow/effects_fixture.h"
#include "flow/overlays.h"
#include "host/crt.h"
#include "host/video/surface_probe.h"
#include "play/rect.h"

namespace {

cEffectData Animation(std::int32_t width, std::int32_t height, std::int32_t scales,
                      std::initializer_list<cEffectFrameData> frames) {
    cEffectData effect;
    effect.m_nWidth = width;
    effect.m_nHeight = height;
    effect.m_bScaleWithTarget = scales;
    effect.m_Frames = frames;
    return effect;
}

class EffectAnimTest : public flowtest::EffectSceneTest {
protected:
    void SetUp() override {
        flowtest::EffectSceneTest::SetUp();
        // 1: two cells of 32 x 16, 1 and 2 tenths (6 + 12 frames); 2: scales
        // with the attacker; 3: no frames.
        flowtest::SetEffects({}, {},
                             {Animation(32, 16, 0, {{1, 1}, {2, 2}}), Animation(20, 10, 1, {{0, 1}}),
                              Animation(8, 8, 0, {})});
        g_EffectSurfaces.assign(6, SurfaceData{});
        g_EffectSurfaces[0] = display_test::Entry(96, 16, true);  // effect 1's image
        probe::Pattern(*g_EffectSurfaces[0].lpSurface, 3);
        target = display_test::Entry(640, 480);
    }
    // The w x h pixels of the target from (x, y) are the image's from
    // (sx, sy), each source pixel drawn `times` times each way.
    bool CellAt(int x, int y, int sx, int sy, int w, int h, int times = 1) const {
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
                if (display_test::At(target, x + i, y + j) !=
                    display_test::At(g_EffectSurfaces[0], sx + i / times, sy + j / times))
                    return false;
        return true;
    }
    SurfaceData target;
};

TEST_P(EffectAnimTest, AHitLandsOnTheOverlapWithinFourTimesTheFactor) {
    const RectD hit{100, 200, 140, 260}, attacker{130, 250, 170, 300};  // meet in (130..140, 250..260)
    for (const std::int32_t factor : {1, 3}) {
        for (unsigned seed : {1u, 7u, 12345u}) {
            crt::srand(seed);
            const std::int64_t span = 8 * factor + 1;
            const double jx = crt::rand() % span - 4 * factor;  // X first
            const double jy = crt::rand() % span - 4 * factor;
            crt::srand(seed);
            cEffect effect;
            effect.InitHit(2, hit, attacker, factor);
            const int w = 20 * factor, h = 10 * factor;
            EXPECT_EQ(effect.m_nWidth, w);
            EXPECT_EQ(effect.m_nHeight, h);
            EXPECT_EQ(effect.m_bScaled, factor > 1);
            EXPECT_EQ(effect.m_dX, 135 - w / 2 + jx) << "factor " << factor << " seed " << seed;
            EXPECT_EQ(effect.m_dY, 255 - h / 2 + jy);
            EXPECT_LE(std::abs(jx), 4 * factor);
            EXPECT_EQ(effect.m_bHold, 0);
        }
    }
    // An effect that keeps its size; two rectangles that do not meet give
    // the centre of a zero rectangle.
    crt::srand(1);
    cEffect fixed;
    fixed.InitHit(1, hit, RectD{500, 500, 510, 510}, 4);
    EXPECT_EQ(fixed.m_nWidth, 32);
    EXPECT_EQ(fixed.m_bScaled, 0);
    EXPECT_LE(std::abs(fixed.m_dX + 16), 16.0);
    EXPECT_LE(std::abs(fixed.m_dY + 8), 16.0);
}

TEST_P(EffectAnimTest, FramesRunToTheEndCodeAndEachDrawsItsCell) {
    Scene().m_ScrollX.m_dPos = 1000.5;
    Scene().m_ScrollY.m_dPos = 2000;
    cEffect effect(1, 1100.75, 2100, 32, 16, 0);
    EXPECT_EQ(effect.m_bScaled, 0);
    int frames = 0;
    for (; frames < 40; ++frames) {
        DDFillRect(target, 0, 0, 640, 480, 0);
        if (effect.Draw(target, 0)) break;
        // Five frames of cell 1, then twelve of cell 2, at (100, 100).
        const int cell = frames < 5 ? 1 : 2;
        ASSERT_TRUE(CellAt(100, 100, cell * 32, 0, 32, 16)) << "frame " << frames + 1;
    }
    EXPECT_EQ(frames, 17) << "over on the 18th draw: the frame times' 18 frames";

    // In held frames only an effect that holds the game runs on.
    cEffect waiting(1, 0, 0, 32, 16, 0), holding(1, 0, 0, 32, 16, 1);
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(waiting.Draw(target, 1), 0);
        EXPECT_EQ(waiting.m_Anim.GetPattern(), 1);
    }
    int held = 0;
    while (held < 40 && holding.Draw(target, 1) == 0) ++held;
    EXPECT_EQ(held, 17);
    // No frames: over at once.
    cEffect empty(3, 0, 0, 8, 8, 0);
    EXPECT_EQ(empty.Draw(target, 0), 1);
}

TEST_P(EffectAnimTest, AnEffectOfAnotherSizeIsStretchedAndNoSizeDrawsNothing) {
    cEffect big(1, Scene().m_ScrollX.m_dPos + 10, Scene().m_ScrollY.m_dPos + 20, 64, 32, 0);
    EXPECT_EQ(big.m_bScaled, 1);
    DDFillRect(target, 0, 0, 640, 480, 0);
    ASSERT_EQ(big.Draw(target, 0), 0);
    EXPECT_TRUE(CellAt(10, 20, 32, 0, 64, 32, 2)) << "each source pixel twice each way";

    for (const auto& [w, h] : {std::pair{0, 16}, std::pair{32, -5}}) {
        cEffect none(1, Scene().m_ScrollX.m_dPos, Scene().m_ScrollY.m_dPos, w, h, 0);
        DDFillRect(target, 0, 0, 640, 480, 0);
        int frames = 0;
        while (frames < 40 && none.Draw(target, 0) == 0) ++frames;
        EXPECT_EQ(frames, 17) << "it runs its frames";
        bool blank = true;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 80; ++x) blank = blank && display_test::At(target, x, y) == DDColorIndexToPixel(0);
        EXPECT_TRUE(blank) << w << " x " << h;
    }
}

TEST_P(EffectAnimTest, APictureCountsDownWhileItHoldsOrTheGameRuns) {
    g_PictureSurfaces = {display_test::Entry(40, 30, true)};
    probe::Pattern(*g_PictureSurfaces[0].lpSurface, 5);
    const double x = Scene().m_ScrollX.m_dPos + 50.9, y = Scene().m_ScrollY.m_dPos + 60;
    for (const std::int32_t hold : {0, 1}) {
        cPicture picture(x, y, 40, 30, 0, 100, 2, 3, hold);
        EXPECT_EQ(picture.m_bScaled, 0);
        for (int i = 0; i < 5 && !hold; ++i) ASSERT_EQ(picture.Draw(target, 0, 1), 0);
        for (int i = 0; i < 3; ++i) ASSERT_EQ(picture.Draw(target, 0, hold), 0);
        EXPECT_EQ(picture.Draw(target, 0, hold), 1) << "hold " << hold;
    }
    // Drawn at its place on the screen, stretched when scaled, nothing at
    // a size of 0.
    DDFillRect(target, 0, 0, 640, 480, 0);
    cPicture plain(x, y, 40, 30, 1, 100, 0, 0, 0);
    ASSERT_EQ(plain.Draw(target, 0, 0), 0);
    EXPECT_EQ(display_test::At(target, 50, 60), display_test::At(g_PictureSurfaces[0], 0, 0));
    EXPECT_EQ(display_test::At(target, 89, 89), display_test::At(g_PictureSurfaces[0], 39, 29));
    cPicture scaled(x, y, 80, 60, 1, 200, 1, 0, 0);
    ASSERT_EQ(scaled.Draw(target, 0, 0), 0);
    EXPECT_EQ(scaled.m_bScaled, 1);
    EXPECT_EQ(display_test::At(target, 129, 119), display_test::At(g_PictureSurfaces[0], 39, 29));
    DDFillRect(target, 0, 0, 640, 480, 0);
    cPicture none(x, y, 0, 0, 1, 0, 1, 0, 0);
    ASSERT_EQ(none.Draw(target, 0, 0), 0);
    EXPECT_EQ(display_test::At(target, 50, 60), DDColorIndexToPixel(0));
}

INSTANTIATE_TEST_SUITE_P(Depths, EffectAnimTest, ::testing::Values(8, 16, 32));

}  // namespace
