// The blit-based effects: where each piece of the source lands.
#include "display_fixture.h"

namespace {

using display_test::At;
using display_test::Entry;

class BlitEffects : public display_test::DepthTest {
protected:
    // A source with a value of its own in every pixel.
    SurfaceData Source(int w, int h) {
        SurfaceData s = Entry(w, h);
        probe::Pattern(*s.lpSurface);
        return s;
    }
    // A surface of one colour.
    SurfaceData Plain(int w, int h, DWORD value) {
        SurfaceData s = Entry(w, h);
        DDFillRectRaw(s, 0, 0, w, h, value);
        return s;
    }
    // Each destination pixel is either blank or the source pixel at
    // (x - dx, y - dy) for the given displacement of its row.
    static void ExpectRowsMoved(const SurfaceData& dest, const SurfaceData& src, int x, int y,
                                const std::vector<int>& offsets) {
        for (int j = 0; j < static_cast<int>(offsets.size()); ++j)
            for (int i = 0; i < src.lpSurface->Width(); ++i)
                ASSERT_EQ(At(dest, x + offsets[j] + i, y + j), At(src, i, j)) << i << "," << j;
    }
};

TEST_P(BlitEffects, WaveOffsetsRowsBySine) {
    SurfaceData src = Source(6, 4);
    SurfaceData dest = Entry(40, 10);
    // n = 4 rows at s = 90, 180, 270, 360 degrees: offsets 10, 0, -10, 0.
    FxWave(dest, 15, 3, 6, 4, 1, 10.0, 0, src, 0, 0, 0, false);
    ExpectRowsMoved(dest, src, 15, 3, {10, 0, -10, 0});
    // Amplitude 0 draws the picture as it is, column by column too.
    SurfaceData flat = Entry(6, 4);
    FxWave(flat, 0, 0, 6, 4, 3, 0.0, 45, src, 0, 0, 0, true);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(At(flat, x, y), At(src, x, y));
}

TEST_P(BlitEffects, StripeShiftsAlternateStripsAndDropsTheRest) {
    SurfaceData src = Source(100, 4);
    SurfaceData dest = Entry(100, 8);
    FxStripe(dest, 0, 2, 100, 4, 30, 2, src, 0, 0, 0, true);
    for (int x = 0; x < 100; ++x) {
        const int strip = x / 30;
        const int shift = strip == 1 ? -2 : 2;
        for (int y = 0; y < 8; ++y) {
            const int sy = y - 2 - shift;
            const bool drawn = strip < 3 && sy >= 0 && sy < 4;
            ASSERT_EQ(At(dest, x, y), drawn ? At(src, x, sy) : 0u) << x << "," << y;
        }
    }
    // Horizontal strips shift sideways; size 0 is one plain blit.
    SurfaceData rows = Entry(12, 4);
    FxStripe(rows, 2, 0, 6, 4, 2, 1, src, 0, 0, 0, false);
    EXPECT_EQ(At(rows, 3, 0), At(src, 0, 0));  // strip 0 to the right
    EXPECT_EQ(At(rows, 1, 2), At(src, 0, 2));  // strip 1 to the left
    SurfaceData whole = Entry(6, 4);
    FxStripe(whole, 0, 0, 6, 4, 0, 9, src, 0, 0, 0, true);
    EXPECT_EQ(At(whole, 5, 3), At(src, 5, 3));
}

TEST_P(BlitEffects, FlipNarrowsTheBandAndTurnsTheCard) {
    const DWORD a = 1, b = 2;
    SurfaceData first = Plain(64, 4, a), second = Plain(64, 4, b);
    struct Case {
        int phase, left, width;
        DWORD image;
    } cases[] = {{0, 0, 64, a}, {10, 10, 44, a}, {31, 31, 2, a}, {32, 31, 2, b}, {63, 0, 64, b}, {96, 31, 2, a}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        SurfaceData dest = Entry(64, 4);
        FxFlip(dest, 0, 0, 64, 4, first, 0, 0, second, 0, 0, 64, 4, 0, c.phase, 0);
        for (int x = 0; x < 64; ++x) {
            const bool in = x >= c.left && x < c.left + c.width;
            ASSERT_EQ(At(dest, x, 2), in ? c.image : 0u) << x;
        }
    }
    SurfaceData tall = Entry(4, 64);
    FxFlip(tall, 0, 0, 4, 64, first, 0, 0, second, 0, 0, 4, 4, 0, 10, 1);
    EXPECT_EQ(At(tall, 1, 9), 0u);
    EXPECT_EQ(At(tall, 1, 10), a);
    EXPECT_EQ(At(tall, 1, 53), a);
    EXPECT_EQ(At(tall, 1, 54), 0u);
}

TEST_P(BlitEffects, ShatterMovesTheEightTriangles) {
    SurfaceData src = Source(8, 8);
    // Radius 0 puts the pieces back together.
    SurfaceData whole = Entry(8, 8);
    FxShatterBlt(whole, 0, 0, 8, 8, src, 0, 0, 0.0, 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) ASSERT_EQ(At(whole, x, y), At(src, x, y));
    // Radius 10: a = trunc(8.66) = 8, b = trunc(10 sin 30) = 4.
    SurfaceData dest = Entry(48, 48);
    FxShatterBlt(dest, 20, 20, 8, 8, src, 0, 0, 10.0, 0);
    EXPECT_EQ(At(dest, 12, 19), At(src, 0, 3));  // upper left, lower triangle: (-a, -b)
    EXPECT_EQ(At(dest, 29, 13), At(src, 5, 1));  // upper right, upper triangle: (+b, -a)
    EXPECT_EQ(At(dest, 13, 29), At(src, 1, 5));  // lower left, upper triangle: (-a, +b)
    EXPECT_EQ(At(dest, 35, 30), At(src, 7, 6));  // lower right, upper triangle: (+a, +b)
    EXPECT_EQ(At(dest, 24, 24), 0u);
    // sin 30 computed is a hair below one half: radius 2 moves b by 0.
    SurfaceData near = Entry(16, 16);
    FxShatterBlt(near, 4, 4, 8, 8, src, 0, 0, 2.0, 0);
    EXPECT_EQ(At(near, 4 + 0 - 1, 4 + 3 - 0), At(src, 0, 3));
}

TEST_P(BlitEffects, CircleDrawsRowsOfTheRadius) {
    SurfaceData src = Source(20, 20);
    SurfaceData dest = Entry(40, 40);
    // Radius 3: rows y + 2 to y - 2 of width 4 (the middle row's 3 is cut to
    // 2); row y + 3 has width 0 and row y - 3 is not drawn.
    FxCircleBlt(dest, 20, 20, 10, 10, 3, src, 10, 10, 0);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool in = y >= 18 && y <= 22 && x >= 18 && x <= 21;
            ASSERT_EQ(At(dest, x, y), in ? At(src, x - 10, y - 10) : 0u) << x << "," << y;
        }
    // Half extents cut the spans and rows.
    SurfaceData cut = Entry(40, 40);
    FxCircleBlt(cut, 20, 20, 1, 1, 3, src, 10, 10, 0);
    EXPECT_EQ(At(cut, 19, 19), At(src, 9, 9));
    EXPECT_EQ(At(cut, 20, 20), At(src, 10, 10));
    EXPECT_EQ(At(cut, 21, 20), 0u);
    EXPECT_EQ(At(cut, 20, 21), 0u);
}

INSTANTIATE_TEST_SUITE_P(Depths, BlitEffects, ::testing::Values(8, 16, 32));

}  // namespace
