// The lock-based effects on small surfaces, against values worked out by hand
// from their formulas.
#include "display_fixture.h"

#include <cmath>

#include "platform/base/log.h"
#include "support/files.h"

namespace {

using display_test::At;
using display_test::Entry;
using display_test::Put;

class PixelEffects : public display_test::DepthTest {
protected:
    // A pixel from 8-bit components: the red, green and blue of the depth.
    DWORD Rgb(int r, int g, int b) const {
        if (Bits() == 16) return static_cast<DWORD>(r >> 3 << 11 | g >> 2 << 5 | b >> 3);
        return static_cast<DWORD>(r << 16 | g << 8 | b);
    }
    // An 8-bit red as the effects see it: widened from 5 bits at 16 bits.
    int W(int red) const { return Bits() == 16 ? (red >> 3) * 255 / 31 : red; }
    // A pixel of the wide red value, narrowed at 16 bits.
    DWORD Red(int wide) const { return Bits() == 16 ? static_cast<DWORD>(wide * 31 / 255) << 11 : static_cast<DWORD>(wide) << 16; }
    SurfaceData Row(std::initializer_list<DWORD> pixels) {
        SurfaceData s = Entry(static_cast<int>(pixels.size()), 1);
        int x = 0;
        for (DWORD p : pixels) Put(s, x++, 0, p);
        return s;
    }
};

TEST_P(PixelEffects, TranslucentLaysTheSourceHalfOver) {
    g_dwColorKey = Bits() == 8 ? 0 : Rgb(0, 0, 248);
    if (Bits() == 8) {
        for (int s = 0; s < 256; ++s)
            for (int d = 0; d < 256; ++d) g_BlendTable[s + 256 * d] = static_cast<std::uint8_t>(s * 7 + d * 3);
        SurfaceData src = Row({5, 0, 0, 9}), dst = Row({0, 4, 4, 2});
        ASSERT_TRUE(FxTranslucent(dst, 0, 0, 4, 1, src, 0, 0, true, g_BlendTable));
        // d 0 takes s; s 0 is skipped when keyed; else the table at s + 256 d.
        EXPECT_EQ(At(dst, 0, 0), 5u);
        EXPECT_EQ(At(dst, 1, 0), 4u);
        EXPECT_EQ(At(dst, 3, 0), static_cast<DWORD>(std::uint8_t(9 * 7 + 2 * 3)));
        ASSERT_TRUE(FxTranslucent(dst, 0, 0, 4, 1, src, 0, 0, false, g_BlendTable));
        EXPECT_EQ(At(dst, 1, 0), static_cast<DWORD>(std::uint8_t(0 * 7 + 4 * 3)));
        return;
    }
    const DWORD key = g_dwColorKey;
    SurfaceData src = Row({Rgb(248, 0, 64), key, key, Rgb(8, 16, 32)});
    SurfaceData dst = Row({Rgb(0, 252, 128), Rgb(40, 40, 40), Rgb(40, 40, 40), key});
    ASSERT_TRUE(FxTranslucent(dst, 0, 0, 4, 1, src, 0, 0, true, g_BlendTable));
    if (Bits() == 32) {
        EXPECT_EQ(At(dst, 0, 0), Rgb(124, 126, 96));
    } else {
        // Widened 31 -> 255 and 0, 63 -> 255; 8 -> 65 and 16 -> 131 (blue): halves 127, 127, 98.
        EXPECT_EQ(At(dst, 0, 0), static_cast<DWORD>(127 * 31 / 255 << 11 | 127 * 63 / 255 << 5 | 98 * 31 / 255));
    }
    EXPECT_EQ(At(dst, 1, 0), Rgb(40, 40, 40)) << "a source key is skipped";
    EXPECT_EQ(At(dst, 3, 0), Rgb(8, 16, 32)) << "a destination key takes the source";
    ASSERT_TRUE(FxTranslucent(dst, 0, 0, 4, 1, src, 0, 0, false, g_BlendTable));
    EXPECT_NE(At(dst, 1, 0), Rgb(40, 40, 40)) << "not keyed, the key blends too";
    src.lpSurface->SetLockFailure(true);
    EXPECT_FALSE(FxTranslucent(dst, 0, 0, 4, 1, src, 0, 0, true, g_BlendTable));
}

class PixelEffectsAt32 : public PixelEffects {};

TEST_P(PixelEffectsAt32, TranslucentKeepsByteThree) {
    g_dwColorKey = 0xFF;
    SurfaceData src = Row({0x102030, 0x0A0B0C}), dst = Row({0x7F302010, 0x01000000});
    ASSERT_TRUE(FxTranslucent(dst, 0, 0, 2, 1, src, 0, 0, true, g_BlendTable));
    EXPECT_EQ(At(dst, 0, 0), 0x7F202020u);
    EXPECT_EQ(At(dst, 1, 0), 0x01050506u);
}

TEST_P(PixelEffects, ColorShiftMovesHalfwayEachTime) {
    ColorTable palette{};
    if (Bits() == 8) {
        for (int i = 0; i < 65536; ++i) g_BlendTable[i] = static_cast<std::uint8_t>((i & 255) + (i >> 8) + 1);
        SurfaceData src = Row({10, 0, 7}), dst = Row({1, 1, 1});
        // Each time: index := table[colour + 256 * index] = colour + index + 1, colour 3.
        ASSERT_TRUE(FxColorShift(dst, 0, 0, 3, 1, src, 0, 0, true, palette, 3, 2));
        EXPECT_EQ(At(dst, 0, 0), 18u);
        EXPECT_EQ(At(dst, 1, 0), 1u) << "the key is skipped";
        EXPECT_EQ(At(dst, 2, 0), 15u);
        return;
    }
    // A pure red pixel shifted once toward black becomes half red.
    SurfaceData src = Row({Rgb(255, 0, 0), Rgb(200, 100, 8)}), dst = Row({1, 1});
    ASSERT_TRUE(FxColorShift(dst, 0, 0, 2, 1, src, 0, 0, false, palette, 0, 0));
    EXPECT_EQ(At(dst, 0, 0), 1u) << "0 times draws nothing";
    ASSERT_TRUE(FxColorShift(dst, 0, 0, 2, 1, src, 0, 0, false, palette, 0, 1));
    EXPECT_EQ(At(dst, 0, 0), Bits() == 16 ? 15u << 11 : 127u << 16);
    if (Bits() == 32) {
        palette[4] = {100, 50, 40, 0};  // blue, green, red at 32 bits
        ASSERT_TRUE(FxColorShift(dst, 0, 0, 2, 1, src, 0, 0, false, palette, 4, 2));
        // red 200 -> 120 -> 80, green 100 -> 75 -> 62, blue 8 -> 54 -> 77
        EXPECT_EQ(At(dst, 1, 0), 0x503E4Du);
        // Any number of times ends where repeated halving does.
        ASSERT_TRUE(FxColorShift(dst, 0, 0, 2, 1, src, 0, 0, false, palette, 4, 1000000));
        EXPECT_EQ(At(dst, 1, 0), 0x283263u) << "from below, halving stops one short";
    }
}

TEST_P(PixelEffects, BlurAveragesTheBoxInsideTheRectangle) {
    if (Bits() == 8) {
        InitErrLog(1, "EC_Game.txt");
        SurfaceData src = Row({1, 2}), dst = Row({9, 9});
        EXPECT_TRUE(FxBlur(dst, 0, 0, 2, 1, 1, 1, src, 0, 0, false));
        EXPECT_EQ(At(dst, 0, 0), 9u);
        InitErrLog(0, "EC_Game.txt");
        EXPECT_NE(testfiles::Read("EC_Game.txt").find(reinterpret_cast<const char*>(u8"8ビットモザイクは不可能！")), std::string::npos);
        return;
    }
    // Box from -r to r - 1: each pixel averages itself and its left neighbour.
    SurfaceData src = Row({Rgb(0, 0, 0), Rgb(64, 0, 0), Rgb(192, 0, 0)}), dst = Row({1, 1, 1});
    ASSERT_TRUE(FxBlur(dst, 0, 0, 3, 1, 0, 1, src, 0, 0, false));
    EXPECT_EQ(At(dst, 0, 0), 1u) << "radius 0 draws nothing";
    ASSERT_TRUE(FxBlur(dst, 0, 0, 3, 1, 1, 1, src, 0, 0, false));
    EXPECT_EQ(At(dst, 0, 0), 0u);
    EXPECT_EQ(At(dst, 1, 0), Red((W(0) + W(64)) / 2));
    EXPECT_EQ(At(dst, 2, 0), Red((W(64) + W(192)) / 2));
    // Keyed: the key is neither blurred nor counted.
    g_dwColorKey = Rgb(64, 0, 0);
    SurfaceData keyed = Row({1, 1, 1});
    ASSERT_TRUE(FxBlur(keyed, 0, 0, 3, 1, 1, 1, src, 0, 0, true));
    EXPECT_EQ(At(keyed, 1, 0), 1u);
    EXPECT_EQ(At(keyed, 2, 0), Red(W(192))) << "alone in its box (narrowing truncates at 16 bits)";
}

TEST_P(PixelEffects, MosaicCutsCellsFromTheCorner) {
    SurfaceData src = Entry(20, 2);
    probe::Pattern(*src.lpSurface);
    SurfaceData dst = Entry(20, 2);
    ASSERT_TRUE(FxMosaic(dst, 0, 0, 20, 2, 8, src, 0, 0, false));
    // Cells of 8, 8 and 4 columns, each of one value.
    for (int x = 0; x < 20; ++x) {
        const int cell = x / 8 * 8;
        EXPECT_EQ(At(dst, x, 1), At(dst, cell, 0)) << x;
    }
    EXPECT_NE(At(dst, 7, 0), At(dst, 8, 0));
    EXPECT_NE(At(dst, 15, 0), At(dst, 16, 0));
    if (Bits() == 8) {
        EXPECT_EQ(At(dst, 10, 1), At(src, 8, 0)) << "the cell's top-left pixel";
        return;
    }
    // True colour: the average of the cell.
    SurfaceData row = Row({Rgb(16, 0, 0), Rgb(48, 0, 0), Rgb(200, 0, 0)}), out = Row({1, 1, 1});
    ASSERT_TRUE(FxMosaic(out, 0, 0, 3, 1, 2, row, 0, 0, false));
    const DWORD average = Red((W(16) + W(48)) / 2);
    EXPECT_EQ(At(out, 0, 0), average);
    EXPECT_EQ(At(out, 1, 0), average);
    EXPECT_EQ(At(out, 2, 0), Red(W(200)));
    // Keyed: a cell averaging to the key is left, and the key is not counted.
    g_dwColorKey = average;
    SurfaceData left = Row({1, 1, 1});
    ASSERT_TRUE(FxMosaic(left, 0, 0, 3, 1, 2, row, 0, 0, true));
    EXPECT_EQ(At(left, 0, 0), 1u);
    EXPECT_EQ(At(left, 2, 0), Red(W(200)));
    g_dwColorKey = Rgb(16, 0, 0);
    ASSERT_TRUE(FxMosaic(left, 0, 0, 3, 1, 2, row, 0, 0, true));
    EXPECT_EQ(At(left, 0, 0), Red(W(48)));
    EXPECT_TRUE(FxMosaic(left, 0, 0, 3, 1, 0, row, 0, 0, true));
}

TEST_P(PixelEffects, LensOfDepthZeroFillsWithTheCentre) {
    SurfaceData src = Entry(11, 11);
    probe::Pattern(*src.lpSurface);
    SurfaceData dst = Entry(11, 11);
    ASSERT_TRUE(FxLens(dst, 5, 5, 2, 0, src, 5, 5));
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const int d2 = dx * dx + dy * dy;
            const std::uint32_t want = d2 > 4 ? 0u : d2 == 4 ? At(src, 5 + dx, 5 + dy) : At(src, 5, 5);
            EXPECT_EQ(At(dst, 5 + dx, 5 + dy), want) << dx << "," << dy;
        }
    // Depth 3, radius 4: R = 5. (4, 0): v 3, offset 4.5 -> 4; (2, 0): 1.31 + 0.5 -> 1;
    // (-2, 0): -1.31 + 0.5 -> 0, truncated toward zero.
    SurfaceData deep = Entry(11, 11);
    ASSERT_TRUE(FxLens(deep, 5, 5, 4, 3, src, 5, 5));
    EXPECT_EQ(At(deep, 9, 5), At(src, 9, 5));
    EXPECT_EQ(At(deep, 7, 5), At(src, 6, 5));
    EXPECT_EQ(At(deep, 3, 5), At(src, 5, 5));
    // The key is not copied; negative sizes draw nothing.
    g_dwColorKey = At(src, 5, 5);
    SurfaceData keyed = Entry(11, 11);
    ASSERT_TRUE(FxLens(keyed, 5, 5, 2, 0, src, 5, 5));
    EXPECT_EQ(At(keyed, 5, 5), 0u);
    EXPECT_EQ(At(keyed, 7, 5), At(src, 7, 5));
    EXPECT_TRUE(FxLens(keyed, 5, 5, 2, -1, src, 5, 5));
}

// Every point of the lens against the rule worked out point by point, for
// lenses inside, across the edges of and outside the destination, through
// the rim, keyed pixels included.
TEST_P(PixelEffects, LensFollowsItsRuleAtEveryPoint) {
    SurfaceData src = Entry(97, 61);
    probe::Pattern(*src.lpSurface, 11);
    g_dwColorKey = At(src, 40, 30);
    struct Lens {
        int cx, cy, radius, depth, sx, sy;
    };
    for (const Lens& lens : {Lens{48, 30, 20, 0, 48, 30}, Lens{48, 30, 25, 7, 40, 30}, Lens{3, 58, 40, 1500, 3, 58},
                             Lens{-10, 20, 30, 9, 50, 20}, Lens{96, 0, 70, 33, 10, 50}, Lens{200, 200, 5, 1, 0, 0}}) {
        SurfaceData dst = Entry(97, 61);
        ASSERT_TRUE(FxLens(dst, lens.cx, lens.cy, lens.radius, lens.depth, src, lens.sx, lens.sy));
        const double r = lens.radius, dp = lens.depth;
        const long long big = static_cast<long long>(std::sqrt(r * r + dp * dp));
        for (int y = 0; y < 61; ++y)
            for (int x = 0; x < 97; ++x) {
                const long long dx = x - lens.cx, dy = y - lens.cy;
                std::uint32_t want = 0;
                if (dx * dx + dy * dy <= static_cast<long long>(lens.radius) * lens.radius) {
                    const double v = std::sqrt(static_cast<double>(big * big - dx * dx - dy * dy));
                    const long long ox = v == 0 ? dx : static_cast<long long>(static_cast<double>(dx) * dp / v + 0.5);
                    const long long oy = v == 0 ? dy : static_cast<long long>(static_cast<double>(dy) * dp / v + 0.5);
                    const long long px = lens.sx + ox, py = lens.sy + oy;
                    if (px >= 0 && py >= 0 && px < 97 && py < 61 && At(src, px, py) != g_dwColorKey)
                        want = At(src, static_cast<int>(px), static_cast<int>(py));
                }
                ASSERT_EQ(At(dst, x, y), want) << "lens at " << lens.cx << "," << lens.cy << " point " << x << "," << y;
            }
    }
}

TEST_P(PixelEffects, RotationTurnsAboutTheCentre) {
    SurfaceData src = Entry(3, 2);
    probe::Pattern(*src.lpSurface);
    SurfaceData same = Entry(3, 2);
    ASSERT_TRUE(FxRotateBlt(same, 0, 0, 3, 2, 0, 0, 0.0, src, 0, 0, false));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(At(same, x, y), At(src, x, y));
    // 90 degrees about (1, 0), landing on (5, 5): the rows a b c / d e f
    // become d a / e b / f c.
    SurfaceData turned = Entry(10, 10);
    ASSERT_TRUE(FxRotateBlt(turned, 5, 5, 3, 2, 1, 0, 90.0, src, 0, 0, false));
    EXPECT_EQ(At(turned, 5, 4), At(src, 0, 0));
    EXPECT_EQ(At(turned, 5, 5), At(src, 1, 0));
    EXPECT_EQ(At(turned, 5, 6), At(src, 2, 0));
    EXPECT_EQ(At(turned, 4, 4), At(src, 0, 1));
    EXPECT_EQ(At(turned, 4, 6), At(src, 2, 1));
    EXPECT_EQ(At(turned, 6, 5), 0u);
    // Keyed, the key stays out; a rotation off the surfaces writes nothing.
    g_dwColorKey = At(src, 1, 0);
    SurfaceData keyed = Entry(10, 10);
    ASSERT_TRUE(FxRotateBlt(keyed, 5, 5, 3, 2, 1, 0, 90.0, src, 0, 0, true));
    EXPECT_EQ(At(keyed, 5, 5), 0u);
    EXPECT_TRUE(FxRotateBlt(keyed, -50, 900, 3, 2, 1, 0, 33.0, src, 0, 0, false));
}

INSTANTIATE_TEST_SUITE_P(Depths, PixelEffects, ::testing::Values(8, 16, 32));
INSTANTIATE_TEST_SUITE_P(Depth, PixelEffectsAt32, ::testing::Values(32));

}  // namespace

namespace {

TEST(BlendTable, LoadsTheSchemesFileByItsTwoDigits) {
    std::string bytes(65536, '\0');
    for (int i = 0; i < 65536; ++i) bytes[i] = static_cast<char>(i * 13 + (i >> 8));
    testfiles::Write("bmp/hbt/hbt07.dat", bytes);
    display_test::Lines().clear();
    host::SetLogSink(&display_test::CaptureLine);
    ASSERT_TRUE(LoadBlendTable(7));
    EXPECT_EQ(std::string(g_BlendTable.begin(), g_BlendTable.end()), bytes);
    EXPECT_FALSE(LoadBlendTable(8));
    EXPECT_TRUE(display_test::Logged("bmp\\hbt\\hbt08.dat の読み込みに失敗！"));
    host::SetLogSink(nullptr);
}

}  // namespace
