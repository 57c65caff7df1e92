// Fills and blits clipped as the game's callers expect, pixel for pixel, at
// every depth.
#include "display_fixture.h"

namespace {

using display_test::At;
using display_test::Entry;

class Clipping : public display_test::DepthTest {
protected:
    // Colour-table entry 5: bytes 12 34 56.
    DWORD Colour5() const { return Bits() == 8 ? 5u : Bits() == 16 ? 0x9696u : 0x563412u; }
};

struct Covered {
    int left, top, width, height;  // width 0: nothing drawn
};

TEST_P(Clipping, FillsCutBothSides) {
    g_ColorTable[5] = {0x12, 0x34, 0x56, PC_RESERVED};
    struct Case {
        int x, y, w, h;
        Covered covered;
    } cases[] = {
        {2, 1, 3, 2, {2, 1, 3, 2}},      {-10, 0, 20, 2, {0, 0, 10, 2}},  // pinned: columns 0 to 9
        {12, 3, 10, 9, {12, 3, 4, 5}},   {-3, -2, 30, 20, {0, 0, 16, 8}},  // past both sides: all of it
        {-5, 0, 5, 2, {0, 0, 0, 0}},     {16, 0, 4, 2, {0, 0, 0, 0}},
        {3, 3, 0, 2, {0, 0, 0, 0}},      {3, 3, -4, 2, {0, 0, 0, 0}},
        {0, 6, 4, 5, {0, 6, 4, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
        SurfaceData s = Entry(16, 8);
        DDFillRect(s, c.x, c.y, c.w, c.h, 5);
        const Covered& k = c.covered;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x) {
                const bool in = x >= k.left && x < k.left + k.width && y >= k.top && y < k.top + k.height;
                ASSERT_EQ(At(s, x, y), in ? Colour5() : 0u) << x << "," << y;
            }
    }
    SurfaceData s = Entry(3, 2);
    EXPECT_EQ(DDClear(s, 5), DD_OK);
    EXPECT_EQ(At(s, 2, 1), Colour5());
    EXPECT_EQ(DDFillRectRaw(s, -1, -1, 2, 2, 7), DD_OK);
    EXPECT_EQ(At(s, 0, 0), 7u);
    EXPECT_EQ(At(s, 1, 0), Colour5());
}

TEST_P(Clipping, BltShiftsOnANegativeSourceAndCutsBothSides) {
    SurfaceData source = Entry(64, 12);
    probe::Pattern(*source.lpSurface);
    struct Case {
        int x, y, w, h, sx, sy;
        Covered covered;  // in the destination
        int fromX, fromY; // the source pixel at its top-left
    } cases[] = {
        {3, 2, 4, 3, 1, 1, {3, 2, 4, 3}, 1, 1},
        {2, 0, 20, 2, -5, 0, {2, 0, 15, 2}, 0, 0},      // pinned: source columns 0 to 14 at the same x
        {-10, 0, 30, 2, 0, 0, {0, 0, 20, 2}, 10, 0},    // pinned: source 10 to 29 at 0
        {-4, -2, 60, 20, 0, 0, {0, 0, 40, 8}, 4, 2},    // past both sides of the destination
        {30, 5, 20, 10, 3, 1, {30, 5, 10, 3}, 3, 1},
        {0, 0, 10, 2, 60, 0, {0, 0, 4, 2}, 60, 0},      // cut to the source
        {-20, 0, 10, 2, 0, 0, {0, 0, 0, 0}, 0, 0},
        {40, 0, 5, 2, 0, 0, {0, 0, 0, 0}, 0, 0},
        {0, 0, 0, 2, 0, 0, {0, 0, 0, 0}, 0, 0},
        {0, 0, 5, 2, 70, 0, {0, 0, 0, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h << " from " << c.sx << ","
                                        << c.sy);
        SurfaceData dest = Entry(40, 8);
        const HRESULT result = DDBlt(dest, c.x, c.y, c.w, c.h, source, c.sx, c.sy, 0);
        const Covered& k = c.covered;
        EXPECT_EQ(result, k.width ? DD_OK : DDERR_INVALIDRECT);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 40; ++x) {
                const bool in = x >= k.left && x < k.left + k.width && y >= k.top && y < k.top + k.height;
                const std::uint32_t want = in ? At(source, c.fromX + x - k.left, c.fromY + y - k.top) : 0u;
                ASSERT_EQ(At(dest, x, y), want) << x << "," << y;
            }
    }
}

TEST_P(Clipping, BltKeyedSkipsTheTransparentColour) {
    g_dwColorKey = Bits() == 8 ? 200u : 0x0102u;
    SurfaceData source = Entry(4, 1, true);
    probe::Pattern(*source.lpSurface);
    display_test::Put(source, 2, 0, g_dwColorKey);
    SurfaceData dest = Entry(4, 1);
    DDFillRectRaw(dest, 0, 0, 4, 1, 3);
    DDBlt(dest, 0, 0, 4, 1, source, 0, 0, DDBLTFAST_SRCCOLORKEY);
    EXPECT_EQ(At(dest, 2, 0), 3u);
    EXPECT_EQ(At(dest, 1, 0), At(source, 1, 0));
    DDBlt(dest, 0, 0, 4, 1, source, 0, 0, DDBLTFAST_NOCOLORKEY);
    EXPECT_EQ(At(dest, 2, 0), g_dwColorKey);
    // The stretch's flag 1 means the source key as well.
    DDFillRectRaw(dest, 0, 0, 4, 1, 3);
    DDBltStretch(dest, 0, 0, 4, 1, source, 0, 0, 4, 1, 1);
    EXPECT_EQ(At(dest, 2, 0), 3u);
}

TEST_P(Clipping, StretchMovesTheSourceEdgesByTheRatio) {
    SurfaceData source = Entry(8, 4);
    probe::Pattern(*source.lpSurface);
    // Destination pixel (i, j) of the drawn part shows source column
    // fromX + i * spanX / drawnWidth and row fromY + j * spanY / drawnHeight.
    struct Case {
        int x, y, w, h, sx, sy, sw, sh;
        Covered covered;
        int fromX, fromY, spanX, spanY;
    } cases[] = {
        {0, 0, 16, 8, 0, 0, 8, 4, {0, 0, 16, 8}, 0, 0, 8, 4},
        {-4, 0, 16, 8, 0, 0, 8, 4, {0, 0, 12, 8}, 2, 0, 6, 4},    // left cut: source moves by 0.5 * 4
        {10, 0, 16, 8, 0, 0, 8, 4, {10, 0, 6, 8}, 0, 0, 3, 4},    // right cut: source loses 0.5 * 10
        {-4, -2, 24, 12, 0, 0, 8, 4, {0, 0, 16, 8}, 1, 0, 6, 4},  // both sides at 1/3: 4/3 and 2/3 truncated
        {0, 0, 8, 4, -2, 0, 8, 4, {0, 0, 8, 4}, 0, 0, 6, 4},      // negative source x: squeezed, not moved
        {0, 0, 0, 4, 0, 0, 8, 4, {0, 0, 0, 0}, 0, 0, 0, 0},
        {0, 0, 5, -1, 0, 0, 8, 4, {0, 0, 0, 0}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
        SurfaceData dest = Entry(16, 8);
        EXPECT_EQ(DDBltStretch(dest, c.x, c.y, c.w, c.h, source, c.sx, c.sy, c.sw, c.sh, 0), DD_OK);
        const Covered& k = c.covered;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x) {
                const bool in = x >= k.left && x < k.left + k.width && y >= k.top && y < k.top + k.height;
                const std::uint32_t want =
                    in ? At(source, c.fromX + (x - k.left) * c.spanX / k.width, c.fromY + (y - k.top) * c.spanY / k.height)
                       : 0u;
                ASSERT_EQ(At(dest, x, y), want) << x << "," << y;
            }
    }
}

TEST_P(Clipping, SurfacesWithoutASurfaceAreRefused) {
    SurfaceData none;
    SurfaceData dest = Entry(4, 4);
    EXPECT_EQ(DDFillRect(none, 0, 0, 4, 4, 1), DDERR_INVALIDOBJECT);
    EXPECT_EQ(DDBlt(dest, 0, 0, 4, 4, none, 0, 0, 0), DDERR_INVALIDOBJECT);
    EXPECT_EQ(DDBltStretch(none, 0, 0, 4, 4, dest, 0, 0, 4, 4, 0), DDERR_INVALIDOBJECT);
    dest.lpSurface->SetLost(true);
    EXPECT_EQ(DDFillRect(dest, 0, 0, 4, 4, 1), DDERR_SURFACELOST);
}

INSTANTIATE_TEST_SUITE_P(Depths, Clipping, ::testing::Values(8, 16, 32));

}  // namespace
