// The fonts over the machine's own faces.
#include <gtest/gtest.h>

#include "platform/display/color_table.h"
#include "platform/display/display_fixture.h"
#include "platform/display/font.h"
#include "platform/display/surface_table.h"

namespace {

class FontRender : public display_test::DepthTest {
protected:
    void TearDown() override {
        for (cFont& font : g_FontTable) font = cFont{};
        display_test::DepthTest::TearDown();
    }
};

// A colour-table entry of the depth's own layout, and the pixel expected of it.
std::uint32_t SetTextColour(int bits) {
    switch (bits) {
        case 8: g_ColorTable[241] = {200, 10, 10, 0}; return 241;
        case 16: g_ColorTable[241] = {20, 40, 10, 0}; return 20 << 11 | 40 << 5 | 10;
        default: g_ColorTable[241] = {0x30, 0x80, 0xC0, 0}; return 0xC08030;
    }
}

// Font 1 in cells of 16: every character's pixels stay in its own cell, in
// the font's colour only, and every character shows.
TEST_P(FontRender, MixedTextLandsInItsCellsInTheFontColour) {
    const std::uint32_t pixel = SetTextColour(Bits());
    FontDef defs[kFontCount];
    std::copy(g_FontDefTable.begin(), g_FontDefTable.end(), defs);
    defs[1].szFaceName = "ＭＳ Ｐゴシック";
    ASSERT_TRUE(CreateFonts(g_FontTable.data(), defs, kFontCount));
    const std::string text = "あA1漢ｱzソ";  // letters drawn by the face: no glyph image is loaded
    const int cells = StrCountChars(text), x0 = 48, y0 = 40;
    EXPECT_EQ(g_FontTable[1].Draw(g_sdBack, x0, y0, text), DD_OK);

    std::vector<int> inked(cells, 0);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const std::uint32_t v = display_test::At(g_sdBack, x, y);
            if (v == 0) continue;
            ASSERT_EQ(v, pixel) << x << "," << y;
            ASSERT_GE(x, x0);
            ASSERT_LT(x, x0 + 16 * cells);
            ASSERT_GE(y, y0);
            ASSERT_LT(y, y0 + 16);
            ++inked[(x - x0) / 16];
        }
    for (int k = 0; k < cells; ++k) EXPECT_GT(inked[k], 0) << "cell " << k;
}

INSTANTIATE_TEST_SUITE_P(Depths, FontRender, ::testing::Values(8, 16, 32));

}  // namespace
