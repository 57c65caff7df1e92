/*
 * Exercises surfaces at 8, 16 and 32 bits: creation, fills, plain, keyed and stretched blits,
 * locks, loss and restoring, and at the end conversion to RGB. The drawing tests use small
 * pictures whose pixels differ from one another, then work out the expected result pixel by pixel
 * from the source, or from a copy made beforehand when source and destination are the same
 * surface. Rectangles are half-open and are refused, not clipped, when they reach outside.
 */
#include "host/video/surface.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/video/surface_probe.h"

namespace {

using host::BlitResult;
using host::Surface;
using host::SurfaceRect;

// The pixels of a surface, rows top first.
std::vector<std::uint32_t> Pixels(Surface& s) {
    // Reads through probe::At, so row padding stays out of the comparison, but the surface must be
    // lockable.
    std::vector<std::uint32_t> out;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) out.push_back(probe::At(s, x, y));
    return out;
}

class SurfaceTest : public ::testing::TestWithParam<int> {
protected:
    int Bits() const { return GetParam(); }
    std::shared_ptr<Surface> Make(int w, int h) {
        auto s = Surface::Create(w, h, Bits());
        EXPECT_TRUE(s);
        return s;
    }
};

TEST_P(SurfaceTest, CreationClearsAndRefusesBadSizes) {
    // Other surfaces may be alive already, so the count is compared with a starting value. The
    // inner scope exists to drop the last reference before the count is read again.
    const int before = Surface::LiveCount();
    {
        auto s = Make(5, 3);
        // Rows are padded to 4 bytes: 5 pixels at 16 bits need 10 bytes, so the pitch is at least
        // 12.
        EXPECT_EQ(s->Pitch() % 4, 0);
        EXPECT_GE(s->Pitch(), 5 * Bits() / 8);
        for (std::uint32_t v : Pixels(*s)) EXPECT_EQ(v, 0u);
        EXPECT_EQ(Surface::LiveCount(), before + 1);
    }
    EXPECT_EQ(Surface::LiveCount(), before);
    EXPECT_FALSE(Surface::Create(0, 4, Bits()));
    EXPECT_FALSE(Surface::Create(4, -1, Bits()));
    EXPECT_FALSE(Surface::Create(host::kMaxSurfaceSide + 1, 1, Bits()));
    EXPECT_FALSE(Surface::Create(16384, 16384, 32));  // 1 GiB
    EXPECT_FALSE(Surface::Create(4, 4, 24));
}

TEST_P(SurfaceTest, FillDrawsOnlyRectanglesWhollyInside) {
    struct Case {
        SurfaceRect rect;
        BlitResult result;
    } cases[] = {
        {{1, 1, 3, 2}, BlitResult::Ok},       {{0, 0, 6, 4}, BlitResult::Ok},
        {{-1, 0, 2, 2}, BlitResult::InvalidRect}, {{4, 0, 7, 2}, BlitResult::InvalidRect},
        {{0, 3, 2, 5}, BlitResult::InvalidRect},  {{2, 2, 2, 3}, BlitResult::InvalidRect},
        {{3, 1, 2, 2}, BlitResult::InvalidRect},
    };
    // {1,1,3,2} covers columns 1 and 2 of row 1. {4,0,7,2} runs one column past a width of 6, and
    // a refused fill must leave even the part inside at 0.
    for (const Case& c : cases) {
        auto s = Make(6, 4);
        const std::uint32_t value = Bits() == 8 ? 0xAB : Bits() == 16 ? 0xBEEF : 0x123456;
        EXPECT_EQ(s->Fill(c.rect, value), c.result);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x) {
                const bool inside = c.result == BlitResult::Ok && x >= c.rect.left && x < c.rect.right &&
                                    y >= c.rect.top && y < c.rect.bottom;
                EXPECT_EQ(probe::At(*s, x, y), inside ? value : 0u) << x << "," << y;
            }
    }
}

TEST_P(SurfaceTest, BltCopiesAndRefusesRectanglesOutside) {
    auto src = Make(4, 3);
    probe::Pattern(*src);
    auto dst = Make(5, 4);
    // The 3 x 2 source lands on columns 2 to 4 and rows 1 to 2, ending exactly at the right edge,
    // so pixel (2,1) comes from (1,0).
    EXPECT_EQ(dst->Blt(2, 1, *src, {1, 0, 4, 2}, false), BlitResult::Ok);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
            const bool inside = x >= 2 && y >= 1 && y < 3;
            EXPECT_EQ(probe::At(*dst, x, y), inside ? probe::At(*src, x - 1, y - 1) : 0u);
        }
    auto empty = Make(5, 4);
    EXPECT_EQ(empty->Blt(3, 0, *src, {0, 0, 3, 1}, false), BlitResult::InvalidRect);  // past the right
    EXPECT_EQ(empty->Blt(-1, 0, *src, {0, 0, 2, 1}, false), BlitResult::InvalidRect);
    EXPECT_EQ(empty->Blt(0, 0, *src, {2, 0, 5, 1}, false), BlitResult::InvalidRect);  // past the source
    EXPECT_EQ(empty->Blt(0, 0, *src, {1, 1, 1, 2}, false), BlitResult::InvalidRect);  // empty
    for (std::uint32_t v : Pixels(*empty)) EXPECT_EQ(v, 0u);
}

TEST_P(SurfaceTest, KeyedBltSkipsTheSourceKeyAndCopiesOpaqueWithoutOne) {
    // 19 columns: more than one 16-byte block at every depth, and a tail.
    auto src = Make(19, 2);
    probe::Pattern(*src);
    const std::uint32_t key = probe::At(*src, 3, 0);
    // At 8 bits, 15 is the last column of the first 16-byte block, 16 the first of the tail and 18
    // the last of the row.
    for (int x : {0, 3, 15, 16, 18}) probe::Put(*src, x, 1, key);
    src->SetColorKey(key);
    auto dst = Make(19, 2);
    // 5 does not occur in the pattern, so a skipped pixel can be told from a copied one.
    dst->Fill({0, 0, 19, 2}, 5);
    EXPECT_EQ(dst->Blt(0, 0, *src, {0, 0, 19, 2}, true), BlitResult::Ok);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 19; ++x) {
            const std::uint32_t s = probe::At(*src, x, y);
            EXPECT_EQ(probe::At(*dst, x, y), s == key ? 5u : s) << x << "," << y;
        }
    // The key belongs to the source: a key on the destination changes nothing.
    src->ClearColorKey();
    dst->SetColorKey(key);
    EXPECT_EQ(dst->Blt(0, 0, *src, {0, 0, 19, 2}, true), BlitResult::Ok);
    EXPECT_EQ(Pixels(*dst), Pixels(*src));
}

// Blits of a surface onto itself give what a copy of the source would.
TEST_P(SurfaceTest, BltOntoItselfIsOverlapSafe) {
    // The 6 x 4 source moved by these offsets stays within 12 x 9 (columns 0 to 10, rows 1 to 7),
    // so Ok is expected throughout.
    const SurfaceRect source{2, 2, 8, 6};
    for (bool keyed : {false, true})
        for (int dx : {-2, 0, 1, 3})
            for (int dy : {-1, 0, 2}) {
                auto s = Make(12, 9);
                probe::Pattern(*s);
                const std::uint32_t key = probe::At(*s, 4, 3);
                if (keyed) s->SetColorKey(key);
                auto copy = Make(12, 9);
                copy->Blt(0, 0, *s, {0, 0, 12, 9}, false);
                if (keyed) copy->SetColorKey(key);
                auto expected = Make(12, 9);
                expected->Blt(0, 0, *s, {0, 0, 12, 9}, false);
                expected->Blt(source.left + dx, source.top + dy, *copy, source, keyed);
                // With dx = 1 and dy = 0, copying left to right in place would overwrite column 3
                // before it is read.
                ASSERT_EQ(s->Blt(source.left + dx, source.top + dy, *s, source, keyed), BlitResult::Ok);
                EXPECT_EQ(Pixels(*s), Pixels(*expected)) << keyed << " " << dx << " " << dy;
            }
}

TEST_P(SurfaceTest, StretchSamplesNearestByIntegerDivision) {
    auto src = Make(3, 2);
    probe::Pattern(*src);
    auto dst = Make(7, 5);
    ASSERT_EQ(dst->BltStretch({0, 0, 7, 5}, *src, {0, 0, 3, 2}, false), BlitResult::Ok);
    // Column d takes d * 3 / 7: 0 0 0 1 1 2 2; row r takes r * 2 / 5: 0 0 0 1 1.
    const int columns[] = {0, 0, 0, 1, 1, 2, 2};
    const int rows[] = {0, 0, 0, 1, 1};
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) EXPECT_EQ(probe::At(*dst, x, y), probe::At(*src, columns[x], rows[y]));

    // Shrinking 6 to 4 takes columns 0 1 3 4; keyed pixels are skipped.
    auto wide = Make(6, 1);
    probe::Pattern(*wide);
    // Destination column 2 takes 2 * 6 / 4 = 3, the keyed column, and so keeps the 9 filled in
    // before.
    wide->SetColorKey(probe::At(*wide, 3, 0));
    auto small = Make(4, 1);
    small->Fill({0, 0, 4, 1}, 9);
    ASSERT_EQ(small->BltStretch({0, 0, 4, 1}, *wide, {0, 0, 6, 1}, true), BlitResult::Ok);
    EXPECT_EQ(Pixels(*small), (std::vector<std::uint32_t>{probe::At(*wide, 0, 0), probe::At(*wide, 1, 0), 9,
                                                          probe::At(*wide, 4, 0)}));

    // Whole multiples (2 and 3 times the width), keyed: column d takes d / f.
    for (const int f : {2, 3}) {
        // The single source row serves both rows. With f = 2, columns 6 and 7 fall on keyed column
        // 3; with f = 3, columns 9 to 11 do.
        auto grown = Make(6 * f, 2);
        grown->Fill({0, 0, 6 * f, 2}, 9);
        ASSERT_EQ(grown->BltStretch({0, 0, 6 * f, 2}, *wide, {0, 0, 6, 1}, true), BlitResult::Ok);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 6 * f; ++x)
                EXPECT_EQ(probe::At(*grown, x, y), x / f == 3 ? 9u : probe::At(*wide, x / f, 0)) << f << ": " << x;
    }

    EXPECT_EQ(dst->BltStretch({0, 0, 8, 2}, *src, {0, 0, 3, 2}, false), BlitResult::InvalidRect);
    EXPECT_EQ(dst->BltStretch({0, 0, 0, 2}, *src, {0, 0, 3, 2}, false), BlitResult::InvalidRect);
}

TEST_P(SurfaceTest, StretchOntoItselfSamplesTheUnchangedSource) {
    auto s = Make(8, 4);
    probe::Pattern(*s);
    auto copy = Make(8, 4);
    copy->Blt(0, 0, *s, {0, 0, 8, 4}, false);
    // The 4 x 2 source is doubled over the whole surface, its own pixels included, so writing
    // while sampling would change later reads. Pixel (7,3) takes (5,2).
    ASSERT_EQ(s->BltStretch({0, 0, 8, 4}, *s, {2, 1, 6, 3}, false), BlitResult::Ok);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(probe::At(*s, x, y), probe::At(*copy, 2 + x / 2, 1 + y / 2));
}

TEST_P(SurfaceTest, LocksNestAndFailByHook) {
    auto a = Make(2, 2);
    auto b = Make(2, 2);
    {
        // Two surfaces are held at once and one of them twice; the locks end with the scope, and
        // the surface must then count as unlocked.
        host::SurfaceLock la(a.get()), lb(b.get()), again(a.get());
        EXPECT_TRUE(la.IsLocked() && lb.IsLocked() && again.IsLocked());
        EXPECT_EQ(la.Bits(), again.Bits());
    }
    EXPECT_FALSE(a->IsLocked());
    a->SetLockFailure(true);
    EXPECT_FALSE(host::SurfaceLock(a.get()).IsLocked());
    a->SetLockFailure(false);
    EXPECT_TRUE(host::SurfaceLock(a.get()).IsLocked());
}

TEST_P(SurfaceTest, LostSurfacesDrawNothingUntilRestored) {
    auto src = Make(2, 2);
    probe::Pattern(*src);
    auto dst = Make(2, 2);
    dst->SetLost(true);
    EXPECT_EQ(dst->Fill({0, 0, 2, 2}, 1), BlitResult::Lost);
    EXPECT_EQ(dst->Blt(0, 0, *src, {0, 0, 2, 2}, false), BlitResult::Lost);
    EXPECT_FALSE(host::SurfaceLock(dst.get()).IsLocked());
    EXPECT_TRUE(dst->Restore());
    // dst has been zero since creation, so this also shows that the refused calls wrote nothing.
    for (std::uint32_t v : Pixels(*dst)) EXPECT_EQ(v, 0u);
    src->SetLost(true);
    EXPECT_EQ(dst->BltStretch({0, 0, 2, 2}, *src, {0, 0, 1, 1}, false), BlitResult::Lost);
    src->Restore();
    EXPECT_EQ(dst->Blt(0, 0, *src, {0, 0, 2, 2}, false), BlitResult::Ok);
    EXPECT_EQ(Pixels(*dst), Pixels(*src));
}

INSTANTIATE_TEST_SUITE_P(Depths, SurfaceTest, ::testing::Values(8, 16, 32));

TEST(SurfaceConvert, GivesRgbAtEveryDepth) {
    auto s8 = Surface::Create(2, 1, 8);
    probe::Put(*s8, 0, 0, 7);
    probe::Put(*s8, 1, 0, 255);
    host::Palette palette;
    // Index 7 is given a colour; index 255 is never set and comes out as 0. The fourth field does
    // not appear in the result.
    const host::PaletteEntry entries[] = {{0x12, 0x34, 0x56, 1}};
    palette.SetEntries(7, entries);
    std::vector<std::uint32_t> out(2);
    host::ConvertToRgb(*s8, &palette, out);
    EXPECT_EQ(out, (std::vector<std::uint32_t>{0x123456, 0}));
    // Two entries from 255 would reach index 256, past the end of the table.
    EXPECT_FALSE(palette.SetEntries(255, std::vector<host::PaletteEntry>(2)));

    auto s16 = Surface::Create(2, 1, 16);
    probe::Put(*s16, 0, 0, 0xF800);  // full red
    probe::Put(*s16, 1, 0, 0x0410);  // green 32, blue 16
    host::ConvertToRgb(*s16, nullptr, out);
    // Channels scale by 255 over their maximum, rounded down: green 32 * 255 / 63 = 129 (0x81),
    // blue 16 * 255 / 31 = 131 (0x83). Converting back must give the same 16 bits.
    EXPECT_EQ(out, (std::vector<std::uint32_t>{0xFF0000, 0x008183}));
    EXPECT_EQ(host::PixelFromRgb(16, 0x008183), 0x0410u);

    auto s32 = Surface::Create(1, 1, 32);
    probe::Put(*s32, 0, 0, 0xAB123456);
    host::ConvertToRgb(*s32, nullptr, out);
    EXPECT_EQ(out[0], 0x123456u);
}

}  // namespace
