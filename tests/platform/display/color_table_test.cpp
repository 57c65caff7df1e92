// The colour table, the fades and the palette rotation, against values worked
// out by hand from their formulas.
#include "display_fixture.h"

#include "host/video/reference_bitmaps.h"

namespace {

using display_test::At;
using display_test::Entry;
using display_test::Put;

// 256 sin(angle) truncated, for 90, 80, ..., 0 degrees (30 degrees gives 127:
// its sine is a hair below one half).
constexpr int kLevelsBy10[] = {256, 252, 240, 221, 196, 164, 127, 87, 44, 0};

// Runs once for each depth. The fixture's set-up clears the saved palette and puts the fade angles
// at rest (90 out, 0 in) before each run, so the fade tests can count their steps from the first
// call.
class Colours : public display_test::DepthTest {};

TEST_P(Colours, PaletteBitmapFillsTheTableAsTheScreenShowsIt) {
    ASSERT_FALSE(refbmp::Folder().empty());
    const auto palette = refbmp::Expect("palette")->palette;
    ColorTable table{};
    ASSERT_TRUE(DDLoadPaletteFromFile(table, refbmp::Path("palette")));
    for (int i = 0; i < 256; ++i) {
        const std::uint32_t c = palette[i];
        const BYTE r = c >> 16 & 255, g = c >> 8 & 255, b = c & 255;
        // The ten entries at each end carry PC_EXPLICIT, the 236 between them PC_RESERVED.
        host::PaletteEntry want{r, g, b, static_cast<BYTE>(i < 10 || i >= 246 ? PC_EXPLICIT : PC_RESERVED)};
        // At 16 bits the table holds components already cut to 5, 6 and 5 bits: 200, 100, 50
        // becomes 25, 25, 6.
        if (Bits() == 16) want = {static_cast<BYTE>(r >> 3), static_cast<BYTE>(g >> 2), static_cast<BYTE>(b >> 3), want.flags};
        // At 32 bits red and blue change places, so the red field holds the blue component.
        if (Bits() == 32) want = {b, g, r, want.flags};
        ASSERT_EQ(table[i], want) << i;
    }
    if (Bits() == 8) {
        EXPECT_EQ(lpDDPal->Entries(), table);
    }
}

TEST_P(Colours, SmallPaletteBitmapsLeaveTheEntriesTheyLack) {
    const auto palette = refbmp::Expect("palette")->palette;
    ColorTable table{};
    ASSERT_TRUE(DDLoadPaletteFromFile(table, refbmp::Path("palette_small")));
    // Rows 8 to 19 hold entries 0 to 191; the others keep the bitmap's own colours.
    const std::uint32_t c = palette[200];
    // Entry 200 lies past the 192 that are filled, so it is expected unconverted at every depth:
    // full 8-bit components, red first.
    EXPECT_EQ(table[200], (host::PaletteEntry{static_cast<BYTE>(c >> 16), static_cast<BYTE>(c >> 8),
                                              static_cast<BYTE>(c), PC_RESERVED}));
    // Entry 191 is the last one converted; finding blue in its red field shows that the swap
    // reached the end of the range.
    if (Bits() == 32) {
        EXPECT_EQ(table[191].red, palette[191] & 255);
    }
    EXPECT_FALSE(DDLoadPaletteFromFile(table, refbmp::Path("b24_w5"))) << "no colour table";
    EXPECT_FALSE(DDLoadPaletteFromFile(table, refbmp::Path("missing")));
}

TEST_P(Colours, FadeOutStepsThroughTheLevelsAndEnds) {
    g_SavedPalette[7] = {200, 100, 50, 0};
    ColorTable entries{};
    SurfaceData& back = g_sdBack;
    // At 8 bits the fill is an index into the saved palette; at 32 bits it is the same colour,
    // 200, 100, 50, written as a pixel.
    const DWORD picture = Bits() == 8 ? 7u : Bits() == 16 ? (25u << 11 | 50u << 5 | 12u) : 0xC86432u;
    DDFillRectRaw(back, 0, 0, 640, 480, picture);
    for (int call = 0; call < 10; ++call) {
        // Each call draws at the current angle and then steps down by 10, so the tenth draws level
        // 0 and reports the end.
        const bool done = FxFadeOut(entries, 0, 255, 0, 0, 0, 10, g_SavedPalette, false);
        EXPECT_EQ(done, call == 9) << call;
        const int level = kLevelsBy10[call];
        if (Bits() == 8) {
            EXPECT_EQ(lpDDPal->Entries()[7], (host::PaletteEntry{static_cast<BYTE>(200 * level >> 8),
                                                                 static_cast<BYTE>(100 * level >> 8),
                                                                 static_cast<BYTE>(50 * level >> 8), PC_RESERVED}));
            EXPECT_EQ(At(back, 3, 3), 7u) << "the pixels stay";
        } else if (Bits() == 32) {
            EXPECT_EQ(At(back, 3, 3), static_cast<DWORD>((200 * level >> 8) << 16 | (100 * level >> 8) << 8 | (50 * level >> 8)));
        } else {
            // Widened (c * 255 / max), faded, narrowed (w * max / 255).
            const auto fade = [&](int c, int max) { return (c * 255 / max * level >> 8) * max / 255; };
            // Red 25 at level 252 widens to 205, fades to 201 and narrows to 24.
            EXPECT_EQ(At(back, 3, 3), static_cast<DWORD>(fade(25, 31) << 11 | fade(50, 63) << 5 | fade(12, 31)));
        }
        // The picture faded is the one frozen at the first step.
        if (Bits() != 8) DDFillRectRaw(back, 0, 0, 640, 480, 1);
    }
    // The last step puts the angle back to its start, ready for the next fade.
    EXPECT_EQ(g_dFadeOutAngle, 90.0);
}

TEST_P(Colours, FadeInRisesToTheFullPicture) {
    g_SavedPalette[7] = {200, 100, 50, 0};
    ColorTable entries{};
    // The first step draws level 0 over this picture, so above 8 bits the later levels come out
    // right only if the picture was kept from that first call.
    DDFillRectRaw(g_sdBack, 0, 0, 640, 480, Bits() == 8 ? 7u : Bits() == 16 ? 0xF800u : 0xC86432u);
    for (int call = 0; call < 10; ++call) {
        EXPECT_EQ(FxFadeIn(entries, 0, 255, 0, 0, 0, 10, g_SavedPalette, false), call == 9);
        const int level = kLevelsBy10[9 - call];
        if (Bits() == 8) {
            EXPECT_EQ(lpDDPal->Entries()[7].red, 200 * level >> 8);
        }
        if (Bits() == 32) {
            EXPECT_EQ(At(g_sdBack, 0, 0) >> 16, static_cast<DWORD>(200 * level >> 8));
        }
        if (Bits() == 16) {
            // Red 31 widens to 255; at level 127 it fades to 126 and narrows to 15.
            EXPECT_EQ(At(g_sdBack, 0, 0) >> 11, static_cast<DWORD>((255 * level >> 8) * 31 / 255));
        }
    }
    EXPECT_EQ(g_dFadeInAngle, 0.0);
    // With the finish flag one step draws the whole picture and ends.
    EXPECT_TRUE(FxFadeIn(entries, 0, 255, 0, 0, 0, 10, g_SavedPalette, true));
    if (Bits() == 8) {
        EXPECT_EQ(lpDDPal->Entries()[7].red, 200);
    }
    EXPECT_EQ(g_dFadeInAngle, 0.0);
}

TEST_P(Colours, FadeAnglesClampAtTheEnd) {
    ColorTable entries{};
    std::vector<double> angles;
    bool done = false;
    // The limit of 20 stops the loop if the fade never reports its end; 14 calls are expected.
    while (!done && angles.size() < 20) {
        angles.push_back(g_dFadeOutAngle);
        done = FxFadeOut(entries, 0, 255, 0, 0, 0, 7, g_SavedPalette, false);
    }
    // From 6 a step of 7 would give -1, so the angle is held at 0 and one more call draws there.
    const std::vector<double> want = {90, 83, 76, 69, 62, 55, 48, 41, 34, 27, 20, 13, 6, 0};
    EXPECT_EQ(angles, want);
    // A fade left half-way goes on from there.
    FxFadeOut(entries, 0, 255, 0, 0, 0, 30, g_SavedPalette, false);
    EXPECT_EQ(g_dFadeOutAngle, 60.0);
    EXPECT_TRUE(FxFadeOut(entries, 0, 255, 0, 0, 0, 30, g_SavedPalette, true));
    EXPECT_EQ(g_dFadeOutAngle, 90.0);
}

// For depths whose pixels hold colour components, not palette indexes.
class TrueColours : public Colours {};

TEST_P(TrueColours, FadesBlendEachComponent) {
    SurfaceData source = Entry(2, 1), dest = Entry(2, 1);
    if (Bits() == 32) {
        Put(source, 0, 0, 0xC80A40);  // red 200
        // Level 128 keeps half of the source and adds half of the given colour, here black; level
        // 0 below leaves the given colour alone.
        ASSERT_TRUE(FxColorFade(dest, 128, 0, 0, 0, source));
        EXPECT_EQ(At(dest, 0, 0), 0x640520u);  // red 100
        ASSERT_TRUE(FxColorFade(dest, 0, 1, 2, 3, source));
        EXPECT_EQ(At(dest, 0, 0), 0x010203u);
    } else {
        Put(source, 0, 0, 30u << 11 | 63u << 5 | 10u);
        ASSERT_TRUE(FxColorFade(dest, 256, 0, 0, 0, source));
        EXPECT_EQ(At(dest, 0, 0), 29u << 11 | 63u << 5 | 9u) << "narrowing truncates: 30 becomes 29";
        ASSERT_TRUE(FxColorFade(dest, 128, 255, 255, 255, source));
        // red 30: 246 -> (255*128 + 128*246) >> 8 = 250 -> 30; blue 10: 82 -> 168 -> 20
        EXPECT_EQ(At(dest, 0, 0), 30u << 11 | 63u << 5 | 20u);
    }
    // A source that cannot be locked makes the fade return false.
    source.lpSurface->SetLockFailure(true);
    EXPECT_FALSE(FxColorFade(dest, 128, 0, 0, 0, source));
}

INSTANTIATE_TEST_SUITE_P(Depths, Colours, ::testing::Values(8, 16, 32));
INSTANTIATE_TEST_SUITE_P(Depths, TrueColours, ::testing::Values(16, 32));

TEST(PaletteEffects, BlendAndRotate) {
    display_test::SetUpDisplay(8);
    ColorTable source{}, out{};
    // Red equals the index, so after a rotation an entry's red names the entry it came from.
    for (int i = 0; i < 256; ++i) source[i] = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), 100, 0};
    out[9] = {1, 1, 1, 1};
    FxBlendPalette(out, 10, 12, 64, 255, 0, 0, source);
    // Level 64 takes a quarter from the source and 192/256 from the given colour: red is 49600 >>
    // 8 = 193.
    EXPECT_EQ(out[10], (host::PaletteEntry{(255 * 192 + 64 * 10) >> 8, (245 * 64) >> 8, (100 * 64) >> 8, PC_RESERVED}));
    EXPECT_EQ(out[9], (host::PaletteEntry{1, 1, 1, 1}));
    EXPECT_EQ(out[13], host::PaletteEntry{});
    FxBlendPalette(out, 0, 300, 256 + 65536, 0, 0, 0, source);  // level as 16 bits: 256, clamped range
    EXPECT_EQ(out[255].red, 255);

    ColorTable entries{};
    // Direction 1 fetches from the next higher entry and wraps at the end of the range; direction
    // 0 below goes the other way.
    FxRotatePalette(entries, 208, 211, 1, 1, source);
    EXPECT_EQ(entries[208].red, 209);
    EXPECT_EQ(entries[211].red, 208);
    EXPECT_EQ(entries[207].red, 207) << "everything else is a plain copy";
    FxRotatePalette(entries, 208, 211, 5, 0, source);  // 5 places in a range of 4: one
    EXPECT_EQ(entries[208].red, 211);
    EXPECT_EQ(entries[209].red, 208);
    FxRotatePalette(source, 16, 207, 32, 1, source);  // in place, as the colour schemes do
    EXPECT_EQ(source[16].red, 48);
    // 207 + 32 wraps past the 192 entries to 47, whose old value must survive although entry 47
    // itself has been replaced.
    EXPECT_EQ(source[207].red, 47);
    // A direction other than 0 or 1 gives a plain copy.
    FxRotatePalette(entries, 208, 211, 1, 2, source);
    EXPECT_EQ(entries, source);

    // Only the depth variable changes here; at 32 bits the rotation must leave the output table
    // alone.
    g_nBitCount = 32;
    ColorTable untouched{};
    FxRotatePalette(untouched, 208, 211, 1, 1, source);
    EXPECT_EQ(untouched, ColorTable{});
    display_test::TearDownDisplay();
}

}  // namespace
