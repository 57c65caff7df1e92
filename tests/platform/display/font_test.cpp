// Where the fonts put their characters, over the recording renderer.
#include <gtest/gtest.h>

#include "platform/display/font_fixture.h"

namespace text_test {
namespace {

TEST_F(FontTest, FontsAreMadeFromTheirDefinitions) {
    const int heights[] = {9, 15, 15, 30};
    ASSERT_EQ(text.renderer.opened.size(), 4u);
    for (int i = 0; i < kFontCount; ++i) {
        EXPECT_EQ(text.renderer.opened[i].face, "ＭＳ ゴシック");
        EXPECT_EQ(text.renderer.opened[i].height, heights[i]);
        EXPECT_EQ(text.renderer.opened[i].width, 0);
        EXPECT_EQ(g_FontTable[i].m_pWindowSurface, &g_SurfaceTable[45]);
        EXPECT_EQ(g_FontTable[i].m_pGlyphSurface, &g_SurfaceTable[50]);
        EXPECT_EQ(g_FontTable[i].m_bGlyphs, 1);
        EXPECT_EQ(g_FontTable[i].m_bCentre, 0);
    }
}

// The text colour as the system's colour value and as the pixel written,
// from the colour table's layout at each depth.
TEST_F(FontTest, TextColourFollowsTheTableLayoutOfEachDepth) {
    struct Case {
        int bits;
        host::PaletteEntry entry;
        DWORD colour;
        DWORD pixel;
    };
    const Case cases[] = {
        {8, {1, 2, 3, 0}, 0x030201, 241},
        {16, {20, 40, 10, 0}, 164 | 161 << 8 | 82 << 16, 20 << 11 | 40 << 5 | 10},
        {32, {0x30, 0x80, 0xC0, 0}, 0x3080C0, 0xC08030},  // bytes blue, green, red
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        display_test::SetUpDisplay(c.bits);
        g_ColorTable[241] = c.entry;
        cFont font;
        font.Create("", 0, 15, 16, 16, 241, nullptr, 1, 240, nullptr);
        EXPECT_EQ(font.m_crTextColor, c.colour);
        EXPECT_EQ(font.TextPixel(), c.pixel);
        if (c.bits == 16) {
            EXPECT_EQ(font.TextPixel(), DDColorToPixel(c.entry));
        }
        font.Draw(g_sdBack, 0, 0, "A");
        EXPECT_EQ(Calls().back().pixel, c.pixel);
    }
}

// A double-byte character at the cell's left, any other byte advance / 8 in
// and line height / 16 - 1 down; a line feed goes back to x, one line down.
TEST_F(FontTest, CellOffsetsOfEachFont) {
    const Places expected[] = {
        {{"A", 101, 199}, {"あ", 110, 200}, {"B", 101, 209}},
        {{"A", 102, 200}, {"あ", 116, 200}, {"B", 102, 216}},
        {{"A", 102, 200}, {"あ", 116, 200}, {"B", 102, 216}},
        {{"A", 104, 201}, {"あ", 132, 200}, {"B", 104, 233}},
    };
    for (int i = 0; i < kFontCount; ++i) {
        Calls().clear();
        g_FontTable[i].Draw(g_sdBack, 100, 200, "Aあ\nB");
        EXPECT_EQ(Drawn(), expected[i]) << "font " << i;
        EXPECT_EQ(Calls()[0].pixel, g_FontTable[i].TextPixel());
        EXPECT_EQ(Calls()[0].surface, g_sdBack.lpSurface.get());
    }
    EXPECT_EQ(Calls()[0].pixel, 0xC08030u);
}

// Centred: advance / 2 - width / 2 across, line / 2 - height / 2 down, with
// the character's own extent (10 or 20 wide here, 15 high).
TEST_F(FontTest, CentredCharactersSitInTheMiddleOfTheirCells) {
    cFont& font = g_FontTable[1];
    font.m_bCentre = 1;
    font.Draw(g_sdBack, 0, 0, "Aあ\nB");
    EXPECT_EQ(Drawn(), (Places{{"A", 3, 1}, {"あ", 16 + 8 - 10, 1}, {"B", 3, 17}}));
}

TEST_F(FontTest, DoubleBytePairsNeedAValidTrailByte) {
    struct Case {
        std::string text;
        Places places;
    };
    const Case cases[] = {
        {"ソA", {{"ソ", 0, 0}, {"A", 18, 0}}},          // trail byte 0x5C
        {"アA", {{"ア", 0, 0}, {"A", 18, 0}}},          // trail byte 0x41
        {"\x83\nB", {{"\x83", 2, 0}, {"B", 2, 16}}},    // a lead byte before a line feed stands alone
        {"A\x83", {{"A", 2, 0}, {"\x83", 18, 0}}},      // and so does one at the end
        {std::string("A\0B", 3), {{"A", 2, 0}}},        // the text ends at a zero byte
    };
    for (const Case& c : cases) {
        Calls().clear();
        g_FontTable[1].Draw(g_sdBack, 0, 0, c.text);
        EXPECT_EQ(Drawn(), c.places) << c.text;
    }
}

// The letters a to z come from the glyph image, colour-keyed, into their
// cells; the face draws the rest.
TEST_F(FontTest, LettersComeFromTheGlyphImage) {
    SurfaceData& glyphs = g_SurfaceTable[50];
    glyphs = display_test::Entry(26 * 16, 16, true);
    for (int k = 0; k < 26; ++k)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) display_test::Put(glyphs, k * 16 + x, y, (k + 1) * 0x010101u);
    display_test::Put(glyphs, 0, 0, g_dwColorKey);  // a's top-left is transparent
    display_test::Put(g_sdBack, 40, 40, 0x777777);

    EXPECT_EQ(g_FontTable[1].Draw(g_sdBack, 40, 40, "aあ\nbz"), DD_OK);
    EXPECT_EQ(Drawn(), (Places{{"あ", 56, 40}}));
    EXPECT_EQ(At(40, 40), 0x777777u);
    EXPECT_EQ(At(41, 40), 0x010101u);
    EXPECT_EQ(At(55, 55), 0x010101u);
    EXPECT_EQ(At(56, 40), 0u);  // the double-byte cell is the face's
    EXPECT_EQ(At(40, 56), 0x020202u);
    EXPECT_EQ(At(56 + 15, 56 + 15), 26 * 0x010101u);

    // Without the glyph switch, or in proportional text, the face draws them.
    Calls().clear();
    g_FontTable[1].m_bGlyphs = 0;
    g_FontTable[1].Draw(g_sdBack, 0, 0, "ab");
    EXPECT_EQ(Drawn(), (Places{{"a", 2, 0}, {"b", 18, 0}}));
    Calls().clear();
    cFont proportional;
    proportional.Create("", 0, 15, 0, 16, 241, nullptr, 1, 240, &glyphs);
    proportional.Draw(g_sdBack, 0, 0, "ab");
    EXPECT_EQ(Drawn(), (Places{{"ab", 0, 0}}));
}

// A scene without the glyph image keeps its letters.
TEST_F(FontTest, LettersStayWhenTheGlyphImageIsNotLoaded) {
    ASSERT_EQ(g_SurfaceTable[50].lpSurface, nullptr);
    EXPECT_EQ(g_FontTable[3].Draw(g_sdBack, 0, 0, "az"), DD_OK);
    EXPECT_EQ(Drawn(), (Places{{"a", 4, 1}, {"z", 36, 1}}));
}

TEST_F(FontTest, ProportionalTextIsDrawnLineByLine) {
    cFont font;
    font.Create("", 0, 15, 0, 16, 241, nullptr, 1, 240, nullptr);
    font.DrawF(g_sdBack, 5, 7, "%d%%\n\n%s", 42, "あb");
    EXPECT_EQ(Drawn(), (Places{{"42%", 5, 7}, {"", 5, 23}, {"あb", 5, 39}}));
}

TEST(FontStrings, LineLengthsAndCharacterCounts) {
    struct Case {
        std::string text;
        std::int32_t lineLen, chars;
    };
    const Case cases[] = {
        {"", 0, 0},
        {"abc", 3, 3},
        {"ab\ncd", 2, 4},
        {"あいう", 6, 3},
        {"ソ\n", 2, 1},
        {"\x83", 1, 1},        // a lone lead byte at the end counts once
        {"\x83\nA", 1, 2},     // a lead byte without a trail byte is a character of its own
        {std::string("A\0BC", 4), 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StrLineLen(c.text), c.lineLen) << c.text;
        EXPECT_EQ(StrCountChars(c.text), c.chars) << c.text;
    }
}

TEST_F(FontTest, DigitStripsHoldTheTenDigitsOfEachFont) {
    for (SurfaceData& strip : g_DigitSurfaces) strip = SurfaceData{};
    ASSERT_TRUE(CreateDigitSurfaces(g_DigitSurfaces.data(), g_DigitSurfaceDefs.data(), kFontCount,
                                    g_FontTable.data(), g_FontDefTable.data()));
    const int sizes[][2] = {{100, 10}, {160, 16}, {160, 16}, {320, 32}};
    for (int i = 0; i < kFontCount; ++i) {
        const host::Surface& strip = *g_DigitSurfaces[i].lpSurface;
        EXPECT_EQ(strip.Width(), sizes[i][0]);
        EXPECT_EQ(strip.Height(), sizes[i][1]);
        EXPECT_EQ(strip.ColorKey(), g_dwColorKey);
    }
    ASSERT_EQ(Calls().size(), 40u);
    for (int d = 0; d < 10; ++d) {
        EXPECT_EQ(Calls()[d], (DrawCall{std::string(1, static_cast<char>('0' + d)), 10 * d + 1, -1,
                                        g_FontTable[0].TextPixel(), g_DigitSurfaces[0].lpSurface.get()}));
        EXPECT_EQ(Calls()[10 + d].x, 16 * d + 2);
    }
    // Drawing a strip again clears it first.
    display_test::Put(g_DigitSurfaces[1], 5, 5, 0x123456);
    DrawDigitStrip(g_DigitSurfaces[1], g_FontTable[1]);
    EXPECT_EQ(display_test::At(g_DigitSurfaces[1], 5, 5), 0u);
}

}  // namespace
}  // namespace text_test
